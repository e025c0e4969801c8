#ifndef ALARMCONTROL_H
#define ALARMCONTROL_H

#include <QList>
#include <QMap>
#include <QString>
#include <QVector>
#include <QWidget>

#include "StsVal.h"
#include "alarmrows.h"
#include "datarecv.h"
#include "pollwhileshown.h"

class QLabel;

namespace Ui {
class AlarmControl;
}

// The box of the newest active alarms on the overview page: at most three rows, newest first,
// each a red badge beside the alarm text in the colour of its level. Reads the panel's alarm
// list (local variable 1000) while shown.
class AlarmControl : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(AlarmControl)

public:
    explicit AlarmControl(QWidget *parent = nullptr);
    ~AlarmControl() override;

private slots:
    void requestData();
    void getSocketData(QList<QMap<QString, QString> > &newData, StsVal sts, int frameId);

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    void initUi();
    void clearValues();
    void showAlarmRows();
    static void setSheet(QWidget *widget, const QString &sheet);

    Ui::AlarmControl *ui;
    QVector<QLabel *> m_msgLabels;
    QVector<QLabel *> m_badgeLabels;
    DataRecv m_dataRecv;
    PollWhileShown m_poll;
    QList<AlmRowStruct> m_rows;
    bool m_shown = false;
};

#endif // ALARMCONTROL_H
