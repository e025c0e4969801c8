/*
 * Builds and takes down an application context whose data core polls a simulated UPS. Opening goes
 * from clean files through plug-ins, protocol configuration and record database to the simulator,
 * and only then to the device file and the data core that reads it. Polling starts last. A failed
 * step ends the opening at once, and closing copes with whatever had been reached.
 */
#include "simcontext.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlDatabase>

#include "DataFolders.h"
#include "DatabaseInterface.h"
#include "DevProFile.h"
#include "DevProtoKey.h"
#include "LanguageInterface.h"
#include "LoginManageInterface.h"
#include "ProtocolInterface.h"
#include "RecordDb.h"
#include "corelanguage.h"
#include "mydatabase.h"

namespace {

// Returns false so that a caller can log and give up in a single return statement.
bool failed(const QString &what)
{
    qWarning().noquote() << "context against the simulator:" << what;
    return false;
}

// The file is closed when the function returns, so the contents are on disk before the data core
// reads them.
bool writeDeviceFile(int model)
{
    DevProFile::Device ups;
    ups.devType = 2;
    ups.proto = model;
    ups.portType = 1;
    ups.com = 1;
    ups.addr = 1;
    ups.baud = 9600;
    QFile file(DataFolders::inProgramDir(DataFolders::devProFile()));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(DevProFile::encode({ups})) > 0;
}

} // namespace

// After a false return the parts already started stay up until close() or the destructor runs.
bool SimContext::open(int model)
{
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    for (const QString &file : {DataFolders::devProFile(), DataFolders::devCfgDb(), DataFolders::hisLogDb(),
                                DataFolders::tmpHisLogDb()})
        QFile::remove(DataFolders::inProgramDir(file));
    // This path is used as DataFolders gives it, without the program folder put in front as for
    // the files above.
    QFile::remove(DataFolders::userFile());
    QDir().mkpath(Simulator::programLinkDir());
    // Set before the simulator and the data core start, and to the same folder the simulator gets
    // for its link.
    qputenv("UPS_COM_DIR", Simulator::programLinkDir().toLocal8Bit());

    AppContext &context = m_app.context;
    context.language = programPlugin<LanguageInterface>(QStringLiteral("wordbook"));
    context.loginManage = programPlugin<LoginManageInterface>(QStringLiteral("loginmanage"));
    context.protocol = programPlugin<ProtocolInterface>(QStringLiteral("protocol"));
    context.database = programPlugin<DatabaseInterface>(QStringLiteral("database"));
    if (!context.language || !context.loginManage || !context.protocol || !context.database)
        return failed(QStringLiteral("a plug-in is missing from the program folder"));
    context.language->setLanguage(1);
    setCoreLanguage(context.language);
    m_app.logOut();
    // No message here, because loadProtocol has already logged its own.
    if (!loadProtocol(context.user.auth))
        return false;

    if (!openRecordDb())
        return failed(QStringLiteral("the record database did not open"));
    // Set before the simulator starts, so that close() also closes the record database when a
    // later step fails.
    m_open = true;
    if (!m_sim.start(model, 1, Simulator::programLinkDir()))
        return failed(QStringLiteral("the simulator of model %1 did not start").arg(model));
    if (!writeDeviceFile(model))
        return failed(QStringLiteral("the device file was not written"));
    if (!g_dataBase.init())
        return failed(QStringLiteral("the data core did not start from the device file"));
    context.startPollTimer();
    return true;
}

// Polling ends before the data core stops, and the core before its record database closes. The
// flag makes a second call, such as the destructor's, skip this block.
void SimContext::close()
{
    if (m_open) {
        m_app.pollTimer.stop();
        g_dataBase.stop(QStringLiteral("COM1"));
        closeRecordDb();
        m_open = false;
    }
    m_sim.stop();
    // The pointer is null if open() never ran or the plug-in was not found.
    if (m_app.context.database)
        m_app.context.database->closeDataBase();
    setCoreLanguage(nullptr);
}

// The login takes effect before the protocol is loaded, so a false return can also mean a
// logged-in user without a configuration.
bool SimContext::logIn(const QString &usr, const QString &password)
{
    UserInfo user;
    if (!m_app.context.loginManage->checkUser(usr, password, user))
        return failed(usr + QStringLiteral(" was refused"));
    m_app.logIn(user);
    QCoreApplication::processEvents();
    return loadProtocol(user.auth);
}

bool SimContext::loadProtocol(int auth)
{
    // Every model the device list offers, as the main window loads them.
    QSet<DevProtoKey> keys;
    // Gives the keys {2, 0} to {2, 3}, device type 2 with each model number.
    for (int model = 0; model <= 3; ++model)
        keys.insert(DevProtoKey{2, model});
    QSqlDatabase handle;
    const QString path = DataFolders::inProgramDir(DataFolders::protoDb());
    if (!m_app.context.database->openDataBase(path, QStringLiteral("proto_sqlite"), handle))
        return failed(QStringLiteral("the protocol database did not open"));
    return m_app.context.protocol->loadProtocol(keys, &handle, auth)
        || failed(QStringLiteral("the protocol configuration did not load"));
}
