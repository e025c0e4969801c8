#include "registertext.h"

namespace RegisterText {

QString chars(const QStringList &registerValues)
{
    QString text;
    text.reserve(registerValues.size() * 2);
    for (const QString &value : registerValues) {
        bool ok = false;
        const uint word = value.toUInt(&ok);
        const uint reg = ok && word <= 0xFFFF ? word : 0;
        text.append(QChar(QLatin1Char(char(reg >> 8))));
        text.append(QChar(QLatin1Char(char(reg & 0xFF))));
    }
    return text;
}

QString shown(const QString &chars)
{
    int end = chars.size();
    while (end > 0 && chars.at(end - 1).isNull())
        --end;
    return chars.left(end);
}

} // namespace RegisterText
