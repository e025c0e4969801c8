/*
 * Converts between the texts of the identity page and device register values, with no state kept
 * between calls. The two serial number functions mirror each other, and both answer with an empty
 * text when the input does not qualify.
 */
#include "identitycodec.h"

#include <QRegularExpression>

namespace IdentityCodec {

QString serialRegisters(const QString &typed)
{
    static const QRegularExpression twelveHex(QStringLiteral("^[0-9A-Fa-f]{12}$"));
    const QString text = typed.trimmed();
    if (!twelveHex.match(text).hasMatch())
        return QString();
    QStringList values;
    // "00A1B2C3D4E5" is cut into 00A1, B2C3 and D4E5 and gives "161,45763,54501".
    for (int k = 0; k < 3; ++k)
        values.append(QString::number(text.mid(4 * k, 4).toUInt(nullptr, 16)));
    return values.join(QLatin1Char(','));
}

QString serialText(const QStringList &registerValues)
{
    QString text;
    bool any = false;
    for (const QString &value : registerValues) {
        bool ok = false;
        const uint reg = value.toUInt(&ok);
        if (!ok || reg > 0xFFFF)
            return QString();
        any = any || reg != 0;
        // Padding to four digits keeps leading zeros: 161 becomes "00a1". Without it the digits of
        // the next register would move up.
        text += QStringLiteral("%1").arg(reg, 4, 16, QLatin1Char('0'));
    }
    return any ? text.toUpper() : QString();
}

int moduleCommandValue(int module, const QString &code)
{
    // Only the low byte of the code counts: module 3 with "1A5" gives 3 * 256 + 165 = 933. A code
    // that is not hexadecimal counts as 0.
    const uint low = code.toUInt(nullptr, 16) & 0xFF;
    return int((uint(module) * 256 + low) & 0xFFFF);
}

QString clockValue(const QDateTime &time)
{
    const QDate d = time.date();
    const QTime t = time.time();
    return QStringList{QString::number(t.minute()), QString::number(t.second()),
                       QString::number(t.hour()), QString::number(d.day()),
                       QString::number(d.month()), QString::number(d.year() - 2000)}
        .join(QLatin1Char(','));
}

QStringList moduleList(uint mask)
{
    QStringList modules;
    for (int bit = 0; bit < 32; ++bit) {
        // The unsigned 1u keeps the shift to bit 31 well defined. A mask of 5 gives "1" and "3".
        if (mask & (1u << bit))
            modules.append(QString::number(bit + 1));
    }
    return modules;
}

} // namespace IdentityCodec
