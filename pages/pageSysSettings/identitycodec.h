#ifndef IDENTITYCODEC_H
#define IDENTITYCODEC_H

#include <QDateTime>
#include <QString>
#include <QStringList>

// The device values of the identity page as the registers hold them.
namespace IdentityCodec {

// The register values of a serial number typed by the operator: exactly twelve hexadecimal
// digits once trimmed, four to a register, the first four first, joined by ","; an empty text
// for anything else, which must never be written.
QString serialRegisters(const QString &typed);

// The serial number the three registers hold, in upper case; empty while they hold zeros
// (a device that has none) or a value text that is no 16-bit number.
QString serialText(const QStringList &registerValues);

// The value of the module command register: the module number in the high byte, the low byte
// of the command code (hexadecimal text) in the low byte.
int moduleCommandValue(int module, const QString &code);

// Minute, second, hour, day, month and year less 2000, plain decimal, joined by ",".
QString clockValue(const QDateTime &time);

// The modules whose bits the presence mask sets, bit 0 being module 1, in decimal.
QStringList moduleList(uint mask);

} // namespace IdentityCodec

#endif // IDENTITYCODEC_H
