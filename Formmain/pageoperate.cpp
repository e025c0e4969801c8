/*
 * Builds a page whose menu clicks switch a stacked widget, with one menu entry and the command
 * tiles as its single stacked page. The constructor can connect the two only after initUi() has
 * created them.
 */
#include "pageoperate.h"

#include <QStackedWidget>

#include "menupageframe.h"
#include "wgtcmd.h"
#include "wgtmenubar.h"

pageOperate::pageOperate(int index, QWidget *parent)
    : QWidget(parent)
    , m_index(index)
{
    initUi();
    connect(m_menuBar, &WgtMenuBar::clicked, m_stackedWidget, &QStackedWidget::setCurrentIndex);
}

pageOperate::~pageOperate() = default;

void pageOperate::initUi()
{
    m_stackedWidget = new QStackedWidget;
    m_menuBar = MenuPageFrame::build(this, m_stackedWidget);
    m_menuBar->addItem(QStringLiteral("strFuncBtn"));
    m_wgtCmd = new wgtCmd(m_index, this);
    m_stackedWidget->addWidget(m_wgtCmd);
    m_stackedWidget->setCurrentIndex(0);
    MenuPageFrame::finishMenu(m_menuBar);
}
