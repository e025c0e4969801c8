/*
 * Runs ModOpView with a fixed layout, adding no behaviour.
 */
#include "wgtop.h"

const ModOpView::ViewLayout wgtOp::kLayout{10010, 10488, false, 235};

wgtOp::wgtOp(QWidget *parent)
    : ModOpView(kLayout, parent)
{
}
