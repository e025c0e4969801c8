#include "pageextend.h"

#include <QHBoxLayout>
#include <QList>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "wgtbackground.h"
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
    return new QWidget;
}

void PageExtend::initUi()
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
    m_stack->setMinimumHeight(485);
    m_stack->setMaximumHeight(600);
    m_stack->setFixedWidth(1075);
    panelLayout->addWidget(m_stack);
    mainLayout->addWidget(m_menuWidget);
    mainLayout->addWidget(panel);

    m_menuBar = new WgtMenuBar(m_menuWidget);
    m_menuBar->setDirection(0);
    for (const Entry &entry : entries(m_index)) {
        m_menuBar->addItem(QString::fromLatin1(entry.key));
        m_stack->addWidget(makeView(entry.view, m_index));
    }
    m_stack->setCurrentIndex(0);
    m_menuBar->setCurrentItem(0);
    m_menuBar->setAlignment(1);

    auto *menuLayout = new QHBoxLayout(m_menuWidget);
    menuLayout->setContentsMargins(0, 0, 0, 0);
    menuLayout->addWidget(m_menuBar);
}
