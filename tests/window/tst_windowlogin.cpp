/*
 * Checks that a login and a logout reload the protocol plug-in exactly once and send one rights
 * event to every widget, and that a logo file beside the program replaces the built-in one. The
 * plug-in's record of its loads is read through a property of its root object, and the events are
 * counted by a filter on the application. The window starts without a database; the fake is put in
 * afterwards, so loads are recorded only from then on.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPluginLoader>
#include <QtTest>

#include "CustomEventType.h"
#include "DatabaseInterface.h"
#include "formmain.h"
#include "wgttitlebarext.h"

namespace {

// Opens every database; the protocol plug-in beside this test then gets its loadProtocol.
class FakeDatabase : public DatabaseInterface
{
public:
    // Checked after the window is gone: it must have closed the database once.
    int closes = 0;
    int interfaceVersion() const override { return 1; }
    bool isOpen() const override { return true; }
    bool openDataBase(QString, QString, QSqlDatabase &) override { return true; }
    bool setDataBase(QSqlDatabase &, int, int) override { return true; }
    QString lastError() const override { return QString(); }
    int getHisAlarm(LanguageInterface *, int, QVector<int>, QVector<int>, QDateTime, QDateTime, int, int,
                    QList<QStringList> &, int &) override
    {
        return 1;
    }
    bool getAllHisAlarm(QList<QStringList> &) override { return true; }
    void closeDataBase() override { ++closes; }
};

// Counts the rights events each widget receives.
class LoginEventCounter : public QObject
{
public:
    // The pointers serve as keys only; a widget that got no event reads as 0.
    QHash<QObject *, int> counts;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Type(eEventLogin))
            ++counts[watched];
        // Lets the event go on, so the widgets still act on it while being counted.
        return false;
    }
};

QString logoFile()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/cfg/logo.png");
}

} // namespace

// Runs beside a protocol plug-in that records its loads (and no other plug-in).
class TstWindowLogin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void loginReloadsOnceWithItsLevel();
    void logoutReloadsWithLevelZero();
    void logoFromTheProgramFolder();

private:
    QVariantList calls() const;
    void countEventsOf(const std::function<void()> &action);

    FormMain *m_main = nullptr;
    FakeDatabase m_database;
    QObject *m_protocolRoot = nullptr;
};

void TstWindowLogin::initTestCase()
{
    // A logo left by an earlier run would hide the built-in one.
    QFile::remove(logoFile());
    QCOMPARE(getLogoPath(0), QStringLiteral(":/image/logo2.png"));
    QCOMPARE(getLogoPath(1), QString());

    m_main = new FormMain;
    QVERIFY(m_main->m_protocol);
    QVERIFY(!m_main->m_database);
    // Qt shares one root object per plug-in file, so this loader reaches the instance the window
    // uses. The plug-in stays loaded when the loader goes out of scope.
    QPluginLoader loader(QCoreApplication::applicationDirPath() + QStringLiteral("/libprotocol.so"));
    m_protocolRoot = loader.instance();
    QVERIFY(m_protocolRoot);
    QVERIFY(calls().isEmpty());   // without a database plug-in nothing was loaded at start
    m_main->m_database = &m_database;
}

void TstWindowLogin::cleanupTestCase()
{
    delete m_main;
    // The fake is a member of the test, so it outlives the window that uses it.
    QCOMPARE(m_database.closes, 1);
    QFile::remove(logoFile());
}

QVariantList TstWindowLogin::calls() const
{
    return m_protocolRoot->property("calls").toList();
}

void TstWindowLogin::countEventsOf(const std::function<void()> &action)
{
    LoginEventCounter counter;
    qApp->installEventFilter(&counter);
    action();
    // Runs with the filter still in place, so that queued events are counted as well.
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&counter);

    const auto widgets = QApplication::allWidgets();
    // Keeps the loop below from passing on next to no widgets. Each widget must have exactly one
    // event, neither missed nor doubled.
    QVERIFY(widgets.size() > 50);
    for (QWidget *w : widgets)
        QCOMPARE(counter.counts.value(w), 1);
}

void TstWindowLogin::loginReloadsOnceWithItsLevel()
{
    const int before = calls().size();
    UserInfo user;
    user.usr = QStringLiteral("service");
    user.auth = 2;
    countEventsOf([&] { m_main->loginsucceed(user); });

    const QVariantList after = calls();
    QCOMPARE(after.size(), before + 1);
    const QVariantMap call = after.last().toMap();
    QCOMPARE(call.value("auth").toInt(), 2);
    // One load call must bring all four keys of level 2.
    QCOMPARE(call.value("keys").toStringList(), QStringList({"2.0", "2.1", "2.2", "2.3"}));
    QCOMPARE(m_main->m_user.auth, 2);
}

void TstWindowLogin::logoutReloadsWithLevelZero()
{
    const int before = calls().size();
    countEventsOf([] { FormMain::logout(); });

    const QVariantList after = calls();
    QCOMPARE(after.size(), before + 1);
    // The plug-in is loaded with level 0, while the window's own mark for nobody logged in is -1.
    QCOMPARE(after.last().toMap().value("auth").toInt(), 0);
    QCOMPARE(m_main->m_user.auth, -1);
    QCOMPARE(m_main->m_user.usr, QString());
}

void TstWindowLogin::logoFromTheProgramFolder()
{
    QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/cfg"));
    QImage red(254, 70, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(logoFile()));
    QCOMPARE(getLogoPath(0), logoFile());

    // The path is static and has to be set before the bar is made.
    wgttitlebarext::setLogoPath(getLogoPath(0));
    wgttitlebarext bar;
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    const QPixmap shown = bar.findChild<QLabel *>(QStringLiteral("lblLogo"))->pixmap(Qt::ReturnByValue);
    QVERIFY(!shown.isNull());
    // The middle pixel stays clear of any blending at the edges.
    QCOMPARE(shown.toImage().pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::red));
}

QTEST_MAIN(TstWindowLogin)
#include "tst_windowlogin.moc"
