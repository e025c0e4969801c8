#ifndef TIMEBOX_H
#define TIMEBOX_H

#include <QWidget>

class ComboBoxBase;

// The hour-and-minute editor: hours 00-24, minutes 00-59, the value hour x 60 + minute.
class TimeBox : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(TimeBox)

public:
    explicit TimeBox(QWidget *parent = nullptr);

    // Shows a device value without emitting; an hour without an entry leaves the hour box as it was.
    void setCurrVal(int value);

signals:
    void sendChangeVal(QString val);

private slots:
    void boxClickedHandle();

private:
    ComboBoxBase *m_hourBox;
    ComboBoxBase *m_minuteBox;
    int m_hour = 0;
    int m_minute = 0;
    int m_hourIndex = 0;
    int m_minuteIndex = 0;
};

#endif // TIMEBOX_H
