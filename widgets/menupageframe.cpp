/*
 * Builds a page frame in two steps around the caller's own work. build creates the strip, the
 * panel and the bar and returns the bar, to which the caller adds its items. finishMenu then
 * selects the first item and gives the bar's parent a layout.
 */
#include "menupageframe.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "wgtbackground.h"
#include "wgtmenubar.h"

namespace MenuPageFrame {

WgtMenuBar *build(QWidget *page, QWidget *content)
{
    // setWindowFlags hides a widget that is already visible, so the page has to be shown after
    // this call.
    page->setWindowFlags(page->windowFlags() | Qt::FramelessWindowHint);
    page->setGeometry(0, 0, page->width(), page->height());

    // The page must come without a layout, because a widget accepts just one.
    auto *mainLayout = new QVBoxLayout(page);
    mainLayout->setObjectName(QStringLiteral("mainLayout"));
    mainLayout->setSpacing(6);
    mainLayout->setContentsMargins(6, 6, 6, 30);

    auto *menuWidget = new QWidget(page);
    menuWidget->setObjectName(QStringLiteral("wgtMenu"));
    menuWidget->setMinimumSize(890, 50);
    menuWidget->setMaximumSize(1075, 50);

    auto *panel = new wgtBackground(page);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setSpacing(0);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    content->setParent(panel);
    content->setObjectName(QStringLiteral("stackedWidget"));
    content->setMinimumSize(890, 485);
    content->setMaximumSize(1075, 600);
    panelLayout->addWidget(content);
    mainLayout->addWidget(menuWidget);
    mainLayout->addWidget(panel);

    auto *bar = new WgtMenuBar(menuWidget);
    bar->setDirection(0);
    return bar;
}

void finishMenu(WgtMenuBar *bar)
{
    bar->setCurrentItem(0);
    bar->setAlignment(1);
    auto *menuLayout = new QHBoxLayout(bar->parentWidget());
    menuLayout->setContentsMargins(0, 0, 0, 0);
    menuLayout->addWidget(bar);
}

} // namespace MenuPageFrame
