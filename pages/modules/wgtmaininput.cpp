/*
 * Supplies ModOpView with the fixed layout of the main input view.
 */
#include "wgtmaininput.h"

const ModOpView::ViewLayout wgtMainInput::kLayout{10009, 10188, true, 265};

wgtMainInput::wgtMainInput(QWidget *parent)
    : ModOpView(kLayout, parent)
{
}
