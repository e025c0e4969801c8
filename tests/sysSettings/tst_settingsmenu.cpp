/*
 * Checks which settings groups a user's rights let the menu show, how they are spread over eight
 * buttons a page, and which stack page or table a chosen group opens. A test puts groups into the
 * fake protocol map and a level into the shared context, builds a PageSystemSettings, then drives
 * its PageGroup with clicks, releases or custom events and reads back buttons, stack and signals.
 * Changing the level in the context redraws no menu by itself; the login event does that. init()
 * resets the fakes before each test, while the protocol pointer is set once for the whole run.
 */
#include <QAbstractButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

#include "Buzzer.h"
#include "CustomEventType.h"
#include "datatabwidget.h"
#include "fakelanguage.h"
#include "fakeprotocolmap.h"
#include "customevent.h"
#include "pagegroup.h"
#include "pagesystemsettings.h"
#include "settingscontext.h"
#include "usermodified.h"
#include "wgtcommsetting.h"
#include "wgtshowset.h"

namespace {

using Ids = QList<int>;

// Reduces the groups to their f1 values in menu order, so a single comparison covers both which
// groups are shown and their order.
Ids f1s(const QList<GroupStruct> &groups)
{
    Ids ids;
    for (const GroupStruct &g : groups)
        ids.append(g.f1);
    return ids;
}

// Sends a lone left-button release, with no press before it, straight to the widget. sendEvent()
// runs the handlers before it returns, so the beep count and the page number can be compared on
// the next line. It takes no ownership, so the event can live on the stack.
void release(QWidget *w)
{
    QMouseEvent event(QEvent::MouseButtonRelease, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

} // namespace

// The group menu of the settings page against a protocol configuration of the test's own.
class TstSettingsMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void filter_data();
    void filter();
    void paging();
    void dispatch_data();
    void dispatch();
    void logoutLeavesNoGroupAndNoReads();
    void loginShowsNewGroups();
    void languageRelabelsKeepingSelection();
    void noProtocolNoGroups();

private:
    QList<QAbstractButton *> groupButtons(PageGroup *menu);
    QToolButton *arrow(PageGroup *menu, const char *name)
    {
        return menu->findChild<QToolButton *>(QString::fromLatin1(name));
    }
    // Reads of the parameter table (the title bar reads on the same timer).
    int tableReads() const
    {
        int count = 0;
        for (const RequestRecord &r : m_device.reads)
            count += r.frameId == DataTabWidget::kShowFrameId || r.frameId == DataTabWidget::kPollFrameId;
        return count;
    }
    // Changes the context only and sends nothing, so a menu already built keeps its groups until
    // the test sends eEventLogin. A negative level stands for nobody logged in, hence the empty
    // user name.
    void login(int level)
    {
        m_app.context.user.auth = level;
        m_app.context.user.usr = level < 0 ? QString() : QStringLiteral("someone");
    }

    // The fakes come before m_app because it is given their addresses: members are constructed in
    // this order and destroyed in reverse.
    FakeCommunicate m_device;
    FakeLanguage m_language;
    FakeProtocolMap m_protocol;
    TestContext m_app{&m_device, &m_language};
};

void TstSettingsMenu::initTestCase()
{
    // init() does not set this pointer again, so a test that clears it has to put it back itself.
    m_app.context.protocol = &m_protocol;
}

void TstSettingsMenu::init()
{
    // Assigning into the existing object keeps the address m_app holds, while the reads recorded
    // by the previous test are dropped.
    m_device = settingsCore();
    m_protocol.map.clear();
    // Needed because languageRelabelsKeepingSelection() switches the language and leaves it
    // switched.
    m_language.prefix = QStringLiteral("en:");
    login(-1);
}

// Gives eight entries in slot order, so an index into the list is also the slot on the page. A
// name that is not found gives a null entry.
QList<QAbstractButton *> TstSettingsMenu::groupButtons(PageGroup *menu)
{
    QList<QAbstractButton *> buttons;
    for (int i = 0; i < 8; ++i)
        buttons.append(menu->findChild<QAbstractButton *>(QStringLiteral("btnGroup%1").arg(i)));
    return buttons;
}

void TstSettingsMenu::filter_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<Ids>("shown");

    // A group is expected once the user's level reaches its own: -1 admits 5000 alone, and level 2
    // adds 4355 (level 1) and 4356 (level 2). The group with f1 0 appears in no row, although its
    // level of -5 would admit it.
    QTest::newRow("logged out") << -1 << Ids{5000};
    QTest::newRow("level 0") << 0 << Ids{4354, 28, 5000};
    QTest::newRow("level 2") << 2 << Ids{4354, 4355, 4356, 28, 5000};
    QTest::newRow("level 3") << 3 << Ids{4354, 4355, 4356, 28, 4358, 5000};
    QTest::newRow("level 4") << 4 << Ids{4354, 4355, 4356, 28, 4358, 4360, 5000};
    // Group 133 is not among the configured groups; the menu adds it. With it the list has eight
    // entries and fills one page exactly.
    QTest::newRow("level 999, built-in group first") << 999 << Ids{133, 4354, 4355, 4356, 28, 4358, 4360, 5000};
}

void TstSettingsMenu::filter()
{
    QFETCH(int, level);
    QFETCH(Ids, shown);
    m_protocol.setGroups(1, {makeGroup(4354, 0), makeGroup(0, -5), makeGroup(4355, 1), makeGroup(4356, 2),
                             makeGroup(28, 0), makeGroup(4358, 3), makeGroup(4360, 4), makeGroup(5000, -1)});

    // Built at that level, and built logged out then told of a login at that level.
    login(level);
    PageSystemSettings built(1);
    // The first page gets no event for this logout, so it must keep the list it was built with.
    login(-1);
    PageSystemSettings reloaded(1);
    login(level);
    sendCustomEvent(reloaded.pageGroup(), eEventLogin);

    for (PageSystemSettings *page : {&built, &reloaded}) {
        PageGroup *menu = page->pageGroup();
        QCOMPARE(f1s(menu->visibleGroups()), shown);
        const QList<QAbstractButton *> buttons = groupButtons(menu);
        for (int i = 0; i < 8; ++i) {
            // At level 0 three groups are shown, so buttons 0 to 2 carry GID 0 to 2, while 3 to 7
            // have no text, are disabled and carry -1.
            const bool named = i < shown.size();
            QCOMPARE(buttons.at(i)->text(), named ? QStringLiteral("en:%1").arg(shown.at(i)) : QString());
            QCOMPARE(buttons.at(i)->property("GID").toString(), QString::number(named ? i : -1));
            QCOMPARE(buttons.at(i)->isEnabled(), named);
        }
        QVERIFY(buttons.first()->isChecked());
        QCOMPARE(menu->property("name").toString(), QStringLiteral("pageGroup"));
    }
}

void TstSettingsMenu::paging()
{
    QList<GroupStruct> groups;
    // Seventeen groups at eight a page make pages of 8, 8 and 1: 5001-5008, 5009-5016 and 5017
    // alone.
    for (int i = 0; i < 17; ++i)
        groups.append(makeGroup(5001 + i, 0, 1, 31000 + i));
    m_protocol.setGroups(0, groups);
    login(0);
    PageSystemSettings page(0);
    PageGroup *menu = page.pageGroup();
    // Attached after the page is built, so the selection made during construction is not recorded.
    QSignalSpy chosen(menu, &PageGroup::currentGroupChanged);
    QToolButton *up = arrow(menu, "btnPageUp");
    QToolButton *down = arrow(menu, "btnPageDown");
    const QList<QAbstractButton *> buttons = groupButtons(menu);

    QCOMPARE(menu->groupPageCount(), 3);
    QCOMPARE(menu->currentGroupPage(), 1);
    QVERIFY(up->styleSheet().contains(QLatin1String(":/image/PageUpNo.png")));
    QCOMPARE(up->cursor().shape(), Qt::ForbiddenCursor);
    QVERIFY(down->styleSheet().contains(QLatin1String(":/image/PageDn.png")));
    QCOMPARE(down->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(buttons.at(7)->text(), QStringLiteral("en:5008"));

    // The up arrow on page 1 does nothing, not even a beep.
    int beeps = Buzzer::instance()->beepCount();
    release(up);
    QCOMPARE(Buzzer::instance()->beepCount(), beeps);
    QCOMPARE(menu->currentGroupPage(), 1);

    release(down);
    QCOMPARE(Buzzer::instance()->beepCount(), beeps + 1);
    // Turning the page also selects its first group, as a click would: button 0 is checked, the
    // table page is on top and the signal carries 5009, the ninth group.
    QCOMPARE(menu->currentGroupPage(), 2);
    QCOMPARE(buttons.first()->text(), QStringLiteral("en:5009"));
    QVERIFY(buttons.first()->isChecked());
    QCOMPARE(menu->stack()->currentIndex(), int(PageGroup::TablePage));
    QCOMPARE(chosen.last().first().value<GroupStruct>().f1, 5009);
    QVERIFY(up->styleSheet().contains(QLatin1String(":/image/PageUp.png")));
    QCOMPARE(up->cursor().shape(), Qt::PointingHandCursor);

    release(down);
    QCOMPARE(menu->currentGroupPage(), 3);
    QCOMPARE(buttons.first()->text(), QStringLiteral("en:5017"));
    // GID is the index in the whole visible list, not the slot on the page: two full pages of
    // eight lie before it, so slot 0 of page 3 carries 16.
    QCOMPARE(buttons.first()->property("GID").toString(), QStringLiteral("16"));
    for (int i = 1; i < 8; ++i) {
        QVERIFY(!buttons.at(i)->isEnabled());
        QVERIFY(buttons.at(i)->text().isEmpty());
        QCOMPARE(buttons.at(i)->property("GID").toString(), QStringLiteral("-1"));
    }
    QVERIFY(down->styleSheet().contains(QLatin1String(":/image/PageDnNo.png")));
    QCOMPARE(down->cursor().shape(), Qt::ForbiddenCursor);

    // The last page's down arrow and an empty button do nothing.
    beeps = Buzzer::instance()->beepCount();
    const int emitted = chosen.count();
    release(down);
    release(buttons.at(3));
    QCOMPARE(Buzzer::instance()->beepCount(), beeps);
    QCOMPARE(menu->currentGroupPage(), 3);
    QCOMPARE(chosen.count(), emitted);

    release(up);
    QCOMPARE(menu->currentGroupPage(), 2);
}

void TstSettingsMenu::dispatch_data()
{
    QTest::addColumn<int>("f1");
    QTest::addColumn<int>("pageSet");
    QTest::addColumn<int>("stackPage");
    QTest::addColumn<bool>("toTable");

    QTest::newRow("password") << 28 << 0 << int(PageGroup::PasswordPage) << false;
    QTest::newRow("identity") << 133 << 2 << int(PageGroup::IdentityPage) << false;
    QTest::newRow("22 empty") << 22 << 0 << int(PageGroup::EmptyPage) << false;
    QTest::newRow("2073 empty") << 2073 << 3 << int(PageGroup::EmptyPage) << false;
    // The target of 404 depends on the page set: the port page in sets 0 and 1, the ordinary table
    // in sets 2 to 4.
    for (int set = 0; set < 5; ++set) {
        const bool ports = set < 2;
        QTest::addRow("404 in set %d", set) << 404 << set << int(ports ? PageGroup::PortPage : PageGroup::TablePage)
                                            << !ports;
    }
    QTest::newRow("ordinary") << 4355 << 1 << int(PageGroup::TablePage) << true;
}

void TstSettingsMenu::dispatch()
{
    QFETCH(int, f1);
    QFETCH(int, pageSet);
    QFETCH(int, stackPage);
    QFETCH(bool, toTable);
    // Group 22 first, so the first selection leaves the stack on the empty page.
    m_protocol.setGroups(pageSet, {makeGroup(22, 0), makeGroup(f1, 2, 3)});
    // Level 3 admits both groups but does not bring in the menu's own 133, which would come first
    // and shift the slots. Button 1 is therefore the group under test.
    login(3);
    PageSystemSettings page(pageSet);
    PageGroup *menu = page.pageGroup();
    QCOMPARE(menu->stack()->currentIndex(), int(PageGroup::EmptyPage));
    QSignalSpy chosen(menu, &PageGroup::currentGroupChanged);

    QTest::mouseClick(groupButtons(menu).at(1), Qt::LeftButton);

    QCOMPARE(menu->stack()->currentIndex(), stackPage);
    QVERIFY(groupButtons(menu).at(1)->isChecked());
    // The signal is meant for the table alone. For a group with a page of its own it must not be
    // emitted, and the table must hold no parameters.
    QCOMPARE(chosen.count(), toTable ? 1 : 0);
    auto *table = menu->stack()->findChild<DataTabWidget *>();
    if (toTable) {
        QCOMPARE(chosen.first().at(0).value<GroupStruct>().f1, f1);
        // The second argument tells the table which device to read: type 2, with the page set as
        // its proto.
        const DevStruct dev = chosen.first().at(1).value<DevStruct>();
        QCOMPARE(dev.devType, 2);
        QCOMPARE(dev.proto, pageSet);
        QCOMPARE(dev.devId, 0);
        QCOMPARE(table->pageParas().size(), 3);
    } else {
        QVERIFY(table->pageParas().isEmpty());
    }
    // The page opened gets the rights level of its group for its writes.
    if (stackPage == PageGroup::PasswordPage)
        QCOMPARE(menu->stack()->findChild<UserModified *>()->writeLevel(), 2);
    if (stackPage == PageGroup::PortPage)
        QCOMPARE(menu->stack()->findChild<wgtcommsetting *>()->writeLevel(), 2);
    if (stackPage == PageGroup::IdentityPage)
        QCOMPARE(menu->stack()->findChild<wgtShowSet *>()->writeLevel(), 2);
}

void TstSettingsMenu::logoutLeavesNoGroupAndNoReads()
{
    m_protocol.setGroups(2, {makeGroup(4356, 2, 5)});
    login(2);
    PageSystemSettings page(2);
    page.resize(1065, 650);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    PageGroup *menu = page.pageGroup();
    auto *table = menu->stack()->findChild<DataTabWidget *>();
    QCOMPARE(menu->stack()->currentIndex(), int(PageGroup::TablePage));
    QVERIFY(tableReads() > 0);

    m_app.logOut();
    QCoreApplication::processEvents();

    QVERIFY(menu->visibleGroups().isEmpty());
    QCOMPARE(menu->stack()->currentIndex(), int(PageGroup::EmptyPage));
    QCOMPARE(table->dev().devType, -1);
    QVERIFY(table->pageParas().isEmpty());
    for (QAbstractButton *button : groupButtons(menu))
        QVERIFY(!button->isEnabled());
    // Reads made before the logout are dropped, then three triggers are tried: a poll tick, a page
    // change and a language event. With no group left, none of them may read the table's
    // parameters.
    m_device.reads.clear();
    // QTimer::timeout is a private signal and cannot be emitted from here, so it is invoked by
    // name; the test also need not wait for a real tick.
    QMetaObject::invokeMethod(&m_app.pollTimer, "timeout");
    table->setCurPage(1);
    sendCustomEvent(table, eEventLanguage);
    QCOMPARE(tableReads(), 0);
}

void TstSettingsMenu::loginShowsNewGroups()
{
    m_protocol.setGroups(0, {makeGroup(28, 0), makeGroup(4358, 3, 2)});
    login(2);
    PageSystemSettings page(0);
    PageGroup *menu = page.pageGroup();
    QCOMPARE(f1s(menu->visibleGroups()), (Ids{28}));
    QCOMPARE(menu->stack()->currentIndex(), int(PageGroup::PasswordPage));

    // Rights follow the event, not the member alone.
    login(3);
    QCOMPARE(f1s(menu->visibleGroups()), (Ids{28}));
    sendCustomEvent(menu, eEventLogin);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(f1s(menu->visibleGroups()), (Ids{28, 4358}));
    QCOMPARE(menu->currentGroupPage(), 1);
    QVERIFY(groupButtons(menu).first()->isChecked());

    // A group the current user can no longer see is not opened, even before the event arrives.
    login(2);
    // Button 1 still offers 4358 from the level 3 list, so the refusal has to come from the rights
    // being looked at again on the click.
    QTest::mouseClick(groupButtons(menu).at(1), Qt::LeftButton);
    QCOMPARE(menu->stack()->currentIndex(), int(PageGroup::PasswordPage));
}

void TstSettingsMenu::languageRelabelsKeepingSelection()
{
    m_protocol.setGroups(0, {makeGroup(4354, 0, 2), makeGroup(4355, 0, 2), makeGroup(28, 0)});
    login(0);
    PageSystemSettings page(0);
    PageGroup *menu = page.pageGroup();
    // The third group is chosen because the first one opens the table: a relabelling that fell
    // back to the first group would show in both the checked button and the stack page.
    QTest::mouseClick(groupButtons(menu).at(2), Qt::LeftButton);
    QCOMPARE(menu->stack()->currentIndex(), int(PageGroup::PasswordPage));

    m_language.setLanguage(0);
    sendCustomEvent(menu, eEventLanguage);
    const QList<QAbstractButton *> buttons = groupButtons(menu);
    QCOMPARE(buttons.at(0)->text(), QStringLiteral("lang0:4354"));
    QCOMPARE(buttons.at(2)->text(), QStringLiteral("lang0:28"));
    QVERIFY(buttons.at(3)->text().isEmpty());
    QVERIFY(buttons.at(2)->isChecked());
    QCOMPARE(menu->stack()->currentIndex(), int(PageGroup::PasswordPage));
    QCOMPARE(buttons.at(2)->property("GID").toString(), QStringLiteral("2"));
}

void TstSettingsMenu::noProtocolNoGroups()
{
    m_app.context.protocol = nullptr;
    // Level 4 admits ordinary groups, so missing rights cannot be why the menu is empty.
    login(4);
    PageSystemSettings page(0);
    // Put back before the first check, since a failed QVERIFY returns from the function at once
    // and would leave the pointer null.
    m_app.context.protocol = &m_protocol;
    PageGroup *menu = page.pageGroup();
    QVERIFY(menu->visibleGroups().isEmpty());
    // No groups means zero pages rather than one empty page, and both arrows then look unusable.
    QCOMPARE(menu->groupPageCount(), 0);
    QCOMPARE(menu->stack()->currentIndex(), int(PageGroup::EmptyPage));
    QVERIFY(arrow(menu, "btnPageUp")->styleSheet().contains(QLatin1String(":/image/PageUpNo.png")));
    QVERIFY(arrow(menu, "btnPageDown")->styleSheet().contains(QLatin1String(":/image/PageDnNo.png")));
    const int beeps = Buzzer::instance()->beepCount();
    release(arrow(menu, "btnPageUp"));
    QCOMPARE(Buzzer::instance()->beepCount(), beeps);
}

// The Q_OBJECT class is defined in a source file, so its moc file is included below, after the
// class definition.
QTEST_MAIN(TstSettingsMenu)
#include "tst_settingsmenu.moc"
