#include "wgtmaininput.h"

const ModOpView::Spec wgtMainInput::kSpec{10009, 10188, true, 265};

wgtMainInput::wgtMainInput(QWidget *parent)
    : ModOpView(kSpec, parent)
{
}
