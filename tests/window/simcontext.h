#ifndef SIMCONTEXT_H
#define SIMCONTEXT_H

#include <QString>
#include <QtGlobal>

#include "communicate.h"
#include "simulator.h"
#include "testcontext.h"

class DatabaseInterface;
class LoginManageInterface;
class ProtocolInterface;

// A widget or a page against the simulated UPS without the main window: the test's program
// folder with the real plug-ins and configuration, the simulator on a pseudo-terminal linked as
// COM1 in its dev/ folder, the record database open, the data core started from the device file
// as a connect starts it, and a published application context with the real request path, the
// real words and the protocol configuration. Each step answers whether it went as the program
// would have it and names what did not.
class SimContext
{
    Q_DISABLE_COPY(SimContext)

public:
    SimContext() = default;
    ~SimContext() { close(); }

    // From a clean folder (no device file, device store, history copy or user file): the
    // plug-ins, the simulator of model and the data core polling it, logged out.
    bool open(int model);
    // Stops the data core and the simulator, closes the record database.
    void close();

    // Logs in with the login plug-in and loads the protocol configuration for the user's rights,
    // as the main window's login does.
    bool logIn(const QString &usr, const QString &password);

    TestContext &app() { return m_app; }
    Simulator &sim() { return m_sim; }
    LanguageInterface *language() const { return m_app.context.language; }
    ProtocolInterface *protocol() const { return m_app.context.protocol; }

private:
    bool loadProtocol(int auth);

    Communicate m_communicate;
    TestContext m_app{&m_communicate, nullptr};
    Simulator m_sim;
    bool m_open = false;
};

#endif // SIMCONTEXT_H
