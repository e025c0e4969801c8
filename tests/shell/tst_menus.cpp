/*
 * Checks that the side menu shows and opens just what the user's rights allow, that the tab bar
 * reports the tab chosen, and that both repaint in a new language. Rights live in the shared
 * context, and a login event makes the menu read them again, so the level is changed first and the
 * event posted after it. The file-local helpers read the outcome from the child buttons, while
 * signal spies and the beep counter record what an action caused.
 */
#include <QImage>
#include <QSignalSpy>
#include <QtTest>

#include "Buzzer.h"
#include "CustomEventType.h"
#include "fakelanguage.h"
#include "testcontext.h"
#include "wgtbottombtn.h"
#include "wgtleftmenubar.h"
#include "wgtmenubar.h"
#include "wgtmenuitem.h"

namespace {

// Entries come in the order of the child list; the tests rely on position matching page number.
QList<wgtBottomBtn *> entries(const QWidget &menu)
{
    return menu.findChildren<wgtBottomBtn *>();
}

// Uses isHidden() and not isVisible(): the menus counted here are not shown themselves, so
// isVisible() would be false for each entry.
int shownEntries(const QWidget &menu)
{
    int shown = 0;
    for (const wgtBottomBtn *button : entries(menu))
        shown += button->isHidden() ? 0 : 1;
    return shown;
}

int checkedEntry(const QWidget &menu)
{
    for (const wgtBottomBtn *button : entries(menu)) {
        if (button->isChecked())
            return button->property("btnID").toInt();
    }
    return -1;
}

// The level is stored before the event, which carries no user itself. postEvent() takes ownership
// of the event, and processEvents() delivers it, so the menu has reacted when this returns.
void postLogin(QWidget &menu, int auth)
{
    AppContext::current()->user.auth = auth;
    QCoreApplication::postEvent(&menu, new QEvent(QEvent::Type(eEventLogin)));
    QCoreApplication::processEvents();
}

// One buzzer is shared by all tests and its count runs on, so callers compare differences.
int beeps()
{
    return Buzzer::instance()->beepCount();
}

} // namespace

class TstMenus : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void entriesFollowRights_data();
    void entriesFollowRights();
    void logoutReturnsToOverviewQuietly();
    void operationRefusedAtTheMomentOfTheTap();
    void repeatedTapReemits();
    void tabBarChoosesAndIgnoresUnknownIds();
    void languageChangeRepaintsWords();

private:
    FakeLanguage m_language;
    TestContext m_context{nullptr, &m_language};
};

void TstMenus::init()
{
    m_context.context.user.auth = 3;
    m_language.prefix = QStringLiteral("en:");
}

void TstMenus::entriesFollowRights_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("withRights");
    QTest::addColumn<int>("loggedOut");
    QTest::addColumn<QString>("operationKey");

    // Logged out, a known set loses one entry, the one for operation: here 7 become 6. Level 0 is
    // enough to bring it back.
    QTest::newRow("set 0") << 0 << 7 << 7 << 6 << "strControl";
    QTest::newRow("set 1") << 1 << 5 << 5 << 4 << "strControl";
    QTest::newRow("set 4") << 4 << 5 << 5 << 4 << "strControl";
    QTest::newRow("unknown set") << 5 << 0 << 0 << 0 << "";
    QTest::newRow("negative set") << -1 << 0 << 0 << 0 << "";
}

void TstMenus::entriesFollowRights()
{
    QFETCH(int, set);
    QFETCH(int, entries);
    QFETCH(int, withRights);
    QFETCH(int, loggedOut);
    QFETCH(QString, operationKey);

    wgtLeftMenuBar menu(set);
    QCOMPARE(::entries(menu).size(), entries);
    QCOMPARE(shownEntries(menu), withRights);
    // The operation entry is at 5 in the seven-entry set and at 4 in the five-entry ones. The ::
    // is needed because the fetched int hides the helper.
    if (!operationKey.isEmpty())
        QCOMPARE(::entries(menu).at(entries == 7 ? 5 : 4)->textKey(), operationKey);

    postLogin(menu, -1);
    QCOMPARE(shownEntries(menu), loggedOut);
    postLogin(menu, 0);
    QCOMPARE(shownEntries(menu), withRights);

    // Built while logged out: the operation entry is missing from the start.
    m_context.context.user.auth = -1;
    wgtLeftMenuBar loggedOutMenu(set);
    QCOMPARE(shownEntries(loggedOutMenu), loggedOut);
}

void TstMenus::logoutReturnsToOverviewQuietly()
{
    wgtLeftMenuBar menu(2);
    QSignalSpy pages(&menu, &wgtLeftMenuBar::sigCurPageChange);
    const int before = beeps();
    menu.setCurrentIndex(4);   // the operation page
    QCOMPARE(beeps(), before + 1);
    QCOMPARE(pages.count(), 1);
    QCOMPARE(pages.last().at(0).toInt(), 4);
    QCOMPARE(checkedEntry(menu), 4);

    // The logout moves the user off the operation page: the signal comes with page 0, but without
    // a beep.
    postLogin(menu, -1);
    QCOMPARE(beeps(), before + 1);
    QCOMPARE(pages.count(), 2);
    QCOMPARE(pages.last().at(0).toInt(), 0);
    QCOMPARE(checkedEntry(menu), 0);
    QCOMPARE(shownEntries(menu), 4);

    // Every further logout event shows the overview page again, wherever the user went.
    menu.setCurrentIndex(2);
    postLogin(menu, -1);
    QCOMPARE(pages.last().at(0).toInt(), 0);
    QCOMPARE(checkedEntry(menu), 0);

    // A login keeps the page shown.
    menu.setCurrentIndex(3);
    // Counted after the move to page 3, so a later difference can only come from the login.
    const int count = pages.count();
    postLogin(menu, 2);
    QCOMPARE(pages.count(), count);
    QCOMPARE(checkedEntry(menu), 3);
}

void TstMenus::operationRefusedAtTheMomentOfTheTap()
{
    wgtLeftMenuBar menu(0);
    QSignalSpy pages(&menu, &wgtLeftMenuBar::sigCurPageChange);
    // Rights lost with no login event yet: the entry is still shown but must not open the page.
    m_context.context.user.auth = -1;
    QVERIFY(!entries(menu).at(5)->isHidden());
    // The level is read again at the tap. Page 5 must not be emitted; the menu ends on page 0 and
    // hides the stale entry.
    menu.setCurrentIndex(5);
    for (const QList<QVariant> &emitted : qAsConst(pages))
        QVERIFY(emitted.at(0).toInt() != 5);
    QCOMPARE(checkedEntry(menu), 0);
    QVERIFY(entries(menu).at(5)->isHidden());
}

// A second tap on the checked entry beeps and signals page 1 again, and leaves it checked rather
// than toggling it off.
void TstMenus::repeatedTapReemits()
{
    wgtLeftMenuBar menu(1);
    QSignalSpy pages(&menu, &wgtLeftMenuBar::sigCurPageChange);
    wgtBottomBtn *data = entries(menu).at(1);
    const int before = beeps();
    QTest::mouseClick(data, Qt::LeftButton);
    QTest::mouseClick(data, Qt::LeftButton);
    QCOMPARE(beeps(), before + 2);
    QCOMPARE(pages.count(), 2);
    QCOMPARE(pages.at(0).at(0).toInt(), 1);
    QCOMPARE(pages.at(1).at(0).toInt(), 1);
    QVERIFY(data->isChecked());
    QCOMPARE(checkedEntry(menu), 1);
}

void TstMenus::tabBarChoosesAndIgnoresUnknownIds()
{
    WgtMenuBar bar;
    bar.setDirection(0);
    for (const char *key : {"strIn", "strOut", "strLoad"})
        bar.addItem(QString::fromLatin1(key));
    bar.setCurrentItem(0);
    bar.setAlignment(Qt::AlignLeft);
    const QList<WgtMenuItem *> tabs = bar.findChildren<WgtMenuItem *>();
    QCOMPARE(tabs.size(), 3);
    for (int i = 0; i < tabs.size(); ++i)
        QCOMPARE(tabs.at(i)->index(), i);
    QVERIFY(tabs.at(0)->isChecked());

    QSignalSpy chosen(&bar, &WgtMenuBar::clicked);
    // Had the base class seen the press, it would emit its own clicked() on release.
    QSignalSpy itemClicks(tabs.at(2), &QAbstractButton::clicked);
    const int before = beeps();
    QTest::mousePress(tabs.at(2), Qt::LeftButton);
    QTest::mouseRelease(tabs.at(2), Qt::LeftButton);
    QCOMPARE(beeps(), before + 1);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.last().at(0).toInt(), 2);
    QVERIFY(tabs.at(2)->isChecked());
    QVERIFY(!tabs.at(0)->isChecked());
    QCOMPARE(itemClicks.count(), 0);   // the press is not passed to the button base

    // Three tabs have ids 0 to 2, so 3 is one past the end. None of these may signal or move the
    // selection.
    for (int id : {3, -1, 100})
        bar.setCurrentItem(id);
    QCOMPARE(chosen.count(), 1);
    QVERIFY(tabs.at(2)->isChecked());
}

void TstMenus::languageChangeRepaintsWords()
{
    QWidget window;
    window.resize(400, 400);
    auto *tabs = new WgtMenuBar(&window);
    tabs->setDirection(0);
    tabs->addItem(QStringLiteral("strIn"));
    tabs->setGeometry(0, 0, 300, 50);
    auto *menu = new wgtLeftMenuBar(3, &window);
    menu->setGeometry(0, 60, 150, 340);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    WgtMenuItem *tab = tabs->findChild<WgtMenuItem *>();
    wgtBottomBtn *entry = entries(*menu).at(0);
    const QImage tabBefore = tab->grab().toImage();
    const QImage entryBefore = entry->grab().toImage();

    // Counts the paints of both widgets together; returning false lets the events go on to them.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            paints += e->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } counter;
    tab->installEventFilter(&counter);
    entry->installEventFilter(&counter);
    // Paints still pending from showing the window are handled first and then dropped from the
    // count.
    QCoreApplication::processEvents();
    counter.paints = 0;

    m_language.prefix = QStringLiteral("ru-longer:");
    for (QWidget *w : {static_cast<QWidget *>(tab), static_cast<QWidget *>(entry)}) {
        QEvent languageEvent{QEvent::Type(eEventLanguage)};
        QVERIFY(QCoreApplication::sendEvent(w, &languageEvent));   // consumed
    }
    // Two stands for one repaint of each widget. The check comes before the grabs, which render
    // the widgets themselves and would add to the count.
    QTRY_VERIFY(counter.paints >= 2);
    QVERIFY(tab->grab().toImage() != tabBefore);
    QVERIFY(entry->grab().toImage() != entryBefore);

    // Without a language plug-in the menus paint empty words and do not fail.
    m_context.context.language = nullptr;
    wgtLeftMenuBar wordless(0);
    (void)entries(wordless).at(0)->grab();
    // init() does not restore this pointer, so it is put back here.
    m_context.context.language = &m_language;
}

QTEST_MAIN(TstMenus)
#include "tst_menus.moc"
