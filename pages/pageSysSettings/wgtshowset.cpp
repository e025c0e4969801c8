#include "wgtshowset.h"

wgtShowSet::wgtShowSet(int index, QWidget *parent)
    : QWidget(parent)
    , m_index(index)
{
}
