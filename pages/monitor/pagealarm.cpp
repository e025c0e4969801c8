#include "pagealarm.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "wgtbackground.h"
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
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setGeometry(0, 0, width(), height());
    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->setObjectName(QStringLiteral("mainLayout"));
    mainLayout->setSpacing(6);
    mainLayout->setContentsMargins(6, 6, 6, 30);

    m_menuWidget = new QWidget(this);
    m_menuWidget->setObjectName(QStringLiteral("wgtMenu"));
    m_menuWidget->setMinimumSize(890, 50);
    m_menuWidget->setMaximumSize(1075, 50);

    auto *panel = new wgtBackground(this);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setSpacing(0);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(panel);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    m_stack->setMinimumSize(890, 485);
    m_stack->setMaximumSize(1075, 600);
    panelLayout->addWidget(m_stack);
    mainLayout->addWidget(m_menuWidget);
    mainLayout->addWidget(panel);

    m_menuBar = new WgtMenuBar(m_menuWidget);
    m_menuBar->setDirection(0);
    m_menuBar->addItem(QStringLiteral("strCurAlarm"));
    m_currentAlarm = new wgtCurrentAlarm;
    m_stack->addWidget(m_currentAlarm);
    m_menuBar->addItem(QStringLiteral("strHistAlarm"));
    m_historyAlarm = new wgtHistorytAlarm(m_index);
    m_stack->addWidget(m_historyAlarm);
    m_stack->setCurrentIndex(0);
    m_menuBar->setCurrentItem(0);
    m_menuBar->setAlignment(1);
    auto *menuLayout = new QHBoxLayout(m_menuWidget);
    menuLayout->setContentsMargins(0, 0, 0, 0);
    menuLayout->addWidget(m_menuBar);
}
