#include "alarmpager.h"

#include <QSignalBlocker>

#include "texttableext.h"
#include "wgtpagecontrol.h"

namespace AlarmPager {

void setPageCount(wgtPageControl *pager, TextTableExt *table, int pages)
{
    const QSignalBlocker blocker(pager);
    pager->setTotalPage(pages);
    // A list that shrank must not leave "3/2" and an empty page behind.
    const int page = qBound(1, pager->getCurrentPage(), qMax(1, pages));
    if (page != pager->getCurrentPage())
        pager->setCurrentPage(page);
    table->setCurrentPage(page);
}

} // namespace AlarmPager
