#ifndef WGTDATETIME_H
#define WGTDATETIME_H

#include <QLabel>

// A small label showing the local date and time, refreshed every second.
class wgtDateTime : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY(wgtDateTime)

public:
    explicit wgtDateTime(QWidget *parent = nullptr);

private slots:
    void updateTime();
};

#endif // WGTDATETIME_H
