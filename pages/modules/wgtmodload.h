#ifndef WGTMODLOAD_H
#define WGTMODLOAD_H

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
class wgtModLoad;
}

// The selected module's load: a ring per phase over 0 to 150 % in the load colours, and the
// apparent, active and reactive power and load of each phase.
class wgtModLoad : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(wgtModLoad)

public:
    explicit wgtModLoad(QWidget *parent = nullptr);
    ~wgtModLoad() override;

    // The ids read for a module; empty for one the register layout cannot hold.
    static QString idList(int module);

    void setPhaseNames(int style);
    void setLoadA(float value);
    void setLoadB(float value);
    void setLoadC(float value);
    QString cellText(int row, int column) const { return m_table->text(row, column); }

protected:

private slots:
    void getVal();
    void getSocketData(QList<QMap<QString, QString> > &newData, StsVal sts, int frameId);

private:
    void initUi();
    void clearValues();
    void updateTable(const QList<QMap<QString, QString> > &newData);

    Ui::wgtModLoad *ui;
    DataRecv m_dataRecv;
    PollWhileShown m_poll;
    std::unique_ptr<ValueTable> m_table;
};

#endif // WGTMODLOAD_H
