#include "pagesysoverview.h"

PageSysOverview::PageSysOverview(int index, QWidget *parent)
    : QWidget(parent)
    , m_index(index)
{
}
