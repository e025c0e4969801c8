#ifndef WGTMAININPUT_H
#define WGTMAININPUT_H

#include "modopview.h"

// The selected module's main input, with its rectifier and inverter versions.
class wgtMainInput : public ModOpView
{
    Q_OBJECT
    Q_DISABLE_COPY(wgtMainInput)

public:
    static const Spec kSpec;

    explicit wgtMainInput(QWidget *parent = nullptr);

    static QString idList(int module) { return ModOpView::idList(kSpec, module); }
};

#endif // WGTMAININPUT_H
