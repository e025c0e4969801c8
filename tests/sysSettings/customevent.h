#ifndef CUSTOMEVENT_H
#define CUSTOMEVENT_H

#include <QCoreApplication>
#include <QEvent>

// A custom event (login 1001, language 1003) delivered at once, as the shell's posted one is.
inline void sendCustomEvent(QObject *receiver, int type)
{
    QEvent event{QEvent::Type(type)};
    QCoreApplication::sendEvent(receiver, &event);
}

#endif // CUSTOMEVENT_H
