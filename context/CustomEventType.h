#ifndef CUSTOMEVENTTYPE_H
#define CUSTOMEVENTTYPE_H

#include <QEvent>

// Custom events, always posted to every widget, never sent.
enum CustomEventType {
    eEventLogin = 1001,        // rights changed: menus and pages re-read the current user
    eEventScreenSaver = 1002,  // registered; nothing handles it
    eEventLanguage = 1003,     // language changed: widgets re-read their words
    eEventDevConnect = 1004    // device disconnected: data views clear their values
};

#endif // CUSTOMEVENTTYPE_H
