#ifndef TESTCONTEXT_H
#define TESTCONTEXT_H

#include <QApplication>
#include <QEvent>
#include <QPluginLoader>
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
        context.logout = [this] { logOut(); };
        context.publish();
    }

    // As the main window's login: the current user, then the login event to every widget.
    void logIn(const UserInfo &user)
    {
        context.user = user;
        const auto widgets = QApplication::allWidgets();
        for (QWidget *w : widgets)
            QCoreApplication::postEvent(w, new QEvent(QEvent::Type(eEventLogin)));
    }
    // As the main window's logout: back to the logged-out user (rights level -1).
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

// The real plug-in `name` ("wordbook", "protocol", ...) from the test's program folder, as the
// program loads it; null when it is missing. It stays loaded for the run, as in the program.
template<typename Interface>
Interface *programPlugin(const QString &name)
{
    QPluginLoader loader(QCoreApplication::applicationDirPath() + QStringLiteral("/lib%1.so").arg(name));
    return qobject_cast<Interface *>(loader.instance());
}

#endif // TESTCONTEXT_H
