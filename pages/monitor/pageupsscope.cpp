/*
 * Puts a menu bar and a wave-form chart into one framed page and passes menu clicks on to the
 * chart, which takes them in its getCurrentID slot. initUi() must run before the connection is
 * made, because it creates both ends of it.
 */
#include "pageupsscope.h"

#include <QHBoxLayout>

#include "menupageframe.h"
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
    auto *viewHolder = new QWidget;
    m_menuBar = MenuPageFrame::build(this, viewHolder);
    m_waveView = new wgtWaveFormView(viewHolder);
    m_waveView->setObjectName(QStringLiteral("wgtScope"));
    auto *layout = new QHBoxLayout(viewHolder);
    layout->setObjectName(QStringLiteral("Layout"));
    layout->setSpacing(0);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_waveView);

    for (const char *key : {"strOpVolt", "strOpCurr", "strBypVolt"})
        m_menuBar->addItem(QString::fromLatin1(key));
    MenuPageFrame::finishMenu(m_menuBar);
}
