#ifndef ALARMPAGER_H
#define ALARMPAGER_H

class TextTableExt;
class wgtPageControl;

// The pager and table of an alarm view after the list changed: the page count set and the
// shown page kept within it, without the pager announcing a page change of its own.
namespace AlarmPager {
void setPageCount(wgtPageControl *pager, TextTableExt *table, int pages);
}

#endif // ALARMPAGER_H
