/*
 * Puts a single page's surroundings together: a shown window, a published context with the
 * plug-ins, and the simulated device. Opening prepares all this without a device; connecting then
 * starts simulator, data core and polling, and a login sets the user. Closing stops the polls
 * before the device they ask.
 */
#include "simpage.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSet>
#include <QSqlDatabase>

#include "DataFolders.h"
#include "DatabaseInterface.h"
#include "DevProtoKey.h"
#include "LoginManageInterface.h"
#include "ProtocolInterface.h"
#include "corelanguage.h"
#include "eventtable.h"

// The language plug-in was already looked up when the object was built, so only its presence is
// checked here. The device side comes last, after the plug-ins are known to be there.
bool SimPage::open()
{
    if (!m_language.language) {
        qWarning() << "against the simulator: the language plug-in is missing from the program folder";
        return false;
    }
    AppContext &context = m_context.context;
    context.loginManage = programPlugin<LoginManageInterface>(QStringLiteral("loginmanage"));
    context.protocol = programPlugin<ProtocolInterface>(QStringLiteral("protocol"));
    context.database = programPlugin<DatabaseInterface>(QStringLiteral("database"));
    if (!context.loginManage || !context.protocol || !context.database) {
        qWarning() << "against the simulator: a plug-in is missing from the program folder";
        return false;
    }
    // As the main window does once the plug-in is loaded.
    setCoreLanguage(m_language.language);
    initEventTable();
    m_context.window.show();
    return m_device.open();
}

void SimPage::close()
{
    m_context.pollTimer.stop();
    m_device.close();
    // Null when open() gave up early or was never called.
    if (m_context.context.database)
        m_context.context.database->closeDataBase();
    setCoreLanguage(nullptr);
}

// A simulator that is already running is kept, and model then only goes into the device file. This
// allows connecting again after stopping the data core.
bool SimPage::connect(int model)
{
    if (!m_device.sim().isRunning() && !m_device.startSimulator(model))
        return false;
    if (!m_device.startDataCore(model))
        return false;
    m_context.context.startPollTimer();
    return true;
}

// Fills in the user by hand: no password is checked and, unlike logIn, no protocol configuration
// is loaded.
void SimPage::logInAsFe()
{
    UserInfo fe;
    fe.usr = QStringLiteral("FE");
    fe.auth = 3;
    m_context.logIn(fe);
    QCoreApplication::processEvents();
}

bool SimPage::logIn(const QString &usr, const QString &password)
{
    UserInfo user;
    if (!m_context.context.loginManage->checkUser(usr, password, user)) {
        qWarning().noquote() << "against the simulator:" << usr << "was refused";
        return false;
    }
    m_context.logIn(user);
    // Lets queued reactions to the login run before the configuration is loaded.
    QCoreApplication::processEvents();
    return loadProtocol(user.auth);
}

bool SimPage::loadProtocol(int auth)
{
    // Every model the device list offers, as the main window loads them.
    QSet<DevProtoKey> keys;
    for (int model = 0; model <= 3; ++model)
        keys.insert(DevProtoKey{2, model});
    QSqlDatabase handle;
    const QString path = DataFolders::inProgramDir(DataFolders::protoDb());
    // The order matters: openDataBase has to provide the handle that loadProtocol reads from, and
    // the || skips the load if it fails.
    if (!m_context.context.database->openDataBase(path, QStringLiteral("proto_sqlite"), handle)
        || !m_context.context.protocol->loadProtocol(keys, &handle, auth)) {
        qWarning() << "against the simulator: the protocol configuration did not load";
        return false;
    }
    return true;
}
