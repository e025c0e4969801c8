#include "pageupsscope.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "wgtbackground.h"
#include "wgtmenubar.h"
#include "wgtwaveformview.h"

pageUpsScope::pageUpsScope(QWidget *parent)
    : QWidget(parent)
{
    initUi();
    connect(m_menuBar, &WgtMenuBar::clicked, m_waveView, &wgtWaveFormView::getCurrentID);
}

pageUpsScope::~pageUpsScope() = default;

void pageUpsScope::initUi()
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
    m_viewHolder = new QWidget(panel);
    m_viewHolder->setObjectName(QStringLiteral("stackedWidget"));
    m_viewHolder->setMinimumSize(890, 485);
    m_viewHolder->setMaximumSize(1075, 600);
    panelLayout->addWidget(m_viewHolder);
    mainLayout->addWidget(m_menuWidget);
    mainLayout->addWidget(panel);

    m_waveView = new wgtWaveFormView(m_viewHolder);
    m_waveView->setObjectName(QStringLiteral("wgtScope"));
    auto *layout = new QHBoxLayout(m_viewHolder);
    layout->setObjectName(QStringLiteral("Layout"));
    layout->setSpacing(0);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_waveView);

    m_menuBar = new WgtMenuBar(m_menuWidget);
    m_menuBar->setDirection(0);
    for (const char *key : {"strOpVolt", "strOpCurr", "strBypVolt"})
        m_menuBar->addItem(QString::fromLatin1(key));
    m_menuBar->setCurrentItem(0);
    m_menuBar->setAlignment(1);
    auto *menuLayout = new QHBoxLayout(m_menuWidget);
    menuLayout->setContentsMargins(0, 0, 0, 0);
    menuLayout->addWidget(m_menuBar);
}
