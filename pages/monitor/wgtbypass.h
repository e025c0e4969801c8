#ifndef WGTBYPASS_H
#define WGTBYPASS_H

#include "phaseview.h"

// The bypass view: the bypass voltages, currents, frequencies and power factors, the versions
// and the device text in three information fields, and (page set 0) the bypass hours.
class wgtBypass : public PhaseView
{
    Q_OBJECT
    Q_DISABLE_COPY(wgtBypass)

public:
    explicit wgtBypass(int index, QWidget *parent = nullptr);

protected:
    void updateExtras(const QList<QMap<QString, QString> > &rows) override;
    void retranslateExtras() override;
    void clearExtras() override;
};

#endif // WGTBYPASS_H
