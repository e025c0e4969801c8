#ifndef MENUPAGEFRAME_H
#define MENUPAGEFRAME_H

class QWidget;
class WgtMenuBar;

// The frame of the menu pages (alarms, details, wave form, operation): a frameless page with a
// 50-pixel menu strip "wgtMenu" over a light panel that holds the page's views.
namespace MenuPageFrame {

// Lays the frame out on page and puts content, named "stackedWidget" and sized 890 x 485 up to
// 1075 x 600, into the panel. Returns the strip's menu bar, its items still to be added.
WgtMenuBar *build(QWidget *page, QWidget *content);

// Once the items are added: the first is current and the bar fills its strip.
void finishMenu(WgtMenuBar *bar);

} // namespace MenuPageFrame

#endif // MENUPAGEFRAME_H
