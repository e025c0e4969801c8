#ifndef WGTMAININPUT_H
#define WGTMAININPUT_H

#include "modopview.h"

// The selected module's main input, with its rectifier and inverter versions.
class wgtMainInput : public ModOpView
{
    Q_OBJECT
    Q_DISABLE_COPY(wgtMainInput)

public:
    static const ViewLayout kLayout;

    explicit wgtMainInput(QWidget *parent = nullptr);

    static QString idList(int module) { return ModOpView::idList(kLayout, module); }
};

#endif // WGTMAININPUT_H
