/*
 * Puts two alarm views in a stack and lets the menu bar switch between them. The number from
 * clicked goes straight to setCurrentIndex(), so menu items and stack pages must be added in the
 * same order.
 */
#include "pagealarm.h"

#include <QStackedWidget>

#include "menupageframe.h"
#include "wgtcurrentalarm.h"
#include "wgthistorytalarm.h"
#include "wgtmenubar.h"

PageAlarm::PageAlarm(int index, QWidget *parent)
    : QWidget(parent)
    , m_index(index)
{
    initUi();
    connect(m_menuBar, &WgtMenuBar::clicked, m_stack, &QStackedWidget::setCurrentIndex);
}

PageAlarm::~PageAlarm() = default;

void PageAlarm::initUi()
{
    m_stack = new QStackedWidget;
    m_menuBar = MenuPageFrame::build(this, m_stack);
    // Only the history view receives the page set index.
    m_menuBar->addItem(QStringLiteral("strCurAlarm"));
    m_currentAlarm = new wgtCurrentAlarm;
    m_stack->addWidget(m_currentAlarm);
    m_menuBar->addItem(QStringLiteral("strHistAlarm"));
    m_historyAlarm = new wgtHistorytAlarm(m_index);
    m_stack->addWidget(m_historyAlarm);
    m_stack->setCurrentIndex(0);
    MenuPageFrame::finishMenu(m_menuBar);
}
