#include "valueformat.h"

#include <cmath>

QString formatValue(double value)
{
    constexpr double kExactLimit = 9007199254740992.0; // 2^53
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < kExactLimit)
        return QString::number(static_cast<qint64>(value));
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
