/*
 * Builds the main window and ties the plug-ins, the current user and the page sets together. The
 * constructor publishes the context, loads the plug-ins, settles the language and the logged-out
 * user, and only then builds the widgets that read them. Title-bar actions arrive through static
 * callbacks, which find the window through instance(). A login or logout updates the user, the
 * welcome text and the protocol, then posts an event to the widgets. Page sets start as empty
 * containers and are filled when first requested.
 */
#include "formmain.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLocale>
#include <QMouseEvent>
#include <QPluginLoader>
#include <QScreen>
#include <QShowEvent>
#include <QSqlDatabase>
#include <QStackedWidget>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include "CommunicateInterface.h"
#include "CustomEventType.h"
#include "DatabaseInterface.h"
#include "DataFolders.h"
#include "DevProtoKey.h"
#include "GroupStruct.h"
#include "LanguageInterface.h"
#include "LoginManageInterface.h"
#include "ProtocolInterface.h"
#include "commandwrite.h"
#include "communicate.h"
#include "configini.h"
#include "corelanguage.h"
#include "eventtable.h"
#include "loginui.h"
#include "pagesets.h"
#include "pagesetstack.h"
#include "qttranslation.h"
#include "shelllog.h"
#include "wgtbgscreen.h"
#include "wgtleftmenubar.h"
#include "wgtmsgbox_h.h"
#include "wgtserialport.h"
#include "wgttitlebarext.h"
#include "words.h"

namespace {

FormMain *s_instance = nullptr;
// Kept beside m_user.auth; loginsucceed and logout change both, and a new way in or out must do
// the same, or the title bar and the rights check disagree.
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

// One loader serves several plug-ins in turn: pointing it at the next file does not unload the
// previous one, so pointers already obtained stay usable. The result is also null when the root
// object does not implement Interface, so callers test it before use.
template<typename Interface>
Interface *loadInterface(QPluginLoader *loader, const QString &name, const char *okLine, const char *failLine)
{
    loader->setFileName(pluginPath(name));
    loader->load();
    QObject *root = loader->instance();
    if (!root) {
        qCWarning(lcShell) << failLine << loader->errorString();
        return nullptr;
    }
    qCInfo(lcShell) << okLine;
    return qobject_cast<Interface *>(root);
}

} // namespace

QString getLogoPath(int kind)
{
    // Only kind 0 has a logo. For it, a file on disk takes precedence over the picture built into
    // the resources.
    if (kind != 0)
        return QString();
    const QString file = DataFolders::inProgramDir(DataFolders::logoFile());
    const QString path = QFileInfo::exists(file) ? file : QStringLiteral(":/image/logo2.png");
    qCDebug(lcShell) << 45 << path;
    return path;
}

FormMain::FormMain(QWidget *parent)
    : QWidget(parent)
{
    // Set before the rest of the constructor, so code called from there can already use
    // instance(). The window is still incomplete then: m_titleBarExt and m_serialPort stay null
    // until initUI.
    s_instance = this;
    m_context.messageParent = this;
    m_context.logout = &FormMain::logout;
    m_context.publish();
    qRegisterMetaType<DevStruct>("DevStruct");
    qRegisterMetaType<UserInfo>("UserInfo");
    qRegisterMetaType<GroupStruct>("GroupStruct");

    // Must come before the language and database steps below, which use the pointers it fills. The
    // context is already published, and the members are references into it, so its readers see the
    // plug-ins as they load.
    loadPlugins();
    setCoreLanguage(m_language);

    // The language at start is recorded without its event, so the first choice of another
    // language (Chinese included) posts one.
    const int startLanguage = QLocale().language() == QLocale::Russian ? 2 : 1;
    if (m_language)
        m_language->setLanguage(startLanguage);
    initLanguageId(startLanguage);
    m_qtTranslation = new QtTranslation(this);
    m_qtTranslation->apply(startLanguage);

    registerEvents();
    initEventTable();

    m_timer = new QTimer(this);

    // The user must be logged out before the protocol load below, which passes this level on, and
    // before initUI builds the first page.
    m_user = loggedOutUser();
    m_protoDevList = {{2, 0, 0}, {2, 1, 0}, {2, 2, 0}, {2, 3, 0}};
    if (m_database)
        reloadProtocol(m_protoDevList, m_database, m_user.auth);

    initUI();
    // Matches the sound-on icon that installTitleBarCallbacks sets; that call follows initUI
    // because it needs the title bar.
    m_voiceOn = 1;
    installTitleBarCallbacks();
}

FormMain::~FormMain()
{
    // Leaving while connected: the worker stops before the databases it uses close.
    stopDeviceSide();
    if (m_database)
        m_database->closeDataBase();
    qCInfo(lcShell) << "Formmain\\formmain" << 155 << "Application end" << QTime::currentTime().toString("hh:mm:ss:zzz");
    // A window created later would have replaced the pointer, so only its current owner clears it.
    if (s_instance == this)
        s_instance = nullptr;
}

FormMain *FormMain::instance()
{
    return s_instance;
}

void FormMain::loadPlugins()
{
    m_pluginLoader = new QPluginLoader(this);
    m_loginManage = loadInterface<LoginManageInterface>(m_pluginLoader, QStringLiteral("loginmanage"),
                                                        "loginmanage plugin load ok", "loginmanage plugin load fail");
    m_language = loadInterface<LanguageInterface>(m_pluginLoader, QStringLiteral("wordbook"),
                                                  "language plugin load ok", "language plugin load fail");
    // The request path is compiled in rather than loaded. As a child of the window it is deleted
    // by Qt after the destructor body, so it still exists while stopDeviceSide runs.
    m_communicate = new Communicate(this);
    m_protocol = loadInterface<ProtocolInterface>(m_pluginLoader, QStringLiteral("protocol"),
                                                  "protoco plugin load ok", "protoco plugin load fail");
    m_database = loadInterface<DatabaseInterface>(m_pluginLoader, QStringLiteral("database"),
                                                  "database plugin load ok", "database plugin load fail");
}

// Loads the protocol again for a rights level, at start and after each login or logout. db must
// not be null; the callers check it.
void FormMain::reloadProtocol(QList<DevStruct> &devs, DatabaseInterface *db, int auth)
{
    // A set, so devices with the same type and protocol ask for that protocol once.
    QSet<DevProtoKey> keys;
    for (const DevStruct &dev : qAsConst(devs))
        keys.insert(DevProtoKey{dev.devType, dev.proto});

    // The shared loader may still point at another plug-in, such as the database one after
    // loadPlugins, so it is set back first. If loading fails, the previous m_protocol stays in
    // place.
    m_pluginLoader->setFileName(pluginPath(QStringLiteral("protocol")));
    m_pluginLoader->load();
    QObject *root = m_pluginLoader->instance();
    qCDebug(lcShell) << m_pluginLoader->errorString();
    if (!root) {
        qCWarning(lcShell) << "protoco plugin load fail";
        return;
    }
    qCInfo(lcShell) << "protoco plugin load ok";
    m_protocol = qobject_cast<ProtocolInterface *>(root);

    // The handle is local, so loadProtocol may use the pointer only during the call.
    QSqlDatabase handle;
    const QString path = DataFolders::inProgramDir(DataFolders::protoDb());
    if (db->openDataBase(path, QStringLiteral("proto_sqlite"), handle) && m_protocol)
        m_protocol->loadProtocol(keys, &handle, auth);
}

void FormMain::registerEvents()
{
    // Reserves these numbers, so that a later request to Qt for a free event type cannot be given
    // one of them.
    for (int type : {eEventLogin, eEventScreenSaver, eEventLanguage, eEventDevConnect})
        QEvent::registerEventType(type);
}

void FormMain::startPollTimer()
{
    m_context.startPollTimer();
}

void FormMain::stopPollTimer()
{
    m_context.stopPollTimer();
}

void FormMain::stopDeviceSide()
{
    // The bar is null until initUI has made it.
    if (m_serialPort)
        m_serialPort->shutdown();
}

void FormMain::postLoginEvents()
{
    const auto widgets = QApplication::allWidgets();
    // Qt takes ownership of a posted event and deletes it after delivery, so each widget needs its
    // own. Delivery waits for the event loop, by which time the caller has finished its changes.
    for (QWidget *w : widgets)
        QCoreApplication::postEvent(w, new QEvent(QEvent::Type(eEventLogin)));
}

// Static, so the context can hold it as a plain function pointer. The user and protocol change
// before the events go out, so widgets that react to them find the logged-out state.
void FormMain::logout()
{
    FormMain *self = instance();
    if (!self)
        return;
    g_loginState = -1;
    self->m_titleBarExt->setWelcomeText(QString());
    self->m_user = loggedOutUser();
    if (self->m_database)
        self->reloadProtocol(self->m_protoDevList, self->m_database, 0);
    self->postLoginEvents();
}

void FormMain::loginsucceed(UserInfo usr)
{
    m_user = usr;
    g_loginState = 1;
    m_titleBarExt->setWelcomeText(welcomeText());
    if (m_database)
        reloadProtocol(m_protoDevList, m_database, usr.auth);
    postLoginEvents();
}

QString FormMain::welcomeText() const
{
    // Nick "op" and the word "Welcome" give "op, Welcome" followed by a full-width exclamation
    // mark. The three values are filled in one pass, so a "%2" inside a nick stays plain text.
    return QStringLiteral("%1, %2%3").arg(m_user.nick, word(QStringLiteral("strWelCome")), QChar(0xFF01));
}

void FormMain::updateWelcome()
{
    if (g_loginState == -1)
        m_titleBarExt->setWelcomeText(QString());
    else if (g_loginState == 1)
        m_titleBarExt->setWelcomeText(welcomeText());
}

// 1 mutes and 0 turns the sound on. The receiver is a member, so it outlives this call, and the
// result of the send is not checked.
void FormMain::sendVoiceCmd(int mute)
{
    CommandWrite::send(QStringLiteral("20011"), QString::number(mute), &m_dataRecv);
}

void FormMain::onVoice(int state)
{
    FormMain *self = instance();
    if (!self)
        return;
    // A negative state toggles, 0 means sound on and a positive state means muted. With m_voiceOn
    // at 1, a state of -1 gives sound off, the escVoice icon and a mute command of 1.
    const bool soundOn = state < 0 ? self->m_voiceOn != 1 : state == 0;
    self->m_voiceOn = soundOn ? 1 : 0;
    self->m_titleBarExt->setVoiceIcon(soundOn ? QStringLiteral(":/image/voice") : QStringLiteral(":/image/escVoice"));
    // Only the mute button commands the device; a reported state is just shown.
    if (state < 0)
        self->sendVoiceCmd(soundOn ? 0 : 1);
}

void FormMain::onLanguage(int id)
{
    FormMain *self = instance();
    if (!self || !self->m_language)
        return;
    // The word source switches before the id is recorded, so code reacting to the new id already
    // finds the new words.
    self->m_language->setLanguage(id);
    setLanguageId(id);
}

void FormMain::onLogin()
{
    FormMain *self = instance();
    if (!self)
        return;
    if (g_loginState == -1) {
        LoginUI dialog(self);
        // The dialog closes through reject() even after a successful login, so the result of
        // exec() says nothing; success arrives only through this signal, while the dialog is still
        // open.
        connect(&dialog, &LoginUI::sendLoginSuccess, self, &FormMain::loginsucceed, Qt::UniqueConnection);
        dialog.exec();
    } else if (g_loginState == 1) {
        WgtMsgBox_H box(word(QStringLiteral("strQuitLogout")), eMsgConfirm, self);
        if (box.exec() != 0)
            logout();
    }
}

void FormMain::onClose()
{
    if (FormMain *self = instance())
        self->close();
}

void FormMain::onMinimize()
{
    if (FormMain *self = instance())
        self->showMinimized();
}

void FormMain::setMenuIndex(int index)
{
    Q_UNUSED(index)
}

void FormMain::initUI()
{
    setGeometry(0, 0, 1200, 800);
    // Equal minimum and maximum sizes fix the window at 1200 x 800, which the fixed child sizes
    // below rely on.
    setMinimumSize(1200, 800);
    setMaximumSize(1200, 800);
    setAttribute(Qt::WA_QuitOnClose);
    setWindowIcon(QIcon(QStringLiteral(":/image/pc_logo.png")));
    // Without a frame the system offers no title bar to drag, so the mouse handlers below move the
    // window.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);

    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->setObjectName(QStringLiteral("mainLayoutayout"));
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(0, 0, 0, 0);

    auto *backdrop = new WgtBgScreen(this);
    backdrop->setObjectName(QStringLiteral("wgtMain"));
    backdrop->setFixedSize(1200, 800);
    auto *rows = new QVBoxLayout(backdrop);
    rows->setObjectName(QStringLiteral("verticalLayout_2"));
    rows->setSpacing(0);
    rows->setContentsMargins(0, 0, 0, 0);

    m_titleBarExt = new wgttitlebarext(backdrop);
    m_titleBarExt->setObjectName(QStringLiteral("title"));
    m_titleBarExt->setFixedSize(1200, 70);
    rows->addWidget(m_titleBarExt);

    m_stack = new QStackedWidget(backdrop);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    m_stack->setFixedHeight(650);
    rows->addWidget(m_stack);

    m_serialPort = new wgtSerialPort(backdrop);
    m_serialPort->setFixedSize(1200, 100);
    rows->addWidget(m_serialPort);

    // The connection bar chooses the visible page set by its number.
    connect(m_serialPort, &wgtSerialPort::sigCurProtoChange, this, &FormMain::showPageSet);
    mainLayout->addWidget(backdrop);

    // Every set has its place in the stack from the start; its menu and first page are built when
    // it is first shown, so the first paint waits for one page only.
    for (int set = 0; set < PageSets::kCount; ++set)
        m_stack->addWidget(new QWidget);
    // Needs the placeholders above: they are added in order, so a stack index equals its set
    // number.
    showPageSet(2);
}

QWidget *FormMain::pageSet(int set)
{
    PageSetStack *pages = pageSetPages(set);
    if (!pages)
        return nullptr;
    // Unlike showPageSet, this builds every page of the set and leaves the visible set unchanged.
    pages->buildAll();
    return m_stack->widget(set);
}

void FormMain::showPageSet(int set)
{
    // The condition also does the work: pageSetPages builds the set if needed, so its content is
    // ready before the stack switches to it.
    if (pageSetPages(set))
        m_stack->setCurrentIndex(set);
}

// The page stack of set `set`, its container built on the first call; null for another number.
PageSetStack *FormMain::pageSetPages(int set)
{
    if (set < 0 || set >= PageSets::kCount)
        return nullptr;
    QWidget *container = m_stack->widget(set);
    // A layout marks a container as built. buildPageSet installs one, so later calls reuse the
    // same menu and pages.
    if (!container->layout())
        buildPageSet(set, container);
    // Only direct children are searched, so a stack nested deeper in a page cannot be taken for
    // this one.
    return container->findChild<PageSetStack *>(QString(), Qt::FindDirectChildrenOnly);
}

// Built into a container the stack keeps hidden: its widgets come up with the container, as
// those of a set built at start do, and read the language, the user and the link as they are now.
// Choosing menu entry 0 builds the first page; the others wait for their entry.
void FormMain::buildPageSet(int set, QWidget *container)
{
    QWidget *backdrop = m_stack->parentWidget();
    auto *layout = new QHBoxLayout;
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *menu = new wgtLeftMenuBar(set, backdrop);
    menu->setObjectName(QStringLiteral("m_titleBar"));
    menu->setFixedSize(135, 650);
    layout->addWidget(menu);

    auto *pages = new PageSetStack(set, backdrop);
    pages->setObjectName(QStringLiteral("stackedWidget"));
    pages->setFixedHeight(650);
    layout->addWidget(pages);

    // Moves the menu and the pages from the backdrop to the container, which then owns them; the
    // direct-child search in pageSetPages depends on it.
    container->setLayout(layout);
    connect(menu, &wgtLeftMenuBar::sigCurPageChange, pages, &PageSetStack::showPage);
    connect(menu, &wgtLeftMenuBar::sigMenuIndex, this, &FormMain::setMenuIndex);

    // Must follow the connections above, or the page stack would miss the choice and no first page
    // would be built.
    menu->setCurrentIndex(0);
}

// The callbacks belong to the title-bar class, not to one object, so they are static functions
// that look up the window when called.
void FormMain::installTitleBarCallbacks()
{
    wgttitlebarext::setVoiceCallback(&FormMain::onVoice);
    m_titleBarExt->setVoiceIcon(QStringLiteral(":/image/voice"));
    wgttitlebarext::setLoginCallback(&FormMain::onLogin);
    wgttitlebarext::setLogoPath(getLogoPath(0));
    wgttitlebarext::setLanguageCallback(&FormMain::onLanguage);
    wgttitlebarext::setCloseCallback(&FormMain::onClose);
    wgttitlebarext::setMinCallback(&FormMain::onMinimize);
}

bool FormMain::event(QEvent *e)
{
    if (e->type() == QEvent::Type(eEventLanguage)) {
        // Every way of choosing a language ends in this event, the language page's included.
        m_qtTranslation->apply(currentLanguageId());
        // The welcome text was composed in the old language and does not change by itself, so it
        // is composed again.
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
    // The offset of the pointer from the window's corner. Pressed at (500, 300) with the window at
    // (100, 50), it is (400, 250); moving the pointer to (520, 310) puts the window at (120, 60).
    m_dragPos = e->globalPos() - pos();
    e->accept();
}

void FormMain::mouseMoveEvent(QMouseEvent *e)
{
    // The held buttons are tested as well as the flag, so a release that never reached this window
    // does not leave it following the pointer.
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
    // Shifts the window by the distance between the two centres: on a 1920 x 1080 screen, a window
    // at (0, 0) moves by (959, 539) minus (599, 399), to (360, 140). This happens on every show
    // event, so a window that was dragged, hidden and shown again returns to the centre.
    move(pos() + reference.center() - frameGeometry().center());
    QWidget::showEvent(e);
}
