#include "wgtop.h"

const ModOpView::Spec wgtOp::kSpec{10010, 10488, false, 235};

wgtOp::wgtOp(QWidget *parent)
    : ModOpView(kSpec, parent)
{
}
