#ifndef WGTCURRENTALARM_H
#define WGTCURRENTALARM_H

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "StsVal.h"
#include "alarmrows.h"
#include "datarecv.h"
#include "pollwhileshown.h"

class TextTableExt;
class wgtPageControl;

// The alarms active now, newest first, nine to a page: the panel's own alarm list (variable
// 1000 of the local device), read once a second while shown.
class wgtCurrentAlarm : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(wgtCurrentAlarm)

public:
    explicit wgtCurrentAlarm(QWidget *parent = nullptr);
    ~wgtCurrentAlarm() override;

    const QList<AlmRowStruct> &rows() const { return m_rows; }
    TextTableExt *table() const { return m_table; }
    wgtPageControl *pageControl() const { return m_pageControl; }

public slots:
    void requestData();
    void getSocketData(QList<QMap<QString, QString> > &newData, StsVal sts, int frameId);

protected:
    bool event(QEvent *e) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void initUi();
    void retranslateUi();
    void showPage();
    void updatePageCount();

    wgtPageControl *m_pageControl = nullptr;
    QStringList m_headers;
    TextTableExt *m_table = nullptr;
    QList<AlmRowStruct> m_rows;
    DataRecv m_dataRecv;
    PollWhileShown m_poll;
};

#endif // WGTCURRENTALARM_H
