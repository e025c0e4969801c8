#ifndef SIMPAGE_H
#define SIMPAGE_H

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "communicate.h"
#include "programlanguage.h"
#include "simdevice.h"
#include "testcontext.h"

class DatabaseInterface;
class LoginManageInterface;
class ProtocolInterface;
class QWidget;

// One page against the simulated UPS without the main window: the device side of SimDevice and
// a published context with the real communication, language, login and protocol plug-ins, its
// poll timer running while connected.
class SimPage
{
    Q_DISABLE_COPY(SimPage)

public:
    SimPage() = default;
    ~SimPage() { close(); }

    bool open();
    void close();
    // The simulator of the model unless one runs already, then the data core and the polls.
    bool connect(int model);
    // As a login of FE (rights level 3) does.
    void logInAsFe();
    // Logs in with the login plug-in and loads the protocol configuration for the user's
    // rights, as the main window's login does.
    bool logIn(const QString &usr, const QString &password);

    LanguageInterface *language() const { return m_language.language; }
    ProtocolInterface *protocol() const { return m_context.context.protocol; }
    CommunicateInterface *communicate() { return &m_communicate; }
    QWidget *window() { return &m_context.window; }
    Simulator &sim() { return m_device.sim(); }

private:
    bool loadProtocol(int auth);

    SimDevice m_device;
    ProgramLanguage m_language;
    Communicate m_communicate;
    TestContext m_context{&m_communicate, m_language.language};
};

#endif // SIMPAGE_H
