#include "valueformat.h"

#include <cmath>

namespace {

// The decimal digits of a whole number written straight into the one string that holds them:
// QString::number builds several temporary strings, and replies format every value they carry.
QString wholeNumberText(qint64 number)
{
    const auto bits = static_cast<quint64>(number);
    const quint64 magnitude = number < 0 ? 0 - bits : bits;
    int length = number < 0 ? 2 : 1;
    for (quint64 rest = magnitude; rest >= 10; rest /= 10)
        ++length;
    QString text(length, Qt::Uninitialized);
    QChar *digit = text.data() + length;
    quint64 rest = magnitude;
    do {
        *--digit = QLatin1Char(static_cast<char>('0' + rest % 10));
        rest /= 10;
    } while (rest != 0);
    if (number < 0)
        *--digit = QLatin1Char('-');
    return text;
}

} // namespace

QString formatValue(double value)
{
    constexpr double kExactLimit = 9007199254740992.0; // 2^53
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < kExactLimit)
        return wholeNumberText(static_cast<qint64>(value));
    return QString::number(value, 'g', 6);
}

double roundToSteps(double value, double steps)
{
    const double scaled = value * steps;
    if (steps == 0 || !std::isfinite(scaled))
        return value;
    const double rounded = std::floor(scaled + 0.5);
    if (rounded < -2147483648.0 || rounded > 2147483647.0)
        return value;
    return rounded / steps;
}
