#ifndef APPCONTEXT_H
#define APPCONTEXT_H

#include <QString>
#include <QtGlobal>

#include <functional>

#include "UserInfo.h"

class CommunicateInterface;
class DatabaseInterface;
class LanguageInterface;
class LoginManageInterface;
class ProtocolInterface;
class QTimer;
class QWidget;

// What the kit and the pages need of the application: the five plug-in interfaces, the shared
// poll timer, the current user and the parent of message boxes. The main window makes one and
// publishes it; a test of a widget or a page can publish its own.
class AppContext
{
    Q_DISABLE_COPY(AppContext)

public:
    AppContext() = default;
    // Unpublishes itself.
    ~AppContext();

    // The published context; null while there is none.
    static AppContext *current();
    void publish();
    // The published context's parent for message boxes and dialogs; null without a context.
    static QWidget *dialogParent();

    // The next poll a full second from now.
    void startPollTimer();
    void stopPollTimer();

    CommunicateInterface *communicate = nullptr;
    LanguageInterface *language = nullptr;
    LoginManageInterface *loginManage = nullptr;
    ProtocolInterface *protocol = nullptr;
    DatabaseInterface *database = nullptr;
    QTimer *pollTimer = nullptr;
    UserInfo user;
    QWidget *messageParent = nullptr;
    QString webVersion;             // the version text of a web interface; nothing sets it
    std::function<void()> logout;   // back to the logged-out user, as the title bar's logout
};

#endif // APPCONTEXT_H
