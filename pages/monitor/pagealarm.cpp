#include "pagealarm.h"

PageAlarm::PageAlarm(int index, QWidget *parent)
    : QWidget(parent)
    , m_index(index)
{
}
