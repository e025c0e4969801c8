#ifndef TESTCONTEXT_H
#define TESTCONTEXT_H

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "CustomEventType.h"
#include "appcontext.h"

// The application as a widget or a page sees it, without the main window: a published context
// with the test's communication and language, the shared poll timer (not started: a test
// fires it or starts it) and a 1200 x 800 window as the parent of message boxes and the place
// to show what is tested. Make it before the widgets: they take the poll timer when shown.
class TestContext
{
    Q_DISABLE_COPY(TestContext)

public:
    TestContext(CommunicateInterface *communicate, LanguageInterface *language)
    {
        window.resize(1200, 800);
        context.communicate = communicate;
        context.language = language;
        context.pollTimer = &pollTimer;
        context.messageParent = &window;
        context.publish();
    }

    // As a login does: the current user changes and every widget hears of it.
    void logIn(const UserInfo &user)
    {
        context.user = user;
        const auto widgets = QApplication::allWidgets();
        for (QWidget *w : widgets)
            QCoreApplication::postEvent(w, new QEvent(QEvent::Type(eEventLogin)));
    }
    // As the logout does: back to the logged-out user, rights level -1.
    void logOut()
    {
        UserInfo loggedOut;
        loggedOut.auth = -1;
        logIn(loggedOut);
    }

    AppContext context;
    QTimer pollTimer;
    QWidget window;
};

#endif // TESTCONTEXT_H
