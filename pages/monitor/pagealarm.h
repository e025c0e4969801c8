#ifndef PAGEALARM_H
#define PAGEALARM_H

#include <QWidget>

// Stand-in for the alarm page of a page set: an empty page until the real one is built.
class PageAlarm : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(PageAlarm)

public:
    explicit PageAlarm(int index, QWidget *parent = nullptr);

    int index() const { return m_index; }

private:
    int m_index;
};

#endif // PAGEALARM_H
