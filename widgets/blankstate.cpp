/*
 * Puts views into their look without a value. One show() finds the type of each widget and calls
 * the setter that blanks it; the other writes the mark into a block of table cells. A widget of a
 * type not handled keeps its content and is logged.
 */
#include "blankstate.h"

#include <QDebug>
#include <QLabel>
#include <QProgressBar>
#include <QtNumeric>

#include "datatable.h"
#include "dial.h"
#include "qroundprogressbar.h"
#include "valuetable.h"

namespace BlankState {

const QString kMark = QStringLiteral("- -");

void show(std::initializer_list<QWidget *> widgets, const QString &mark)
{
    // The first cast that fits decides, so a class derived from another one in this chain must be
    // tested before it. A null entry fails every cast and is skipped without a warning.
    for (QWidget *w : widgets) {
        // NaN is the gauges' own "no reading": no needle, no band.
        if (auto *dial = qobject_cast<Dial *>(w))
            dial->setValue(qQNaN());
        else if (auto *ring = qobject_cast<QRoundProgressBar *>(w))
            ring->setValue(qQNaN());
        else if (auto *bar = qobject_cast<QProgressBar *>(w))
            bar->setValue(bar->minimum());
        else if (auto *table = qobject_cast<DataTable *>(w))
            table->clearValues();
        else if (auto *label = qobject_cast<QLabel *>(w))
            label->setText(mark);
        else if (w)
            qWarning() << "no blank state for" << w->metaObject()->className() << w->objectName();
    }
}

void show(ValueTable &table, int rows, int columns, const QString &mark)
{
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column)
            table.setText(row, column, mark);
    }
}

} // namespace BlankState
