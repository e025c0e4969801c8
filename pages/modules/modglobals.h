#ifndef MODGLOBALS_H
#define MODGLOBALS_H

#include <QString>
#include <QStringList>

// The two facts the power-module page shares with its views: the selected module (from 1) and
// the present modules as decimal texts, ascending. The page is their only writer.
extern int modCurrentId;
extern QStringList modPresentList;
// The number of power modules from the last summary (20008 / 20009); read by the page only.
extern int modCount;

namespace ModLayout {

// The register layout holds 15 modules: from module 16 on, the blocks would overlap the next
// block's registers (input over module 1's output, S-Codes over the wave form).
constexpr int kSupportedModules = 15;

inline bool supported(int module)
{
    return module >= 1 && module <= kSupportedModules;
}

// "first-last" of a block of count ids starting at base for module 1, stride ids apart.
inline QString block(int base, int stride, int count, int module)
{
    const int first = base + stride * (module - 1);
    return QStringLiteral("%1-%2").arg(first).arg(first + count - 1);
}

} // namespace ModLayout

#endif // MODGLOBALS_H
