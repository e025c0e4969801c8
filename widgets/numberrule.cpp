#include "numberrule.h"

#include <cmath>

namespace {

constexpr int kMaxDecimals = 6;

int heldDecimals(int decimals)
{
    return qBound(0, decimals, kMaxDecimals);
}

// Whether value has no digit beyond the given decimals; the text "1.805" is read as the
// nearest double, so a difference of a few units in the last place still counts as whole.
bool fitsDecimals(double value, int decimals)
{
    const double scaled = value * std::pow(10.0, decimals);
    return std::fabs(scaled - std::round(scaled)) <= 1e-9 * std::fmax(1.0, std::fabs(scaled));
}

QString clock(int minutes)
{
    return QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

NumberRule NumberRule::of(const ParaStruct &para)
{
    return NumberRule{para.maxValue, para.minValue, heldDecimals(para.auxInt4)};
}

NumberRule::Verdict NumberRule::judge(const QString &text) const
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Compared as the data core compares its limits: in float.
    const float asFloat = float(value);
    if (!ok || !std::isfinite(value) || !std::isfinite(asFloat))
        return Verdict::NotANumber;
    if (asFloat < minValue || asFloat > maxValue)
        return Verdict::OutOfRange;
    return fitsDecimals(value, heldDecimals(decimals)) ? Verdict::Accepted : Verdict::TooFine;
}

QString NumberRule::limits() const
{
    const int d = heldDecimals(decimals);
    return QStringLiteral("%1-%2").arg(double(minValue), 0, 'f', d).arg(double(maxValue), 0, 'f', d);
}

QString NumberRule::step() const
{
    const int d = heldDecimals(decimals);
    return QString::number(std::pow(10.0, -d), 'f', d);
}

QString NumberRule::hint() const
{
    if (maxValue == 0)
        return QString();
    return heldDecimals(decimals) == 0 ? limits() : limits() + QStringLiteral(", ") + step();
}

MinuteRange MinuteRange::of(const ParaStruct &para)
{
    MinuteRange range;
    if (para.maxValue == 0)
        return range;
    range.first = qBound(0, int(std::ceil(para.minValue)), range.last);
    range.last = qBound(range.first, int(std::floor(para.maxValue)), range.last);
    return range;
}

QString MinuteRange::text() const
{
    return clock(first) + QLatin1Char('-') + clock(last);
}
