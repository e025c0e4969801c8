#include "pagesystemsettings.h"

PageSystemSettings::PageSystemSettings(int index, QWidget *parent)
    : QWidget(parent)
    , m_index(index)
{
}
