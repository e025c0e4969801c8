#ifndef PAGESYSOVERVIEW_H
#define PAGESYSOVERVIEW_H

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "StsVal.h"
#include "datarecv.h"
#include "pollwhileshown.h"

class QProgressBar;

// The resource path of the device picture of a model number.
QString getDevImage(int model);

namespace Ui {
class PageSysOverview;
}

// The first page of every page set: clock, device picture, model line, output voltages with
// their load rings, battery capacity and voltage, the power-flow diagram and the alarm box.
// Reads its values while shown; a press on the model line answers the device's self-aging
// question.
class PageSysOverview : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(PageSysOverview)

public:
    explicit PageSysOverview(int index, QWidget *parent = nullptr);
    ~PageSysOverview() override;

    int index() const { return m_index; }
    // The id list of one read in this page set.
    QString requestIds() const;

private slots:
    void updateTime();
    void requestData();
    void getSocketData(QList<QMap<QString, QString> > &newData, StsVal sts, int frameId);

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    void timerEvent(QTimerEvent *e) override;

private:
    // Page sets 0 and 1 read the three phases, the ratings and the device's self-aging answer.
    bool fullSet() const { return m_index == 0 || m_index == 1; }
    void initUi();
    void retranslateUi();
    void clearValues();
    void showFullSet(const QList<QMap<QString, QString> > &rows);
    void showSmallSet(const QList<QMap<QString, QString> > &rows);
    void showModelInfo(int modules, int rating1, int rating2, int suffix, const QStringList &nameRegisters);
    void askSelfAging();
    void sendSelfAging(bool confirmed);
    void setDevicePicture();

    Ui::PageSysOverview *ui;
    DataRecv m_dataRecv;
    PollWhileShown m_poll;
    int m_clockTimerId = 0;
    int m_agingAnswer = 0;
    int m_modeCode = 0;
    int m_index;
};

#endif // PAGESYSOVERVIEW_H
