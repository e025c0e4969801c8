#include "pagesetstack.h"

#include "pagesets.h"

PageSetStack::PageSetStack(int set, QWidget *parent)
    : QStackedWidget(parent)
    , m_set(set)
    , m_built(PageSets::entries(set).size(), false)
{
    // An empty place keeps every later page at its index until the page replaces it.
    for (int i = 0; i < m_built.size(); ++i)
        addWidget(new QWidget);
}

QWidget *PageSetStack::page(int index)
{
    if (index < 0 || index >= m_built.size())
        return nullptr;
    if (m_built.at(index))
        return widget(index);

    QWidget *place = widget(index);
    QWidget *built = PageSets::entries(m_set).at(index).build(m_set, this);
    insertWidget(index, built);
    // The place leaves only once it is not current, so no other page is shown on the way.
    if (currentWidget() == place)
        setCurrentWidget(built);
    removeWidget(place);
    delete place;
    m_built[index] = true;
    return built;
}

void PageSetStack::buildAll()
{
    for (int i = 0; i < m_built.size(); ++i)
        page(i);
}

void PageSetStack::showPage(int index)
{
    if (QWidget *shown = page(index))
        setCurrentWidget(shown);
}
