/*
 * Converts between decimal register values and text, going through one Latin-1 byte per character.
 */
#include "registertext.h"

#include <QByteArray>

namespace RegisterText {

QString chars(const QStringList &registerValues)
{
    QString text;
    text.reserve(registerValues.size() * 2);
    for (const QString &value : registerValues) {
        bool ok = false;
        const uint word = value.toUInt(&ok);
        const uint reg = ok && word <= 0xFFFF ? word : 0;
        // 16706 is 0x4142 and yields "AB".
        text.append(QChar(QLatin1Char(char(reg >> 8))));
        text.append(QChar(QLatin1Char(char(reg & 0xFF))));
    }
    return text;
}

QString shown(const QString &chars)
{
    int end = chars.size();
    // Stops at the last non-NUL character, so a NUL between characters stays.
    while (end > 0 && chars.at(end - 1).isNull())
        --end;
    return chars.left(end);
}

QStringList registers(const QString &text, int registerCount)
{
    QByteArray bytes = text.toLatin1();
    bytes = bytes.left(registerCount * 2).leftJustified(registerCount * 2, '\0');
    QStringList values;
    values.reserve(registerCount);
    // "ABC" in two registers gives "16706" and "17152"; without uchar, bytes from 0x80 up could
    // count as negative.
    for (int k = 0; k < registerCount; ++k)
        values.append(QString::number(uint(uchar(bytes.at(2 * k))) * 256 + uchar(bytes.at(2 * k + 1))));
    return values;
}

} // namespace RegisterText
