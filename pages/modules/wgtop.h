/*
 * Binds ModOpView to one constant layout, so that the ids for a module can be had without an
 * instance.
 */
#ifndef WGTOP_H
#define WGTOP_H

#include "modopview.h"

// The selected module's output.
class wgtOp : public ModOpView
{
    Q_OBJECT
    Q_DISABLE_COPY(wgtOp)

public:
    static const ViewLayout kLayout;

    explicit wgtOp(QWidget *parent = nullptr);

    static QString idList(int module) { return ModOpView::idList(kLayout, module); }
};

#endif // WGTOP_H
