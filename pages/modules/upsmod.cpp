#include "upsmod.h"

upsMod::upsMod(int index, QWidget *parent)
    : QWidget(parent)
    , m_index(index)
{
}
