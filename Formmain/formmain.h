#ifndef FORMMAIN_H
#define FORMMAIN_H

#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>

#include "DevStruct.h"
#include "UserInfo.h"
#include "appcontext.h"
#include "datarecv.h"

class CommunicateInterface;
class DatabaseInterface;
class LanguageInterface;
class LoginManageInterface;
class PageSetStack;
class ProtocolInterface;
class QPluginLoader;
class QtTranslation;
class QStackedWidget;
class QTimer;
class wgtSerialPort;
class wgttitlebarext;

// The logo file of the title bar (kind 0).
QString getLogoPath(int kind);

// The only top-level window. It makes and publishes the application context; its members of
// that context are the context's own, so FormMain::instance() reaches the same objects.
class FormMain : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(FormMain)

public:
    explicit FormMain(QWidget *parent = nullptr);
    ~FormMain() override;

    static FormMain *instance();

    void startPollTimer();
    void stopPollTimer();
    static void logout();
    void postLoginEvents();
    void registerEvents();
    void sendVoiceCmd(int mute);
    void reloadProtocol(QList<DevStruct> &devs, DatabaseInterface *db, int auth);
    // Stops the device side when the connection bar is connected; also run by the destructor, so
    // the worker has stopped before main closes the record database.
    void stopDeviceSide();

    // Title-bar callbacks.
    static void onVoice(int state);
    static void onLanguage(int id);
    static void onLogin();
    static void onClose();
    static void onMinimize();

    AppContext m_context;
    wgttitlebarext *m_titleBarExt = nullptr;
    QTimer *&m_timer = m_context.pollTimer;
    int m_voiceOn = 0;
    QStackedWidget *m_stack = nullptr;
    wgtSerialPort *m_serialPort = nullptr;
    LoginManageInterface *&m_loginManage = m_context.loginManage;
    LanguageInterface *&m_language = m_context.language;
    CommunicateInterface *&m_communicate = m_context.communicate;
    ProtocolInterface *&m_protocol = m_context.protocol;
    DatabaseInterface *&m_database = m_context.database;
    QPluginLoader *m_pluginLoader = nullptr;
    DataRecv m_dataRecv;
    QList<DevStruct> m_protoDevList;
    UserInfo &m_user = m_context.user;
    QString &m_webVersion = m_context.webVersion;

    // The container of page set `set` (0 to 4) with its menu and every page, built on the first
    // call; null for another number.
    QWidget *pageSet(int set);

public slots:
    void setMenuIndex(int index);
    void loginsucceed(UserInfo usr);
    // Shows page set `set`, building first its menu and the page it shows; its other pages come
    // when their entry is first chosen. Another number leaves the stack as it is.
    void showPageSet(int set);

protected:
    bool event(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void loadPlugins();
    void initUI();
    PageSetStack *pageSetPages(int set);
    void buildPageSet(int set, QWidget *container);
    void installTitleBarCallbacks();
    void updateWelcome();
    QString welcomeText() const;

    QPoint m_dragPos;
    bool m_dragging = false;
    QtTranslation *m_qtTranslation = nullptr;
};

#endif // FORMMAIN_H
