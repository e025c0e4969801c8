/*
 * Builds a frameless page around a single PageGroup, which receives the settings groups and the
 * device description for the page's index.
 */
#include "pagesystemsettings.h"

#include <QVBoxLayout>

#include "DevStruct.h"
#include "pagegroup.h"

PageSystemSettings::PageSystemSettings(int index, QWidget *parent)
    : QWidget(parent)
    , m_index(index)
{
    initUi();
}

void PageSystemSettings::initUi()
{
    setWindowFlags(Qt::FramelessWindowHint);
    setGeometry(0, 0, width(), height());

    auto *layout = new QVBoxLayout;
    layout->setObjectName(QStringLiteral("mainLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(6, 6, 6, 30);

    m_groups = PageGroup::settingsGroups(m_index);
    const DevStruct dev{2, m_index, 0};
    m_pageGroup = new PageGroup(m_index, dev);
    m_pageGroup->setGroups(m_groups, 12, 1);
    m_pageGroup->setDev(dev);

    // PageGroup was created without a parent; once setLayout installs this layout, the page owns
    // it and deletes it.
    layout->addWidget(m_pageGroup);
    setLayout(layout);
}
