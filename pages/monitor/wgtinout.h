#ifndef WGTINOUT_H
#define WGTINOUT_H

#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

#include <memory>

#include "StsVal.h"
#include "datarecv.h"
#include "pollwhileshown.h"
#include "valuetable.h"

namespace Ui {
class wgtInOut;
}

// The input/output summary of the single-phase models: bypass, mains, output and load side by
// side, with three voltage gauges, the load ring, a value table and the two versions.
class wgtInOut : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(wgtInOut)

public:
    explicit wgtInOut(int index, QWidget *parent = nullptr);
    ~wgtInOut() override;

    // Column titles: "A".."C" (0), "R".."T" (1), "U".."W" (2), "L1".."L3" (3).
    void setPhaseNames(int style);
    QString cellText(int row, int column) const { return m_table->text(row, column); }

protected:

private slots:
    void getVal();
    void getSocketData(QList<QMap<QString, QString> > &newData, StsVal sts, int frameId);

private:
    void initUi();
    void retranslateUi();
    void clearValues();
    void updateTable(const QList<double> &values);

    Ui::wgtInOut *ui;
    DataRecv m_dataRecv;
    PollWhileShown m_poll;
    std::unique_ptr<ValueTable> m_table;
    int m_index;
};

#endif // WGTINOUT_H
