/*
 * Shows the power-module page against values set in a fake data image and checks the tiles, range
 * buttons, lamps, menu entry and number of reads that result. Two steps bring a change to the
 * screen: a poll reads the values into the shared module globals and the lamps, and the tree tick
 * rebuilds the tile column from them. The tests trigger both by hand through refresh(), so no test
 * waits for a timer. Each test gets a fresh page, while the fixture and the globals are shared and
 * are reset in between.
 */
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

#include "CustomEventType.h"
#include "modfixture.h"
#include "moditem.h"
#include "modsplitbtn.h"
#include "upsmod.h"
#include "wgtmenubar.h"
#include "wgtmenuitem.h"
#include "wgtmodcode.h"
#include "wgtmoduleledsta.h"

namespace {

// Compared exactly, both with the colours the lamp reports and with the pixels it draws.
const QColor kGreen(0, 255, 173);
const QColor kRed(255, 0, 36);

} // namespace

// The power-module page against a stand-in data core: the summary read, the tile column and
// its ranges, the lamps, a tile's click and the S-Code entry that follows the user.
class TstModPage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void presenceMask_data();
    void presenceMask();
    void summaryBuildsTiles_data();
    void summaryBuildsTiles();
    void unsupportedModulesStayGrey();
    void wrongRepliesChangeNothing();
    void countZeroAndBackRebuilds();
    void countAbove30KeepsColumn();
    void rangeSwitch();
    void lampColours_data();
    void lampColours();
    void splitButtonLabels_data();
    void splitButtonLabels();
    void splitButtonLooks();
    void tileLooks();
    void tileClickWithTreeTickDue();
    void maskWithoutSelectedModule();
    void scodeEntryFollowsRights();
    void pagePollsOnlyWhileShown();

private:
    // The default state word 0x49 lights all three lamp blocks green, as the first row of
    // lampColours shows.
    void setSummary(int sys, int mod, quint32 mask, int stateWord = 0x49);
    void refresh();
    QStringList column() const;   // tile numbers top to bottom, "-" for a disabled button
    WgtMenuItem *entry(int index) const;
    void login(int level);

    ModFixture m_fx;
    upsMod *m_page = nullptr;
};

void TstModPage::init()
{
    // The globals are reset before the page is built, so the page does not start with the
    // selection or count of the previous test. Processing events lets anything the log-out has
    // posted arrive before the page exists.
    m_fx.reset();
    m_fx.ctx.logOut();
    QCoreApplication::processEvents();
    m_page = new upsMod(0);
    m_page->resize(1065, 650);
}

void TstModPage::cleanup()
{
    // Deleted before the log-out, so the page of the finished test no longer reacts to it.
    delete m_page;
    m_page = nullptr;
    m_fx.ctx.logOut();
    QCoreApplication::processEvents();
}

void TstModPage::setSummary(int sys, int mod, quint32 mask, int stateWord)
{
    // Fills each id of the summary request: three single values, the mask and 32 state words. Only
    // the first 15 words, ids 10018 to 10032, get the state; the other 17 stay 0. The number of
    // modules is not stored but follows from sys / mod, for example 300 / 50 = 6.
    m_fx.image.values[20000] = QStringLiteral("1");
    m_fx.image.values[20008] = QString::number(sys);
    m_fx.image.values[20009] = QString::number(mod);
    m_fx.image.values[10017] = QString::number(mask);
    for (int id = 10018; id <= 10049; ++id)
        m_fx.image.values[id] = QString::number(id <= 10032 ? stateWord : 0);
}

// One poll and one tree tick, as the second after a change brings them.
void TstModPage::refresh()
{
    // Showing the page already reads the values and builds the column, so a hidden page needs no
    // tick of its own.
    if (!m_page->isVisible()) {
        m_page->show();
        return;
    }
    m_fx.tick();
    QMetaObject::invokeMethod(m_page, "createDevTree");
}

QStringList TstModPage::column() const
{
    QStringList out;
    // Runs from the highest slot down, because slot 1 is the lowest tile. Hidden slots are left
    // out, so the length of the list is the number of tiles the user sees.
    for (int slot = upsMod::kTileSlots; slot >= 1; --slot) {
        modItem *item = m_page->tile(slot);
        if (!item || item->isHidden())
            continue;
        out << (item->btnEnabled() ? item->idText() : QStringLiteral("-") + item->idText());
    }
    return out;
}

WgtMenuItem *TstModPage::entry(int index) const
{
    // Gives null when the menu has no entry with that index, so callers that are not sure of it
    // check first.
    for (WgtMenuItem *item : m_page->menuBar()->findChildren<WgtMenuItem *>()) {
        if (item->index() == index)
            return item;
    }
    return nullptr;
}

void TstModPage::login(int level)
{
    UserInfo user;
    user.usr = QStringLiteral("operator");
    user.auth = level;
    m_fx.ctx.logIn(user);
    QCoreApplication::processEvents();
}

void TstModPage::presenceMask_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("present");
    QStringList all;
    for (int m = 1; m <= 32; ++m)
        all << QString::number(m);
    // Bit 0 stands for module 1: 5 is binary 101 and gives modules 1 and 3, and 2147483648 is bit
    // 31 and gives module 32.
    QTest::newRow("5: modules 1 and 3") << "5" << QStringList{"1", "3"};
    QTest::newRow("bit 31 only") << "2147483648" << QStringList{"32"};
    QTest::newRow("0 empties") << "0" << QStringList();
    // This value does not fit a signed 32-bit number, so the mask has to be read as unsigned. A
    // mask rounded to six digits would have lost its low bits and must give no modules.
    QTest::newRow("all 32 read exactly") << "4294967295" << all;
    QTest::newRow("no number") << "x" << QStringList();
    QTest::newRow("six-digit float form is no mask") << "4.29497e+09" << QStringList();
}

void TstModPage::presenceMask()
{
    QFETCH(QString, mask);
    QFETCH(QStringList, present);
    QCOMPARE(modCurrentId, 1);
    QCOMPARE(modPresentList, QStringList());
    // Starts with a module that is in none of the short masks, so an empty result proves that the
    // old list was replaced and not merely left alone.
    modPresentList = QStringList{"7"};
    setSummary(300, 50, 0);
    // Written as text over the 0 from setSummary, because rows such as "x" cannot be passed as a
    // number.
    m_fx.image.values[10017] = mask;
    m_page->show();
    QCOMPARE(modPresentList, present);
    QCOMPARE(modCurrentId, 1);
}

void TstModPage::summaryBuildsTiles_data()
{
    QTest::addColumn<int>("sys");
    QTest::addColumn<int>("mod");
    QTest::addColumn<quint32>("mask");
    QTest::addColumn<QStringList>("tiles");
    QTest::addColumn<QStringList>("buttons");   // texts of the shown range buttons

    QTest::newRow("300/50, mask 0x3F: six tiles") << 300 << 50 << quint32(0x3F)
                                                  << QStringList{"6", "5", "4", "3", "2", "1"} << QStringList();
    // 750 / 50 gives 15 modules. More than ten do not fit one column, so range buttons appear and
    // the column starts with modules 1 to 10.
    QTest::newRow("750/50, mask 0x7FFF: ranges 1-10, 11-15")
        << 750 << 50 << quint32(0x7FFF) << QStringList{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}
        << QStringList{"1-10", "11-15"};
    QTest::newRow("600/20, mask 0x3FFFFFFF: three ranges")
        << 600 << 20 << quint32(0x3FFFFFFF) << QStringList{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}
        << QStringList{"1-10", "11-20", "21-30"};
    // 0x2D is binary 101101, so bits 1 and 4 are clear. Modules 2 and 5 keep their tiles but are
    // disabled.
    QTest::newRow("300/50, mask 0x2D: absent modules grey")
        << 300 << 50 << quint32(0x2D) << QStringList{"6", "-5", "4", "3", "-2", "1"} << QStringList();
}

void TstModPage::summaryBuildsTiles()
{
    QFETCH(int, sys);
    QFETCH(int, mod);
    QFETCH(quint32, mask);
    QFETCH(QStringList, tiles);
    QFETCH(QStringList, buttons);
    setSummary(sys, mod, mask);
    m_page->show();
    // Showing the page reads the summary twice; pagePollsOnlyWhileShown counts on the same number.
    QCOMPARE(m_fx.image.readsOf(QStringLiteral("20000,20008,20009,10017-10049")), 2);
    QCOMPARE(modCount, sys / mod);
    QCOMPARE(column(), tiles);
    QStringList shown;
    // With ten modules or fewer the page has no range buttons at all and the pointer is null, so
    // the list stays empty.
    if (modSplitBtn *split = m_page->splitButtons()) {
        for (int range = 0; range < 3; ++range) {
            if (!split->button(range)->isHidden())
                shown << split->button(range)->text();
        }
    }
    QCOMPARE(shown, buttons);
    // Module 1 (the start selection) is highlighted.
    QCOMPARE(m_page->tile(1)->btnStyle(), upsMod::kSelectedBtnStyle);
    QCOMPARE(m_page->tile(1)->bgStyle(), upsMod::kSelectedBgStyle);
    QCOMPARE(m_page->tile(1)->idStyle(), QStringLiteral("color: rgb(107,175,99);"));
    QCOMPARE(m_page->tile(1)->objectName(), QStringLiteral("Mod1"));
}

void TstModPage::unsupportedModulesStayGrey()
{
    // 600 / 20 gives 30 modules and the mask has a bit for each, but state words exist only for
    // modules 1 to 15. The higher ones must stay disabled in spite of their mask bits.
    setSummary(600, 20, 0x3FFFFFFF);
    m_page->show();
    m_page->splitButtons()->button(1)->click();
    QCOMPARE(m_page->activeRange(), 1);
    refresh();
    QCOMPARE(column(), (QStringList{"-20", "-19", "-18", "-17", "-16", "15", "14", "13", "12", "11"}));
    // In the second range slot 6 shows module 10 + 6 = 16, the first one without a state word.
    QCOMPARE(m_page->tile(6)->btnStyle(), upsMod::kGreyBtnStyle);
    QCOMPARE(m_page->tile(6)->led()->leftColor(), QColor(Qt::black));
    // Nothing selects a module the register layout cannot hold.
    m_page->selectModule(16);
    QCOMPARE(modCurrentId, 1);
    m_page->splitButtons()->button(2)->click();
    refresh();
    QCOMPARE(column(), (QStringList{"-30", "-29", "-28", "-27", "-26", "-25", "-24", "-23", "-22", "-21"}));
}

void TstModPage::wrongRepliesChangeNothing()
{
    setSummary(300, 50, 0x3F);
    m_page->show();
    setSummary(750, 50, 0x7FFF);
    // The fake now holds 15 modules, but its reply is first one row short and then off by one
    // frame. The count has to stay at 300 / 50 = 6 both times, so a reply that does not match is
    // dropped as a whole.
    m_fx.image.dropRows = 1;
    refresh();
    QCOMPARE(modCount, 6);
    m_fx.image.dropRows = 0;
    m_fx.image.replyFrameOffset = 1;
    refresh();
    QCOMPARE(modCount, 6);
    QCOMPARE(column().size(), 6);
}

void TstModPage::countZeroAndBackRebuilds()
{
    setSummary(750, 50, 0x7FFF);
    m_page->show();
    QVERIFY(m_page->splitButtons());
    // A sum of 0 gives the count 0. The range buttons go away and ten disabled tiles remain,
    // although the mask still has 15 bits set.
    setSummary(0, 50, 0x7FFF);
    refresh();
    QCOMPARE(modCount, 0);
    QVERIFY(!m_page->splitButtons());
    QCOMPARE(column(), (QStringList{"-10", "-9", "-8", "-7", "-6", "-5", "-4", "-3", "-2", "-1"}));
    setSummary(750, 50, 0x7FFF);
    refresh();
    QVERIFY(m_page->splitButtons());
    // The buttons are created anew when the count returns, so their labels must be set again and
    // not only their visibility.
    QCOMPARE(m_page->splitButtons()->button(1)->text(), QStringLiteral("11-15"));
    QCOMPARE(column(), (QStringList{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}));
}

void TstModPage::countAbove30KeepsColumn()
{
    setSummary(300, 50, 0x3F);
    m_page->show();
    // 620 / 20 = 31 is more than the three ranges can show. The count itself is taken over, but
    // the column built for six modules stays as it is.
    setSummary(620, 20, 0x3F);
    refresh();
    QCOMPARE(modCount, 31);
    QCOMPARE(m_page->tileCount(), 6);
    QCOMPARE(column(), (QStringList{"6", "5", "4", "3", "2", "1"}));
}

void TstModPage::rangeSwitch()
{
    setSummary(750, 50, 0x7FFF);
    m_page->show();
    modSplitBtn *split = m_page->splitButtons();
    split->button(1)->click();
    // At once: the numbers of the range, enabled where present; slots above 15 hidden.
    QCOMPARE(column(), (QStringList{"15", "14", "13", "12", "11"}));
    QCOMPARE(m_page->tile(1)->objectName(), QStringLiteral("Mod11"));
    QCOMPARE(split->button(1)->styleSheet(), modSplitBtn::kActiveStyle);
    QCOMPARE(split->button(0)->styleSheet(), modSplitBtn::kIdleStyle);
    refresh();
    QCOMPARE(m_page->tile(3)->led()->leftColor(), kGreen);
    // Slot 3 of the second range is module 10 + 3 = 13, so the click has to select by module
    // number and not by slot.
    m_page->tile(3)->findChild<QToolButton *>(QStringLiteral("toolBtn"))->click();
    QCOMPARE(modCurrentId, 13);
    QCOMPARE(m_page->tile(3)->btnStyle(), upsMod::kSelectedBtnStyle);

    // A new count starts again at range 1-10.
    setSummary(600, 50, 0x0FFF);
    refresh();
    QCOMPARE(m_page->activeRange(), 0);
    // 600 / 50 gives 12 modules. The buttons are fetched from the page again here, since the
    // pointer taken before the new count may no longer be valid.
    QCOMPARE(m_page->splitButtons()->button(1)->text(), QStringLiteral("11-12"));
    QCOMPARE(column(), (QStringList{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}));
}

void TstModPage::lampColours_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<QColor>("left");
    QTest::addColumn<QColor>("right");
    QTest::addColumn<QColor>("lower");
    // 0x49 has bits 0, 3 and 6 set, one for each lamp block. 0x12 has bits 1 and 4 set, which
    // turns the left and right blocks red and leaves the lower one black.
    QTest::newRow("0x49: all green") << 0x49 << kGreen << kGreen << kGreen;
    QTest::newRow("0x12: left and right red") << 0x12 << kRed << kRed << QColor(Qt::black);
    QTest::newRow("0: all black") << 0 << QColor(Qt::black) << QColor(Qt::black) << QColor(Qt::black);
}

void TstModPage::lampColours()
{
    QFETCH(int, word);
    QFETCH(QColor, left);
    QFETCH(QColor, right);
    QFETCH(QColor, lower);
    setSummary(300, 50, 0x3F, word);
    m_page->show();
    wgtModuleLedSta *led = m_page->tile(4)->led();
    QCOMPARE(led->leftColor(), left);
    QCOMPARE(led->rightColor(), right);
    QCOMPARE(led->lowerColor(), lower);
    // The drawing: blocks filled with their colours on the grey joining line.
    led->resize(60, 34);
    const QImage image = led->grab().toImage();
    QCOMPARE(image.pixelColor(15, 11), left);
    QCOMPARE(image.pixelColor(35, 11), right);
    QCOMPARE(image.pixelColor(25, 24), lower);
    QCOMPARE(image.pixelColor(7, 12), QColor(QStringLiteral("#DADADA")));
}

void TstModPage::splitButtonLabels_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("15") << 15 << QStringList{"1-10", "11-15", ""};
    QTest::newRow("27") << 27 << QStringList{"1-10", "11-20", "21-27"};
    // The buttons serve 11 to 30 modules. Counts of 10 and 31 lie just outside, so the labels a
    // new object starts with must remain.
    QTest::newRow("10 changes nothing") << 10 << QStringList{"1-10", "11-20", "21-30"};
    QTest::newRow("31 changes nothing") << 31 << QStringList{"1-10", "11-20", "21-30"};
}

void TstModPage::splitButtonLabels()
{
    QFETCH(int, count);
    QFETCH(QStringList, texts);
    modSplitBtn split;
    split.setModuleCount(count);
    QCOMPARE((QStringList{split.button(0)->text(), split.button(1)->text(), split.button(2)->text()}), texts);
    // Setting the count only writes the labels; a button on its own stays disabled until its owner
    // enables it.
    for (int range = 0; range < 3; ++range)
        QVERIFY(!split.button(range)->isEnabled());
}

void TstModPage::splitButtonLooks()
{
    setSummary(750, 50, 0x7FFF);
    m_page->show();
    modSplitBtn *split = m_page->splitButtons();
    // With 15 modules the third button has no range and is hidden. Its look is kept to show that
    // switching between the other two does not restyle it.
    const QString hiddenLook = split->button(2)->styleSheet();
    QVERIFY(hiddenLook.contains(QLatin1String("moditem_normal.png")));
    QVERIFY(split->button(2)->isHidden());
    split->button(1)->click();
    split->button(0)->click();
    QCOMPARE(split->button(0)->styleSheet(), modSplitBtn::kActiveStyle);
    QCOMPARE(split->button(1)->styleSheet(), modSplitBtn::kIdleStyle);
    QCOMPARE(split->button(2)->styleSheet(), hiddenLook);
    QCOMPARE(m_page->activeRange(), 0);
}

void TstModPage::tileLooks()
{
    // Chosen before the page is shown, so the first column must already highlight module 7 instead
    // of the usual start value 1.
    modCurrentId = 7;
    setSummary(700, 100, 0x7F);
    m_page->show();
    modItem *selected = m_page->tile(7);
    QCOMPARE(selected->idText(), QStringLiteral("7"));
    QVERIFY(selected->btnStyle().contains(QLatin1String("power_select.png")));
    QVERIFY(selected->bgStyle().contains(QLatin1String("rgb(107,175,99)")));
    QCOMPARE(selected->idStyle(), QStringLiteral("color: rgb(107,175,99);"));
    modItem *other = m_page->tile(2);
    QVERIFY(other->btnStyle().contains(QLatin1String("power_unselect.png")));
    QCOMPARE(other->bgStyle(), upsMod::kGreyBgStyle);
    QCOMPARE(other->idStyle(), QStringLiteral("color: rgb(0, 0, 0);"));

    // Another choice moves the look at once, before the next reading.
    m_page->selectModule(2);
    QCOMPARE(selected->btnStyle(), upsMod::kUnselectedBtnStyle);
    QCOMPARE(selected->bgStyle(), upsMod::kGreyBgStyle);
    QCOMPARE(selected->idStyle(), QStringLiteral("color: rgb(0, 0, 0);"));
    QCOMPARE(other->btnStyle(), upsMod::kSelectedBtnStyle);
    QCOMPARE(other->bgStyle(), upsMod::kSelectedBgStyle);
}

// The click is handled to its end before a tree tick that rebuilds the column runs.
void TstModPage::tileClickWithTreeTickDue()
{
    setSummary(300, 50, 0x3F);
    m_page->show();
    // The poll brings the new count of 15, but the column still holds the six old tiles until the
    // tree tick runs. That tick is queued, so the click below is made on a tile that is about to
    // be replaced.
    setSummary(750, 50, 0x7FFF);
    m_fx.tick();
    QTimer::singleShot(0, m_page, [this] { QMetaObject::invokeMethod(m_page, "createDevTree"); });
    QToolButton *button = m_page->tile(3)->findChild<QToolButton *>(QStringLiteral("toolBtn"));
    button->click();
    // Selection and highlight are complete when the click returns. The tiles looked at after
    // processEvents() are new ones, and the choice must have been carried over to them.
    QCOMPARE(modCurrentId, 3);
    QCOMPARE(m_page->tile(3)->btnStyle(), upsMod::kSelectedBtnStyle);
    QCOMPARE(m_page->tile(1)->btnStyle(), upsMod::kUnselectedBtnStyle);
    QCoreApplication::processEvents();
    QCOMPARE(m_page->tileCount(), 15);
    QCOMPARE(m_page->tile(3)->btnStyle(), upsMod::kSelectedBtnStyle);
}

void TstModPage::maskWithoutSelectedModule()
{
    setSummary(300, 50, 0x3F);
    modCurrentId = 4;
    m_page->show();
    QCOMPARE(m_page->tile(4)->btnStyle(), upsMod::kSelectedBtnStyle);
    // 0x37 is binary 110111, so bit 3 and with it module 4 is missing. The selection stays on 4,
    // yet no tile is highlighted, because grey takes precedence over the selected look and no
    // other module is chosen in its place.
    setSummary(300, 50, 0x37);
    refresh();
    QCOMPARE(modCurrentId, 4);
    QVERIFY(!m_page->tile(4)->btnEnabled());
    QCOMPARE(m_page->tile(4)->btnStyle(), upsMod::kGreyBtnStyle);
    for (int slot = 1; slot <= 6; ++slot)
        QVERIFY(m_page->tile(slot)->btnStyle() != upsMod::kSelectedBtnStyle);
    // Module 13 has a bit but no tile with 10 modules.
    setSummary(500, 50, 0x13FF);
    refresh();
    QCOMPARE(column().size(), 10);
}

void TstModPage::scodeEntryFollowsRights()
{
    // Leaves just the 48 values of the S-Code page in the fake, without any summary values.
    m_fx.image.values.clear();
    for (int id = 11111; id <= 11158; ++id)
        m_fx.image.values[id] = QStringLiteral("1");
    m_page->show();
    QVERIFY(entry(upsMod::SCode));
    QVERIFY(qobject_cast<wgtModCode *>(m_page->stack()->widget(upsMod::SCode)));
    QVERIFY(entry(upsMod::SCode)->isHidden());
    // Level 2 is one short of what the entry needs and level 3 is the first that shows it, so the
    // two logins test both sides of the limit.
    login(2);
    QVERIFY(entry(upsMod::SCode)->isHidden());
    login(3);
    QVERIFY(!entry(upsMod::SCode)->isHidden());

    m_page->menuBar()->setCurrentItem(upsMod::SCode);
    QCOMPARE(m_page->stack()->currentIndex(), int(upsMod::SCode));
    QCOMPARE(m_fx.image.readsOf(QStringLiteral("11111-11158")), 2);
    // The log-out happens while the S-Code page is open. Hiding the entry is not enough; the stack
    // must also go back to the first page, and the two ticks after it must not read the S-Code
    // values again.
    m_fx.ctx.logOut();
    QCoreApplication::processEvents();
    QVERIFY(entry(upsMod::SCode)->isHidden());
    QCOMPARE(m_page->stack()->currentIndex(), int(upsMod::MainInput));
    m_fx.tick();
    m_fx.tick();
    QCOMPARE(m_fx.image.readsOf(QStringLiteral("11111-11158")), 2);
}

void TstModPage::pagePollsOnlyWhileShown()
{
    const QString ids = QStringLiteral("20000,20008,20009,10017-10049");
    setSummary(300, 50, 0x3F);
    m_page->show();
    QCOMPARE(m_fx.image.readsOf(ids), 2);
    m_page->hide();
    m_page->show();
    m_fx.tick();
    // Two reads from the first showing, two from the second and one from the tick make 5. The tick
    // after hiding must add none.
    QCOMPARE(m_fx.image.readsOf(ids), 5);
    m_page->hide();
    m_fx.tick();
    QCOMPARE(m_fx.image.readsOf(ids), 5);
}

// The class lives in this source file, so the generated meta-object code is included after it.
QTEST_MAIN(TstModPage)
#include "tst_modpage.moc"
