/*
 * Holds the tables that say which pages a set has, in which order, and which function builds each
 * one. The menu and the page stack read the same table through entries(), so an entry's position
 * serves as menu id and stack index at once. The tables are function-local statics, so the
 * references handed out stay valid until the program ends.
 */
#include "pagesets.h"

#include "pagealarm.h"
#include "pageextend.h"
#include "pageoperate.h"
#include "pagesysoverview.h"
#include "pagesystemsettings.h"
#include "pageupsscope.h"
#include "upsmod.h"

namespace {

// Every page but the wave-form page is built with its set's number.
template<typename Page>
QWidget *build(int set, QWidget *stack)
{
    // The page type needs a constructor taking the set's number and a parent; the stack becomes
    // the parent and so owns the page.
    return new Page(set, stack);
}

// The number goes unused but stays in the signature, which has to match the build pointer in
// PageEntry.
QWidget *buildWaveForm(int, QWidget *stack)
{
    return new pageUpsScope(stack);
}

} // namespace

namespace PageSets {

const QVector<PageEntry> &entries(int set)
{
    // Set 0 is the modular model's: its power modules and wave form come on top of the pages
    // every set has.
    static const QVector<PageEntry> set0{
        {"strHome", ":/image/home1.png", ":/image/home2.png", false, &build<PageSysOverview>},
        {"strCab", ":/image/cabinet1.png", ":/image/cabinet2.png", false, &build<PageExtend>},
        {"strModule", ":/image/module1.png", ":/image/module2.png", false, &build<upsMod>},
        {"strLog", ":/image/record1.png", ":/image/record2.png", false, &build<PageAlarm>},
        {"strSet", ":/image/set1.png", ":/image/set2.png", false, &build<PageSystemSettings>},
        {"strControl", ":/image/operate1.png", ":/image/operate2.png", true, &build<pageOperate>},
        {"strWaveform", ":/image/waveform1.png", ":/image/waveform2.png", false, &buildWaveForm},
    };
    static const QVector<PageEntry> otherSets{
        {"strHome", ":/image/home1.png", ":/image/home2.png", false, &build<PageSysOverview>},
        {"strData", ":/image/cabinet1.png", ":/image/cabinet2.png", false, &build<PageExtend>},
        {"strLog", ":/image/record1.png", ":/image/record2.png", false, &build<PageAlarm>},
        {"strSet", ":/image/set1.png", ":/image/set2.png", false, &build<PageSystemSettings>},
        {"strControl", ":/image/operate1.png", ":/image/operate2.png", true, &build<pageOperate>},
    };
    static const QVector<PageEntry> none;
    if (set == 0)
        return set0;
    // Sets 1 to 4 share one table; -1 or 5 gets the empty one.
    return set >= 1 && set < kCount ? otherSets : none;
}

} // namespace PageSets
