#ifndef PAGEALARM_H
#define PAGEALARM_H

#include <QWidget>

class QStackedWidget;
class WgtMenuBar;
class wgtCurrentAlarm;
class wgtHistorytAlarm;

// The alarm page of a page set: the current alarms and the alarm history behind a menu bar.
class PageAlarm : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(PageAlarm)

public:
    explicit PageAlarm(int index, QWidget *parent = nullptr);
    ~PageAlarm() override;

    int index() const { return m_index; }
    QStackedWidget *stack() const { return m_stack; }
    WgtMenuBar *menuBar() const { return m_menuBar; }
    wgtCurrentAlarm *currentAlarm() const { return m_currentAlarm; }
    wgtHistorytAlarm *historyAlarm() const { return m_historyAlarm; }

private:
    void initUi();

    QStackedWidget *m_stack = nullptr;
    WgtMenuBar *m_menuBar = nullptr;
    wgtCurrentAlarm *m_currentAlarm = nullptr;
    wgtHistorytAlarm *m_historyAlarm = nullptr;
    int m_index;
};

#endif // PAGEALARM_H
