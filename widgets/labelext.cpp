#include "labelext.h"

LabelExt::LabelExt(QWidget *parent)
    : QLabel(parent)
{
    // As wide and high as the editors of the other rows, so the field boxes line up.
    setFixedSize(154, 42);
    setStyleSheet(QStringLiteral(
        "QLabel{color:#363D4F;background-color:#F5F5F5;border-radius:5px;border:1px solid #DADADA;}"
        "QLabel:disabled{background-color:#626471;}"));
}
