#ifndef WGTMAIN_H
#define WGTMAIN_H

#include "phaseview.h"

// The mains-input view: the mains voltages, currents, frequencies and power factors and the
// rated input voltage and frequency.
class wgtMain : public PhaseView
{
    Q_OBJECT
    Q_DISABLE_COPY(wgtMain)

public:
    explicit wgtMain(int index, QWidget *parent = nullptr);
};

#endif // WGTMAIN_H
