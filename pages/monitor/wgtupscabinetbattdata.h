#ifndef WGTUPSCABINETBATTDATA_H
#define WGTUPSCABINETBATTDATA_H

#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

#include "ParaStruct.h"
#include "StsVal.h"
#include "datarecv.h"
#include "pollwhileshown.h"

class DataTable;
struct GroupStruct;
class wgtPageControl;

namespace Ui {
class wgtUpsCabinetBattData;
}

// The battery view of the detail page: battery state, number, run time, voltage, current and
// capacity read once a second while shown, over the battery parameter table, 10 to a page.
class wgtUpsCabinetBattData : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(wgtUpsCabinetBattData)

public:
    explicit wgtUpsCabinetBattData(int index, QWidget *parent = nullptr);
    ~wgtUpsCabinetBattData() override;

    int pageCount() const { return m_pageCount; }
    DataTable *dataTable() const { return m_dataTable; }
    wgtPageControl *pageControl() const { return m_pageControl; }

private slots:
    void getVal();
    void getSocketData(QList<QMap<QString, QString> > &newData, StsVal sts, int frameId);

private:
    void initUi();
    void initPageControl(const GroupStruct &group);
    void updateParaTable();
    void retranslateUi();
    void clearValues();
    // n is a word number; kNoState shows none.
    void showBattState(int n);
    void showVoltages(double plus, double minus);
    void showCurrents(double plus, double minus);
    void showCapacity(double v);

    Ui::wgtUpsCabinetBattData *ui;
    DataTable *m_dataTable = nullptr;
    wgtPageControl *m_pageControl = nullptr;
    QList<ParaStruct> m_paraList;
    DataRecv m_dataRecv;
    PollWhileShown m_poll;
    int m_pageCount = 0;
    static constexpr int kNoState = -1;
    int m_battState = kNoState;
    int m_index;
};

#endif // WGTUPSCABINETBATTDATA_H
