#ifndef WGTLOAD_H
#define WGTLOAD_H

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
class wgtLoad;
}

// The load per output phase: three load rings and the apparent power, active power and load of
// each phase; one phase only unless the phase configuration reads 7 (never in page set 2).
class wgtLoad : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(wgtLoad)

public:
    explicit wgtLoad(int index, QWidget *parent = nullptr);
    ~wgtLoad() override;

    QString cellText(int row, int column) const { return m_table->text(row, column); }

protected:

private slots:
    void getVal();
    void getSocketData(QList<QMap<QString, QString> > &newData, StsVal sts, int frameId);

private:
    void initUi();
    void clearValues();
    void updateTable(const QList<QMap<QString, QString> > &rows, bool three);

    Ui::wgtLoad *ui;
    DataRecv m_dataRecv;
    PollWhileShown m_poll;
    std::unique_ptr<ValueTable> m_table;
    int m_index;
};

#endif // WGTLOAD_H
