#ifndef TIMEBOX_H
#define TIMEBOX_H

#include <QWidget>

#include "numberrule.h"

class ComboBoxBase;

// The hour-and-minute editor: the hours its range allows, minutes 00-59, the value
// hour x 60 + minute. A choice outside the range is not handed on: the box goes back to the
// device's value.
class TimeBox : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(TimeBox)

public:
    explicit TimeBox(QWidget *parent = nullptr);

    void setRange(const MinuteRange &range);
    // Shows a device value without emitting; an hour without an entry leaves the hour box as it was.
    void setCurrVal(int value);
    // Back to the last device value shown (a refused or cancelled choice).
    void restore();

signals:
    void sendChangeVal(QString val);

private slots:
    void boxClickedHandle();

private:
    MinuteRange m_range;
    int m_value = 0;
    ComboBoxBase *m_hourBox;
    ComboBoxBase *m_minuteBox;
    int m_hour = 0;
    int m_minute = 0;
    int m_hourIndex = 0;
    int m_minuteIndex = 0;
};

#endif // TIMEBOX_H
