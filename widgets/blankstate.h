#ifndef BLANKSTATE_H
#define BLANKSTATE_H

#include <QString>

#include <initializer_list>

class QWidget;
class ValueTable;

// What a view shows in place of a device value while the device does not answer (after a
// disconnect, with the link lost, before the first reply): a label or table cell its mark,
// a gauge or ring no needle or band (as for a value out of range), a bar its minimum, a
// parameter table no values. Captions are never given here: they stay.
namespace BlankState {

// The mark of the views that show one where a value is missing.
extern const QString kMark;

// Labels get mark; dials, rings, bars and parameter tables their own blank state.
void show(std::initializer_list<QWidget *> widgets, const QString &mark = QString());
// The cells of the first rows x columns of table.
void show(ValueTable &table, int rows, int columns, const QString &mark = QString());

} // namespace BlankState

#endif // BLANKSTATE_H
