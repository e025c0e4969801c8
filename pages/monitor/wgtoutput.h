#ifndef WGTOUTPUT_H
#define WGTOUTPUT_H

#include "phaseview.h"

// The output view: the output voltages, currents, frequencies and power factors and the rated
// output voltage and frequency.
class wgtOutPut : public PhaseView
{
    Q_OBJECT
    Q_DISABLE_COPY(wgtOutPut)

public:
    explicit wgtOutPut(int index, QWidget *parent = nullptr);
};

#endif // WGTOUTPUT_H
