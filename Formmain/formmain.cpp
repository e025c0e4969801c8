#include "formmain.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPluginLoader>
#include <QScreen>
#include <QShowEvent>
#include <QSqlDatabase>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include "CustomEventType.h"
#include "DatabaseInterface.h"
#include "DevProtoKey.h"
#include "LanguageInterface.h"
#include "LoginManageInterface.h"
#include "ProtocolInterface.h"

namespace {

FormMain *s_instance = nullptr;
int g_loginState = -1;   // -1 logged out, 1 logged in

UserInfo loggedOutUser()
{
    UserInfo user;
    user.auth = -1;
    return user;
}

// Plug-ins come from the program folder only, never from the library search path.
QString pluginPath(const QString &name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("lib%1.so").arg(name));
}

template<typename Interface>
Interface *loadInterface(QPluginLoader *loader, const QString &name, const char *okLine, const char *failLine)
{
    loader->setFileName(pluginPath(name));
    loader->load();
    QObject *root = loader->instance();
    if (!root) {
        qDebug() << failLine << loader->errorString();
        return nullptr;
    }
    qDebug() << okLine;
    return qobject_cast<Interface *>(root);
}

} // namespace

FormMain::FormMain(QWidget *parent)
    : QWidget(parent)
{
    s_instance = this;
    loadPlugins();

    if (m_language)
        m_language->setLanguage(QLocale().language() == QLocale::Russian ? 2 : 1);

    registerEvents();

    m_timer = new QTimer(this);

    m_user = loggedOutUser();
    m_protoDevList = {{2, 0, 0}, {2, 1, 0}, {2, 2, 0}, {2, 3, 0}};
    if (m_database)
        reloadProtocol(m_protoDevList, m_database, m_user.auth);

    initUI();
    m_voiceOn = 1;
}

FormMain::~FormMain()
{
    if (m_database)
        m_database->closeDataBase();
    qDebug() << "Formmain\\formmain" << 155 << "Application end" << QTime::currentTime().toString("hh:mm:ss:zzz");
    if (s_instance == this)
        s_instance = nullptr;
}

FormMain *FormMain::instance()
{
    return s_instance;
}

void FormMain::loadPlugins()
{
    m_pluginLoader = new QPluginLoader();
    m_loginManage = loadInterface<LoginManageInterface>(m_pluginLoader, QStringLiteral("loginmanage"),
                                                        "loginmanage plugin load ok", "loginmanage plugin load fail");
    m_language = loadInterface<LanguageInterface>(m_pluginLoader, QStringLiteral("wordbook"),
                                                  "language plugin load ok", "language plugin load fail");
    m_protocol = loadInterface<ProtocolInterface>(m_pluginLoader, QStringLiteral("protocol"),
                                                  "protoco plugin load ok", "protoco plugin load fail");
    m_database = loadInterface<DatabaseInterface>(m_pluginLoader, QStringLiteral("database"),
                                                  "database plugin load ok", "database plugin load fail");
}

void FormMain::reloadProtocol(QList<DevStruct> &devs, DatabaseInterface *db, int auth)
{
    QSet<DevProtoKey> keys;
    for (const DevStruct &dev : qAsConst(devs))
        keys.insert(DevProtoKey{dev.devType, dev.proto});

    m_pluginLoader->setFileName(pluginPath(QStringLiteral("protocol")));
    m_pluginLoader->load();
    QObject *root = m_pluginLoader->instance();
    qDebug() << m_pluginLoader->errorString();
    if (!root) {
        qDebug() << "protoco plugin load fail";
        return;
    }
    qDebug() << "protoco plugin load ok";
    m_protocol = qobject_cast<ProtocolInterface *>(root);

    QSqlDatabase handle;
    const QString path = QStringLiteral("%1/cfg/proto.db").arg(QCoreApplication::applicationDirPath());
    if (db->openDataBase(path, QStringLiteral("proto_sqlite"), handle) && m_protocol)
        m_protocol->loadProtocol(keys, &handle, auth);
}

void FormMain::registerEvents()
{
    for (int type : {eEventLogin, eEventScreenSaver, eEventLanguage, eEventDevConnect})
        QEvent::registerEventType(type);
}

void FormMain::startPollTimer()
{
    m_timer->start(1000);
}

void FormMain::stopPollTimer()
{
    if (m_timer->isActive())
        m_timer->stop();
}

void FormMain::postLoginEvents()
{
    const auto widgets = QApplication::allWidgets();
    for (QWidget *w : widgets)
        QCoreApplication::postEvent(w, new QEvent(QEvent::Type(eEventLogin)));
}

void FormMain::logout()
{
    FormMain *self = instance();
    if (!self)
        return;
    g_loginState = -1;
    self->m_user = loggedOutUser();
    if (self->m_database)
        self->reloadProtocol(self->m_protoDevList, self->m_database, 0);
    self->postLoginEvents();
}

void FormMain::loginsucceed(UserInfo usr)
{
    m_user = usr;
    g_loginState = 1;
    if (m_database)
        reloadProtocol(m_protoDevList, m_database, usr.auth);
    postLoginEvents();
}

void FormMain::sendVoiceCmd(int mute)
{
    Q_UNUSED(mute)
}

void FormMain::setMenuIndex(int index)
{
    Q_UNUSED(index)
}

void FormMain::updateWelcome()
{
}

void FormMain::initUI()
{
    setWindowFlags(Qt::FramelessWindowHint);
    setFixedSize(1200, 800);
    setStyleSheet(QStringLiteral("background-color:#0C1D3C;"));
}

bool FormMain::event(QEvent *e)
{
    if (e->type() == QEvent::Type(eEventLanguage)) {
        updateWelcome();
        return true;
    }
    return QWidget::event(e);
}

void FormMain::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    m_dragPos = e->globalPos() - pos();
    e->accept();
}

void FormMain::mouseMoveEvent(QMouseEvent *e)
{
    if (e->type() == QEvent::MouseMove && m_dragging && (e->buttons() & Qt::LeftButton)) {
        move(e->globalPos() - m_dragPos);
        e->accept();
    }
}

void FormMain::mouseReleaseEvent(QMouseEvent *e)
{
    Q_UNUSED(e)
    m_dragging = false;
}

void FormMain::showEvent(QShowEvent *e)
{
    const QRect reference = parentWidget() ? parentWidget()->rect()
                                           : QGuiApplication::primaryScreen()->geometry();
    move(pos() + reference.center() - frameGeometry().center());
    QWidget::showEvent(e);
}
