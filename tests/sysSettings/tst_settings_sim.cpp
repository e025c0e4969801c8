/*
 * Runs the settings pages inside the real main window, connected to a simulated device, and checks
 * them from the login down to the value the device holds. One panel and one connection last for
 * the whole run, and each test begins logged out. A test logs in, opens the settings of a set,
 * presses a group button and then works on the page that appears. Results are compared on both
 * sides, in the widgets and by asking the simulator. The port test comes last because it swaps the
 * connected model.
 */
#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

#include <functional>

#include "LanguageInterface.h"
#include "LoginManageInterface.h"
#include "barfixture.h"
#include "boxanswer.h"
#include "datatabwidget.h"
#include "formmain.h"
#include "gridwidget.h"
#include "itemwidget.h"
#include "p_keyboard.h"
#include "pagegroup.h"
#include "pagesystemsettings.h"
#include "simpanel.h"
#include "textfit.h"
#include "wgtleftmenubar.h"
#include "wgtpagecontrol.h"
#include "wgtmsgbox_h.h"

using namespace BarFixture;

namespace {

// Holds bare pointers, so the strings behind an account have to outlive it.
struct Account {
    const char *usr;
    const char *pwd;
};
const Account kUser{"user", "User-5028"};
const Account kFactory{"FE", "Factory-6193"};
const Account kEngineer{"feserve", "Serve-2847"};

// Group name words of the sample configuration.
constexpr int kSystemGroup = 4355;
constexpr int kBatteryGroup = 4357;
constexpr int kPortGroup = 404;
constexpr int kPasswordGroup = 28;

} // namespace

// The settings pages in the program as it runs: real plug-ins and configuration, the device
// side against the simulated UPS (model 2, then model 0 for the port page).
class TstSettingsSim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void groupsFollowTheLogin_data();
    void groupsFollowTheLogin();
    void parameterWrittenAndReadBack_data();
    void parameterWrittenAndReadBack();
    void logoutLeavesNothingToEdit();
    void wordsFit();
    void screenshots();
    void portPageOfModel0();

private:
    // Checks the account with the login plug-in and hands the record to the main window, without
    // going through a login dialog. A failed check ends only this helper, although the test is
    // then marked as failed.
    void logIn(const Account &account);
    PageSystemSettings *openSettings(int set);
    PageGroup *menu(int set) { return openSettings(set)->pageGroup(); }
    // Presses the group button of name word f1, turning the pages of groups to it.
    void choose(PageGroup *menu, int f1);
    // Finds the table inside the menu's stack whether or not it is the page on show.
    DataTabWidget *table(PageGroup *menu) { return menu->stack()->findChild<DataTabWidget *>(); }
    // The grid row of parameter vId on the table's shown page.
    ItemWidget *rowOf(DataTabWidget *table, int vId);
    QString shownValue(DataTabWidget *table, int vId);
    QStringList press(QAbstractButton *button) { return m_panel.press(button); }
    QString word(const char *key) const { return m_main->m_language->getWord(QString::fromLatin1(key)); }

    SimPanel m_panel;
    FormMain *m_main = nullptr;
};

// The window exists only after the panel has opened, so m_main is taken between opening and
// connecting.
void TstSettingsSim::initTestCase()
{
    WgtMsgBox_H::setSelfCloseInterval(5000);
    QVERIFY(m_panel.open());
    m_main = m_panel.window();
    QVERIFY(m_panel.connect(2));
}

void TstSettingsSim::cleanupTestCase()
{
    m_panel.close();
}

// Qt calls this before each test. The events are processed so that whatever the logout posted is
// done before the test logs in.
void TstSettingsSim::init()
{
    FormMain::logout();
    QCoreApplication::processEvents();
}

void TstSettingsSim::logIn(const Account &account)
{
    UserInfo record;
    QVERIFY(m_main->m_loginManage->checkUser(QString::fromLatin1(account.usr), QString::fromLatin1(account.pwd), record));
    m_main->loginsucceed(record);
    QCoreApplication::processEvents();
}

// Shows the set, selects the settings entry in its left menu and returns the page whose index
// matches. A page that is found but not visible gives a warning only, and the result is null if no
// page has that index.
PageSystemSettings *TstSettingsSim::openSettings(int set)
{
    m_main->showPageSet(set);
    QWidget *container = m_main->pageSet(set);
    // The settings entry sits one place further down in set 0 than in the other sets.
    container->findChild<wgtLeftMenuBar *>()->setCurrentIndex(set == 0 ? 4 : 3);
    for (PageSystemSettings *page : m_main->findChildren<PageSystemSettings *>()) {
        if (page->index() == set) {
            if (!page->isVisible())
                qWarning() << "settings page of set" << set << "not shown";
            return page;
        }
    }
    return nullptr;
}

// Group pages hold eight buttons and count from 1, while g and the button names count from 0. The
// ninth group, g = 8, is therefore btnGroup0 on page 2.
void TstSettingsSim::choose(PageGroup *menu, int f1)
{
    const QList<GroupStruct> &groups = menu->visibleGroups();
    int g = 0;
    while (g < groups.size() && groups.at(g).f1 != f1)
        ++g;
    QVERIFY2(g < groups.size(), "group not shown");
    // The page is turned only when needed, and before the button is looked up, since the same
    // eight names serve each page.
    if (menu->currentGroupPage() != g / 8 + 1)
        menu->showGroupPage(g / 8 + 1);
    auto *button = menu->findChild<QAbstractButton *>(QStringLiteral("btnGroup%1").arg(g % 8));
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(button->isChecked());
}

// Searches the twelve cells of the grid, six rows of two. A parameter on another page of the table
// gives null, so the right page has to be chosen first.
ItemWidget *TstSettingsSim::rowOf(DataTabWidget *table, int vId)
{
    auto *grid = table->findChild<GridWidget *>();
    for (int cell = 0; cell < 12; ++cell) {
        ItemWidget *row = grid->rowAt(cell / 2, cell % 2);
        if (row && row->para().varID == vId)
            return row;
    }
    return nullptr;
}

// Takes the value from the table's parameter data, not from the text of the row. An empty result
// means either that no value has arrived or that vId is not on the shown page; callers use it to
// wait for the first read.
QString TstSettingsSim::shownValue(DataTabWidget *table, int vId)
{
    for (const ParaStruct &para : table->pageParas()) {
        if (para.varID == vId)
            return para.value;
    }
    return QString();
}

void TstSettingsSim::groupsFollowTheLogin_data()
{
    QTest::addColumn<QString>("usr");
    QTest::addColumn<QString>("pwd");
    QTest::addColumn<int>("groups");
    QTest::addColumn<int>("pages");

    // An empty user name skips the login, leaving the state that init set up.
    QTest::newRow("logged out") << "" << "" << 0 << 0;
    QTest::newRow("user, level 0") << kUser.usr << kUser.pwd << 2 << 1;
    QTest::newRow("FE, level 3") << kFactory.usr << kFactory.pwd << 8 << 1;
    // Nine groups are one more than a group page holds, hence the second page.
    QTest::newRow("feserve, level 4") << kEngineer.usr << kEngineer.pwd << 9 << 2;
}

void TstSettingsSim::groupsFollowTheLogin()
{
    QFETCH(QString, usr);
    QFETCH(QString, pwd);
    QFETCH(int, groups);
    QFETCH(int, pages);
    // The account only points at these bytes, so they are kept in locals until logIn has returned.
    const QByteArray u = usr.toLatin1();
    const QByteArray p = pwd.toLatin1();
    if (!usr.isEmpty())
        logIn(Account{u.constData(), p.constData()});

    // What a login may see has to be the same in all four sets.
    for (int set = 0; set < 4; ++set) {
        PageGroup *m = menu(set);
        QCOMPARE(m->visibleGroups().size(), groups);
        QCOMPARE(m->groupPageCount(), pages);
        // With no group to offer, the stack falls back to its empty page.
        if (!groups)
            QCOMPARE(m->stack()->currentIndex(), int(PageGroup::EmptyPage));
    }
}

void TstSettingsSim::parameterWrittenAndReadBack_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("vId");
    QTest::addColumn<QString>("value");

    QTest::newRow("system settings, page 1") << kSystemGroup << 1 << 20086 << "17";
    QTest::newRow("battery settings, page 2") << kBatteryGroup << 2 << 20105 << "12";
}

void TstSettingsSim::parameterWrittenAndReadBack()
{
    QFETCH(int, group);
    QFETCH(int, page);
    QFETCH(int, vId);
    QFETCH(QString, value);
    logIn(kFactory);
    PageGroup *m = menu(2);
    choose(m, group);
    DataTabWidget *t = table(m);
    QVERIFY(t->isVisible());
    // The parameter has to be on the shown page before its value or its row can be found.
    t->findChild<wgtPageControl *>()->setCurrentPage(page);
    // Waits for the first value from the device; an edit before that would have nothing to compare
    // with.
    QTRY_VERIFY_WITH_TIMEOUT(!shownValue(t, vId).isEmpty(), 5000);
    // If the device already held the new value, the checks below would pass without any write.
    QVERIFY(shownValue(t, vId) != value);

    // Created before the edit, so that it is ready to press OK when the confirmation box opens.
    BoxAnswer answer(m_main, QStringLiteral("btnOk"));
    rowOf(t, vId)->changeVal(value);
    // Comparing the whole list also proves that no other box had been answered by then.
    QTRY_COMPARE(answer.texts, QStringList{word("strConfirm")});
    // The device side is checked first, then the table, which has to show the same value within
    // five seconds.
    QVERIFY(m_panel.sim().waitFor(vId, value));
    QTRY_COMPARE_WITH_TIMEOUT(shownValue(t, vId), value, 5000);
}

void TstSettingsSim::logoutLeavesNothingToEdit()
{
    logIn(kFactory);
    PageGroup *m = menu(2);
    choose(m, kBatteryGroup);
    DataTabWidget *t = table(m);
    QTRY_VERIFY_WITH_TIMEOUT(!shownValue(t, 20093).isEmpty(), 5000);
    // Fetched while the group is still shown; the same row is used after the logout to imitate an
    // edit that outlived it.
    ItemWidget *row = rowOf(t, 20093);

    FormMain::logout();
    QCoreApplication::processEvents();
    QVERIFY(m->visibleGroups().isEmpty());
    QCOMPARE(m->stack()->currentIndex(), int(PageGroup::EmptyPage));
    // Type -1 is the state of a table whose group has been cleared.
    QCOMPARE(t->dev().devType, -1);

    // An edit that was still under way sends nothing for the logged-out user.
    const QString before = m_panel.sim().command(QStringLiteral("get 20093"));
    BoxAnswer answer(m_main, QStringLiteral("btnOk"));
    row->changeVal(QStringLiteral("99"));
    // There is no event to wait for when nothing should happen, so a fixed time is given in which
    // a write could reach the simulator.
    QTest::qWait(1500);
    QCOMPARE(m_panel.sim().command(QStringLiteral("get 20093")), before);
}

// Walks through each group and each of its table pages, testing the texts in the available
// languages. Misfits are collected with their group and page instead of stopping at the first, so
// one run reports them together.
void TstSettingsSim::wordsFit()
{
    logIn(kEngineer);
    PageSystemSettings *page = openSettings(2);
    PageGroup *m = page->pageGroup();
    QStringList clipped;
    QList<int> shown;
    // The f1 values are copied first, so the loop below does not run over the menu's own list
    // while choose operates the menu.
    for (const GroupStruct &g : m->visibleGroups())
        shown.append(g.f1);
    for (int f1 : qAsConst(shown)) {
        choose(m, f1);
        // Only the table has pages to turn. Other pages count as one, and so does an empty table,
        // whose page count is 0.
        const int pages = m->stack()->currentIndex() == PageGroup::TablePage ? qMax(table(m)->pageCount(), 1) : 1;
        for (int p = 1; p <= pages; ++p) {
            if (pages > 1)
                table(m)->findChild<wgtPageControl *>()->setCurrentPage(p);
            // Lets the new page be laid out before its texts are measured.
            QTest::qWait(50);
            for (const QString &entry : clippedTextsInLanguages(page, m_main->m_language))
                clipped.append(QStringLiteral("group %1 page %2: %3").arg(f1).arg(p).arg(entry));
        }
    }
    QVERIFY(allFit(clipped));
}

void TstSettingsSim::screenshots()
{
    // Level 4: two pages of groups; the battery group on its last page.
    logIn(kEngineer);
    PageGroup *m = menu(2);
    QCOMPARE(m->groupPageCount(), 2);
    choose(m, kBatteryGroup);
    DataTabWidget *t = table(m);
    t->findChild<wgtPageControl *>()->setCurrentPage(3);
    QCOMPARE(t->currentPage(), 3);
    // Waits for a value on page 3, so that the picture does not show an empty table.
    QTRY_VERIFY_WITH_TIMEOUT(!shownValue(t, 20116).isEmpty(), 5000);
    QTest::qWait(1200);
    QVERIFY(m_panel.shoot(QStringLiteral("settings_battery_set2.png")));

    logIn(kFactory);
    // The menu is opened again for the new login, whose groups fit on one page.
    m = menu(2);
    choose(m, kPasswordGroup);
    QCOMPARE(m->stack()->currentIndex(), int(PageGroup::PasswordPage));
    // Filled in only for the picture; nothing is submitted.
    m->stack()->currentWidget()->findChild<QLineEdit *>(QStringLiteral("lblOriPasswordVal"))->setText("secret");
    QVERIFY(m_panel.shoot(QStringLiteral("settings_password.png")));
}

// Covers the port page from reading to writing and reading back. It needs another model, so it
// drops the connection the earlier tests share. Qt runs the tests in the order they are declared,
// which keeps this one last.
void TstSettingsSim::portPageOfModel0()
{
    // The connection bar offers the TL models; model 0 comes from its device file.
    QVERIFY(m_panel.disconnect());
    QVERIFY(m_panel.connect(0));

    logIn(kFactory);
    PageSystemSettings *page = openSettings(0);
    PageGroup *m = page->pageGroup();
    choose(m, kPortGroup);
    QCOMPARE(m->stack()->currentIndex(), int(PageGroup::PortPage));
    QWidget *ports = m->stack()->currentWidget();
    auto *set = ports->findChild<QPushButton *>(QStringLiteral("btnOk"));
    auto *addr485 = ports->findChild<QLineEdit *>(QStringLiteral("lineEditAddr485"));
    // The page reads once per showing; the device side needs a few polls before its image
    // holds the port values.
    const auto reshowUntil = [&](const std::function<bool()> &done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 8000) {
            choose(m, kPasswordGroup);
            choose(m, kPortGroup);
            QTest::qWait(400);
        }
        return done();
    };
    // The set button becomes enabled only once the page has its values, so it serves as the sign
    // that reading is complete.
    QVERIFY(reshowUntil([&] { return set->isEnabled(); }));
    // mid(3) drops the first three characters of the simulator's reply and leaves the value.
    QCOMPARE(ports->findChild<QLineEdit *>(QStringLiteral("lineEditAddr232"))->text(),
             m_panel.sim().command(QStringLiteral("get 20031")).mid(3));
    QCOMPARE(addr485->text(), m_panel.sim().command(QStringLiteral("get 20036")).mid(3));
    // The register holds a word number, not the rate itself; the language plug-in turns it into
    // the text shown in the list.
    const int baud = m_panel.sim().command(QStringLiteral("get 20039")).mid(3).toInt();
    QCOMPARE(ports->findChild<QComboBox *>(QStringLiteral("cmboxBaudRate485"))->currentText(),
             m_main->m_language->getWord(baud));

    // The RS485/USB address through the keypad, written after the confirmation.
    QTest::mouseClick(addr485, Qt::LeftButton);
    // The keypad is a single shared instance, and the click on the address field has tied it to
    // that field. Entering confirms the text into it.
    P_KeyBoard::instance()->setText(QStringLiteral("7"));
    P_KeyBoard::instance()->EnterBtnClicked();
    QCOMPARE(addr485->text(), QStringLiteral("7"));
    // Two boxes are expected in this order: the question before the write and the report of
    // success after it.
    QCOMPARE(press(set), (QStringList{word("strConfirm"), word("strSetSuc")}));
    QVERIFY(m_panel.sim().waitFor(20036, QStringLiteral("7")));

    // Shown again, the page reads what the device now holds.
    addr485->clear();
    QVERIFY(reshowUntil([&] { return addr485->text() == QLatin1String("7"); }));
    QVERIFY(m_panel.shoot(QStringLiteral("settings_ports_set0.png")));
    QVERIFY(allFit(clippedTextsInLanguages(page, m_main->m_language)));

    QVERIFY(m_panel.disconnect());
    // The device file is removed once the connection is closed, so that model 0 does not stay
    // behind for a later run.
    QFile::remove(devProPath());
}

QTEST_MAIN(TstSettingsSim)
#include "tst_settings_sim.moc"
