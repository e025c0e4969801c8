#include "pageextend.h"

PageExtend::PageExtend(int index, QWidget *parent)
    : QWidget(parent)
    , m_index(index)
{
}
