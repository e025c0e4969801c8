#ifndef WGTHISTORYTALARM_H
#define WGTHISTORYTALARM_H

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "alarmrows.h"

class QLabel;
class QPushButton;
class QTimer;
class TextTableExt;
class wgtPageControl;
class wgtWait;

// The device's alarm history from the panel's own copy, nine records to a page, read once a
// second while shown (connected or not), and its download into a workbook.
class wgtHistorytAlarm : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(wgtHistorytAlarm)

public:
    explicit wgtHistorytAlarm(int index, QWidget *parent = nullptr);
    ~wgtHistorytAlarm() override;

    // The time column by page set: a date and time, or in page sets 2 to 4 from 3155731200 on
    // an elapsed "h:m:s".
    static QString formatTime(quint64 seconds, int index);
    // History records (six texts each; others skipped) as table rows.
    static void readHisAlarm(const QList<QStringList> &records, int index, QList<AlmRowStruct> *rows);

    const QList<AlmRowStruct> &rows() const { return m_rows; }
    QString status() const;
    wgtPageControl *pageControl() const { return m_pageControl; }
    wgtWait *busy() const { return m_wait; }

public slots:
    void requestData();
    void onBtnDownloadClicked(bool clicked);

protected:
    bool event(QEvent *e) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void initUi();
    void retranslateUi();
    void exportEnded(bool saved);

    wgtWait *m_wait = nullptr;
    wgtPageControl *m_pageControl = nullptr;
    QPushButton *m_btnDownload = nullptr;
    QLabel *m_lblMsg = nullptr;
    QStringList m_headers;
    TextTableExt *m_table = nullptr;
    QList<AlmRowStruct> m_rows;
    QTimer *m_timer = nullptr;
    int m_index;
    int m_lastTotal = 0;
};

#endif // WGTHISTORYTALARM_H
