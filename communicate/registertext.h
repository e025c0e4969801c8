#ifndef REGISTERTEXT_H
#define REGISTERTEXT_H

#include <QString>
#include <QStringList>

// Text that the device keeps in 16-bit registers (model name, company name), as the pages read
// it: the value texts of consecutive registers, two Latin-1 characters each, high byte first.
namespace RegisterText {

// Every character the registers hold, zero bytes included: two per register. A value text that
// is no unsigned 16-bit number counts as 0.
QString chars(const QStringList &registerValues);

// The text to show: chars() without its trailing NUL characters (a short name padded with zero
// bytes would otherwise paint boxes after it).
QString shown(const QString &chars);

// The decimal values of registerCount registers holding text: Latin-1, "?" for a character
// outside it, cut or padded with zero bytes to two bytes a register.
QStringList registers(const QString &text, int registerCount);

} // namespace RegisterText

#endif // REGISTERTEXT_H
