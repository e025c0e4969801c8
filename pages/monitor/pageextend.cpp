/*
 * Builds a menu and a stack of data views from one table chosen by the page set index. Each table
 * entry yields one button and one view, and the number from clicked is used directly as the stack
 * index. The views are all created in the constructor; switching pages only changes which one is
 * visible.
 */
#include "pageextend.h"

#include <QList>
#include <QStackedWidget>

#include "menupageframe.h"
#include "wgtbypass.h"
#include "wgtcabinfo.h"
#include "wgtinout.h"
#include "wgtload.h"
#include "wgtmain.h"
#include "wgtmenubar.h"
#include "wgtoutput.h"
#include "wgtupscabinetbattdata.h"

namespace {

struct Entry {
    const char *key;
    PageExtend::View view;
};

// The order here is the order of the buttons. Index 0 gives five views, 1 the same five plus
// Information, and 2 or more gives three.
QList<Entry> entries(int index)
{
    using View = PageExtend::View;
    if (index >= 2)
        return {{"strInOut", View::InOut}, {"strBatt", View::Battery}, {"strInformation", View::Information}};
    QList<Entry> list{{"strByp", View::Bypass}, {"strMainroad", View::Mains}, {"strOp", View::Output},
                      {"strLoad", View::Load}, {"strBatt", View::Battery}};
    if (index == 1)
        list.append({"strInformation", View::Information});
    return list;
}

} // namespace

PageExtend::PageExtend(int index, QWidget *parent)
    : QWidget(parent)
    , m_index(index)
{
    initUi();
    connect(m_menuBar, &WgtMenuBar::clicked, m_stack, &QStackedWidget::setCurrentIndex);
}

PageExtend::~PageExtend() = default;

QWidget *PageExtend::makeView(View view, int index)
{
    switch (view) {
    case View::InOut:
        return new wgtInOut(index);
    case View::Battery:
        return new wgtUpsCabinetBattData(index);
    case View::Information:
        return new wgtCabInfo(index);
    case View::Bypass:
        return new wgtBypass(index);
    case View::Mains:
        return new wgtMain(index);
    case View::Output:
        return new wgtOutPut(index);
    case View::Load:
        return new wgtLoad(index);
    }
    // A value outside the enum still gets an empty page, so the stack cannot fall behind the menu.
    return new QWidget;
}

void PageExtend::initUi()
{
    m_stack = new QStackedWidget;
    // The views take the panel's width (1053 px beside the menu); fixed at 1075 their right
    // edge ran under the panel's edge and its corner mark.
    m_menuBar = MenuPageFrame::build(this, m_stack);
    // Both additions belong in the same pass: a button without its page would shift every later
    // button to the wrong view.
    for (const Entry &entry : entries(m_index)) {
        m_menuBar->addItem(QString::fromLatin1(entry.key));
        m_stack->addWidget(makeView(entry.view, m_index));
    }
    m_stack->setCurrentIndex(0);
    MenuPageFrame::finishMenu(m_menuBar);
}
