/*
 * Shows the local time as plain text and rewrites it on a one-second timer; the constructor also
 * updates once itself, since the first timeout comes a second later.
 */
#include "wgtdatetime.h"

#include <QDateTime>
#include <QTimer>

wgtDateTime::wgtDateTime(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setStyleSheet(QStringLiteral("color:rgb(4, 199, 211);;font-size:15px;"));
    setFixedSize(140, 35);
    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &wgtDateTime::updateTime);
    timer->start(1000);
    updateTime();
}

void wgtDateTime::updateTime()
{
    setText(QStringLiteral("%1").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
}
