/*
 * Composes the model line from values already read from the device. text() chooses the layout by
 * page set and fills it with the mode letter, an optional number and an optional question mark;
 * the other functions are its building blocks or prepare its input.
 */
#include "modelline.h"

#include <QtAlgorithms>

#include "registertext.h"

namespace ModelLine {

QString modeLetter(int modeCode)
{
    switch (modeCode) {
    case 1791: return QStringLiteral("S");
    case 1792: return QStringLiteral("P");
    case 1793: return QStringLiteral("E");
    case 1794: return QStringLiteral("PE");
    case 1795: return QStringLiteral("L");
    case 1796: return QStringLiteral("PL");
    case kSelfAging: return QStringLiteral("A");
    default: return QString();
    }
}

// Only the low 32 bits count: "7" gives 3, "-1" gives 32 and "4294967296" gives 0.
int moduleCount(const QString &maskText)
{
    bool ok = false;
    const qlonglong value = maskText.trimmed().toLongLong(&ok);
    return ok ? qPopulationCount(quint32(value)) : 0;
}

bool nameIsBlank(const QString &name)
{
    return name.simplified().isEmpty();
}

QString text(const Parts &parts)
{
    const QString letter = modeLetter(parts.modeCode);
    const bool numbered = parts.modeCode == 1792 || parts.modeCode == 1794 || parts.modeCode == 1796;
    const QString suffix = numbered ? QStringLiteral("-%1").arg(parts.suffix) : QString();
    const QString mark = parts.agingAnswer == 0 && parts.modeCode == kSelfAging ? QStringLiteral("?")
                                                                                : QString();
    const QString name = RegisterText::shown(parts.name);
    // The test takes the raw name, not the text made for display. With page set 0, a blank name,
    // ratings 100 and 20, 5 modules, mode 1792 and suffix 2, the line is "UPS100/20 N=5 (P-2)".
    const bool blank = nameIsBlank(parts.name);
    const QString n = QString::number(parts.modules);
    const QString r1 = QString::number(parts.rating1);
    const QString r2 = QString::number(parts.rating2);

    // One arg() call per text: a name holding "%1" must not take the place of a later part.
    switch (parts.pageSet) {
    case 0:
        return blank ? QStringLiteral("UPS%1/%2 N=%3 (%4%5%6)").arg(r1, r2, n, letter, suffix, mark)
                     : QStringLiteral("%1 N=%2 (%3%4%5)").arg(name, n, letter, suffix, mark);
    case 1:
        return blank ? QStringLiteral("UPS%1/%2 (%3%4%5)").arg(r1, r2, letter, suffix, mark)
                     : QStringLiteral("%1 (%2%3%4)").arg(name, letter, suffix, mark);
    case 2:
        return QStringLiteral("%1 (%2)").arg(name, letter);
    default:
        return QStringLiteral("%1 (%2%3)").arg(name, letter, suffix);
    }
}

} // namespace ModelLine
