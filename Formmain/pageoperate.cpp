#include "pageoperate.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "wgtbackground.h"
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
    setWindowFlags(Qt::FramelessWindowHint);
    setGeometry(rect());

    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->setObjectName(QStringLiteral("mainLayout"));
    mainLayout->setSpacing(6);
    mainLayout->setContentsMargins(6, 6, 6, 30);

    m_wgtMenu = new QWidget(this);
    m_wgtMenu->setObjectName(QStringLiteral("wgtMenu"));
    m_wgtMenu->setMinimumSize(890, 50);
    m_wgtMenu->setMaximumSize(1075, 50);

    m_stackedWidget = new QStackedWidget(this);
    m_stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    m_stackedWidget->setMinimumSize(890, 485);
    m_stackedWidget->setMaximumSize(1075, 600);

    auto *panel = new wgtBackground(this);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setSpacing(0);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(m_stackedWidget);

    mainLayout->addWidget(m_wgtMenu);
    mainLayout->addWidget(panel);

    m_menuBar = new WgtMenuBar(m_wgtMenu);
    m_menuBar->setDirection(0);
    m_menuBar->addItem(QStringLiteral("strFuncBtn"));

    m_wgtCmd = new wgtCmd(m_index, this);
    m_stackedWidget->addWidget(m_wgtCmd);
    m_stackedWidget->setCurrentIndex(0);

    m_menuBar->setCurrentItem(0);
    m_menuBar->setAlignment(Qt::AlignLeft);

    auto *menuLayout = new QHBoxLayout(m_wgtMenu);
    menuLayout->setContentsMargins(0, 0, 0, 0);
    menuLayout->addWidget(m_menuBar);
}
