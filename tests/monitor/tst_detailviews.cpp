/*
 * Feeds made-up device values to the input/output, battery and information views and to the page
 * that holds them, then compares what they show. A test puts values by id into m_image and
 * parameter groups into m_protocol, builds a view, and triggers a read by showing it, ticking the
 * poll timer or turning a page. The fake answers within that call, so the results are compared at
 * once, with no waiting. The fakes are shared by the tests: init() resets them before each one,
 * and initTestCase() must have put m_protocol into the context first, as the views take their
 * parameter lists from it.
 */
#include <QLabel>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest>

#include <cmath>

#include "CustomEventType.h"
#include "datatable.h"
#include "dial.h"
#include "fakecommunicate.h"
#include "fakelanguage.h"
#include "fakeparagroups.h"
#include "namedchild.h"
#include "pageextend.h"
#include "qroundprogressbar.h"
#include "testcontext.h"
#include "wgtcabinfo.h"
#include "wgtinout.h"
#include "wgtmenubar.h"
#include "wgtpagecontrol.h"
#include "wgtupscabinetbattdata.h"

namespace {

// 28 ids with the range counted out: 10088-10099 alone gives 12. The same text is parsed to fill
// the values and used to count the reads, so it must list what the view asks for.
const QString kInOutIds = QStringLiteral(
    "10008,10171,10172,10068,10071,10074,10077,10088-10099,10108,10111,10114,10117,10128,10131,10137,10009,10010");
// Compared as text with the request the battery view sends, so the order and the way ranges are
// written count, not only the set of ids.
const QString kBatteryIds = QStringLiteral("10002,10050,10155,10148-10152,10194,10195");

// sendEvent delivers before it returns and does not take ownership, so the event can live on the
// stack and the view can be checked right after the call.
void post(QWidget *view, int type)
{
    QEvent event{QEvent::Type(type)};
    QCoreApplication::sendEvent(view, &event);
}

} // namespace

class TstDetailViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void inOutTable_data();
    void inOutTable();
    void inOutGaugesAndVersions_data();
    void inOutGaugesAndVersions();
    void inOutIgnoresShortOrStaleReplies();
    void inOutDisconnectClearsVersionsAndGauges();
    void viewsPollOnlyWhileShown();

    void batteryFormats_data();
    void batteryFormats();
    void batteryPages();
    void batteryNegativeLines_data();
    void batteryNegativeLines();
    void batteryDisconnect();
    void batteryWithoutProtocol();

    void detailEntries_data();
    void detailEntries();
    void cabinetPages_data();
    void cabinetPages();
    void cabinetPageChangeReadsAtOnce();

private:
    void setInOutValues(int set);
    void tick();

    FakeLanguage m_language;
    FakeCommunicate m_image;
    FakeParaGroups m_protocol;
    // Holds pointers to the fakes above, so it is declared after them: members are built in this
    // order and destroyed in reverse.
    TestContext m_ctx{&m_image, &m_language};
};

void TstDetailViews::initTestCase()
{
    m_ctx.context.protocol = &m_protocol;
}

void TstDetailViews::init()
{
    // Assigned in place, so the address held by m_ctx stays valid. This drops the values, the
    // recorded reads and the reply faults of the previous test, and byId has to be set again
    // afterwards.
    m_image = FakeCommunicate();
    m_image.byId = true;
    m_protocol.clear();
    // Tests that switch the language leave "ru:" here.
    m_language.prefix = QStringLiteral("en:");
}

// Fires the poll timer's signal by name instead of waiting for its interval. Slots connected
// directly have run by the time this returns.
void TstDetailViews::tick()
{
    QMetaObject::invokeMethod(&m_ctx.pollTimer, "timeout");
}

// Every summary position holds its id less 10000, so a cell names the position it came from;
// 10008 (the inverter version) is text, the references 230.
void TstDetailViews::setInOutValues(int set)
{
    // Each set gets the same values, so a difference between the expected tables comes from the
    // view alone.
    Q_UNUSED(set)
    QList<quint16> ids;
    parseIdList(kInOutIds, &ids);
    // 10068 becomes "6.8" and 10128 "12.8"; 10090 becomes "9", without a decimal, which is why set
    // 4 expects "8.8/8.9/9 V".
    for (quint16 id : qAsConst(ids))
        m_image.values[id] = QString::number((id - 10000) / 10.0);
    // Markup in a device text, to show that the label prints the tags as they are.
    m_image.values[10008] = QStringLiteral("INV<b>1</b>");
    m_image.values[10009] = QStringLiteral("230");
    m_image.values[10010] = QStringLiteral("230");
    m_image.values[10137] = QStringLiteral("45");
}

void TstDetailViews::inOutTable_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<QStringList>("table");   // rows 0 to 4, cells joined by "|"

    // Row 0 comes from 10068, 10088, 10108 and 10128; the next rows lie 3 ids further on in the
    // first three columns. Sets 2 and 3 show just the first of each three mains values. Row 3 has
    // no load cell and row 4 stays empty.
    QTest::newRow("set 2: whole units") << 2 << QStringList{
        "6.8 V|8.8 V|10.8 V|12.8 VA", "7.1 A|9.1 A|11.1 A|13.1 W", "7.4 Hz|9.4 Hz|11.4 Hz|45 %",
        "PF= 7.7|PF= 9.7|PF= 11.7|", "|||"};
    QTest::newRow("set 3: kilo units") << 3 << QStringList{
        "6.8 V|8.8 V|10.8 V|12.8 kVA", "7.1 A|9.1 A|11.1 A|13.1 kW", "7.4 Hz|9.4 Hz|11.4 Hz|45 %",
        "PF= 7.7|PF= 9.7|PF= 11.7|", "|||"};
    // All of 10088 to 10099 appear here, three to a cell. The joined power factors end in a space
    // because no unit follows it; the single ones have none.
    QTest::newRow("set 4: three mains values") << 4 << QStringList{
        "6.8 V|8.8/8.9/9 V|10.8 V|12.8 kVA", "7.1 A|9.1/9.2/9.3 A|11.1 A|13.1 kW",
        "7.4 Hz|9.4/9.5/9.6 Hz|11.4 Hz|45 %", "PF= 7.7|PF= 9.7/9.8/9.9 |PF= 11.7|", "|||"};
}

void TstDetailViews::inOutTable()
{
    QFETCH(int, set);
    QFETCH(QStringList, table);
    setInOutValues(set);
    wgtInOut view(set);
    view.show();
    // Showing the view reads once, without a tick.
    QCOMPARE(m_image.readsOf(kInOutIds), 1);
    QStringList shown;
    for (int row = 0; row < 5; ++row) {
        QStringList cells;
        for (int column = 0; column < 4; ++column)
            cells << view.cellText(row, column);
        shown << cells.join('|');
    }
    QCOMPARE(shown, table);
    QCOMPARE(child<QRoundProgressBar>(&view, "phaseload")->value(), 45.0);
    QCOMPARE(child<QRoundProgressBar>(&view, "phaseload")->maximum(), 150.0);
}

void TstDetailViews::inOutGaugesAndVersions_data()
{
    QTest::addColumn<QString>("mainsRef");
    QTest::addColumn<QString>("bypassRef");
    QTest::addColumn<double>("mainsEnd");
    QTest::addColumn<double>("bypassEnd");
    QTest::addColumn<QString>("major");
    QTest::addColumn<QString>("minor");
    QTest::addColumn<QString>("version");

    // A gauge ends at one and a half times its reference, cut to a whole number: 230 gives 345,
    // and 231 gives 346 from 346.5. The minor version stays as sent, so 10 is not shortened to 1.
    QTest::newRow("230 and 230") << "230" << "230" << 345.0 << 345.0 << "2" << "10" << "V2.10";
    // The bypass reference does not parse as an integer, so that gauge keeps its 360.
    QTest::newRow("230.5 is no whole number") << "231" << "230.5" << 346.0 << 360.0 << "1" << "5" << "V1.5";
    // A major version that is no number is written as 0.
    QTest::newRow("0 keeps the gauge's range") << "0" << "0" << 360.0 << 360.0 << "x" << "3" << "V0.3";
}

void TstDetailViews::inOutGaugesAndVersions()
{
    QFETCH(QString, mainsRef);
    QFETCH(QString, bypassRef);
    QFETCH(double, mainsEnd);
    QFETCH(double, bypassEnd);
    QFETCH(QString, major);
    QFETCH(QString, minor);
    QFETCH(QString, version);
    setInOutValues(2);
    m_image.values[10009] = mainsRef;
    m_image.values[10010] = bypassRef;
    m_image.values[10171] = major;
    m_image.values[10172] = minor;
    m_image.values[10068] = QStringLiteral("229.5");
    wgtInOut view(2);
    view.show();
    // The outer two gauges take their range from 10010, the middle one from 10009. The references
    // differ in the second data row, so a mix-up would show.
    QCOMPARE(child<Dial>(&view, "phaseA")->getMaxValue(), bypassEnd);
    QCOMPARE(child<Dial>(&view, "phaseB")->getMaxValue(), mainsEnd);
    QCOMPARE(child<Dial>(&view, "phaseC")->getMaxValue(), bypassEnd);
    QCOMPARE(child<Dial>(&view, "phaseA")->getValue(), 229.5);
    QCOMPARE(labelText(&view, "lblCtrlVerVal"), version);
    QCOMPARE(labelText(&view, "lblInvVerVal"), QString("INV<b>1</b>"));
    QCOMPARE(child<QLabel>(&view, "lblInvVerVal")->textFormat(), Qt::PlainText);
    QCOMPARE(labelText(&view, "lblCtrlVer"), QString("en:strFwVer:"));
    QCOMPARE(labelText(&view, "lblInvVer"), QString("en:3752:"));
    QCOMPARE(labelText(&view, "lblTitleD"), QString("en:strLoad"));
}

void TstDetailViews::inOutIgnoresShortOrStaleReplies()
{
    setInOutValues(2);
    wgtInOut view(2);
    view.show();
    QCOMPARE(view.cellText(0, 0), QString("6.8 V"));

    // The new value must stay off the screen through the three bad replies that follow; it appears
    // once a complete, current one arrives.
    m_image.values[10068] = QStringLiteral("230");
    m_image.dropRows = 1;   // 27 rows
    tick();
    QCOMPARE(view.cellText(0, 0), QString("6.8 V"));
    m_image.dropRows = 0;
    // The row count is right again, but the reply's frame is off by one, so it counts as stale.
    m_image.replyFrameOffset = 1;
    tick();
    QCOMPARE(view.cellText(0, 0), QString("6.8 V"));
    m_image.replyFrameOffset = 0;
    m_image.values.remove(10131);   // an id the model lacks keeps the whole view
    tick();
    QCOMPARE(view.cellText(0, 0), QString("6.8 V"));
    // Completes the reply again. The large value also checks that the cell writes out all digits
    // rather than 1e+06.
    m_image.values[10131] = QStringLiteral("1000000");
    tick();
    QCOMPARE(view.cellText(0, 0), QString("230 V"));
    QCOMPARE(view.cellText(1, 3), QString("1000000 W"));
}

void TstDetailViews::inOutDisconnectClearsVersionsAndGauges()
{
    setInOutValues(3);
    wgtInOut view(3);
    view.show();
    // The fakes hold no live connection, and the view answers this event by clearing itself.
    post(&view, eEventDevConnect);
    QCOMPARE(labelText(&view, "lblInvVerVal"), QString());
    QCOMPARE(labelText(&view, "lblCtrlVerVal"), QString());
    // No needle, no band, no figure; the range stays for the next reply.
    for (const char *name : {"phaseA", "phaseB", "phaseC"})
        QVERIFY(std::isnan(child<Dial>(&view, name)->getValue()));
    QCOMPARE(child<Dial>(&view, "phaseA")->getMaxValue(), 345.0);
    QVERIFY(std::isnan(child<QRoundProgressBar>(&view, "phaseload")->value()));
    QCOMPARE(view.cellText(0, 0), QString());
    QCOMPARE(view.cellText(1, 3), QString());

    // The new prefix can reach the caption only if the view looks its words up again on the
    // language event.
    m_language.prefix = QStringLiteral("ru:");
    post(&view, eEventLanguage);
    QCOMPARE(labelText(&view, "lblTitleA"), QString("ru:strByp"));
}

void TstDetailViews::viewsPollOnlyWhileShown()
{
    setInOutValues(2);
    // Set, position, number of parameters, first id: three from 10300 are requested as
    // "10300-10302". The battery view uses position 4, the information view of set 2 position 6.
    m_protocol.setGroup(2, 4, 3, 10300);
    m_protocol.setGroup(2, 6, 3, 10400);
    wgtInOut inOut(2);
    wgtUpsCabinetBattData battery(2);
    wgtCabInfo info(2);
    // The main window's own reads on a tick, with no view shown.
    m_image.reads.clear();
    tick();
    // Subtracted below, so that only the view's own reads are judged.
    const int others = m_image.reads.size();
    for (QWidget *view : QList<QWidget *>{&inOut, &battery, &info}) {
        m_image.reads.clear();
        view->show();
        const int once = m_image.reads.size();
        QVERIFY(once >= 1);
        // Hiding and showing again must not connect the view to the timer twice; a tick would then
        // read others plus twice once.
        view->hide();
        view->show();
        m_image.reads.clear();
        tick();
        QCOMPARE(m_image.reads.size(), others + once);
        view->hide();
        m_image.reads.clear();
        tick();
        QCOMPARE(m_image.reads.size(), others);
    }
    // The battery view reads its table and its values; the information view only its table.
    m_image.reads.clear();
    battery.show();
    // The table is requested before the values, and the checks below rely on that order.
    QCOMPARE(m_image.reads.size(), 2);
    QCOMPARE(m_image.reads.at(0).vIdList, QString("10300-10302"));
    QCOMPARE(m_image.reads.at(1).vIdList, kBatteryIds);
    battery.hide();
    m_image.reads.clear();
    info.show();
    QCOMPARE(m_image.reads.size(), 1);
    QCOMPARE(m_image.reads.at(0).vIdList, QString("10400-10402"));
}

void TstDetailViews::batteryFormats_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("labelName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("barName");
    QTest::addColumn<int>("bar");

    // The label keeps two decimals, while the bar takes the whole part: 12.5 gives 12.
    QTest::newRow("voltage 12.5") << 10148 << "12.5" << "lblMonomerVolt_Z" << "12.50 V" << "progressVolt_Z" << 12;
    // The bar shows the size without the sign; the label keeps the minus.
    QTest::newRow("voltage -12.5") << 10148 << "-12.5" << "lblMonomerVolt_Z" << "-12.50 V" << "progressVolt_Z" << 12;
    // The bar stops at its end, 360 for voltage and 100 for current, but the label still shows the
    // real value.
    QTest::newRow("voltage above 360") << 10149 << "400" << "lblMonomerVolt_F" << "400.00 V" << "progressVolt_F" << 360;
    QTest::newRow("current 3.25") << 10150 << "3.25" << "lblMonomerCurr_Z" << "3.25  A" << "progressCurr_Z" << 3;
    QTest::newRow("current 150 pins the bar") << 10150 << "150" << "lblMonomerCurr_Z" << "150.00  A" << "progressCurr_Z" << 100;
    QTest::newRow("capacity 85") << 10152 << "85" << "lblBattCap" << "85.0 %" << "progressBattCap" << 85;
    // Unlike the voltage, a negative capacity is not mirrored: the bar stays at 0.
    QTest::newRow("capacity -3") << 10152 << "-3" << "lblBattCap" << "-3.0 %" << "progressBattCap" << 0;
    QTest::newRow("no number reads 0") << 10152 << "abc" << "lblBattCap" << "0.0 %" << "progressBattCap" << 0;
    // An empty bar name means that the value has no bar, and the last column is not checked.
    QTest::newRow("battery number") << 10050 << "16" << "lblBattNum" << "16" << "" << 0;
    QTest::newRow("run time whole") << 10155 << "1000000" << "lblBattRunTime" << "1000000" << "" << 0;
    QTest::newRow("run time decimal") << 10155 << "12.5" << "lblBattRunTime" << "12.5" << "" << 0;
    // The state arrives as the number of a word and is looked up in the language.
    QTest::newRow("state word") << 10002 << "2290" << "lblBattSta" << "en:2290" << "" << 0;
}

void TstDetailViews::batteryFormats()
{
    QFETCH(int, id);
    QFETCH(QString, value);
    QFETCH(QString, labelName);
    QFETCH(QString, text);
    QFETCH(QString, barName);
    QFETCH(int, bar);
    QList<quint16> ids;
    parseIdList(kBatteryIds, &ids);
    // Gives each requested id a value, so the reply is complete and just the tested one stands
    // out.
    for (quint16 each : qAsConst(ids))
        m_image.values[each] = QStringLiteral("50");
    m_image.values[id] = value;
    wgtUpsCabinetBattData view(1);
    view.show();
    QCOMPARE(labelText(&view, labelName), text);
    if (!barName.isEmpty())
        QCOMPARE(child<QProgressBar>(&view, barName)->value(), bar);
}

void TstDetailViews::batteryPages()
{
    // 25 parameters at 10 rows a page make 3 pages, the last with 5 rows.
    m_protocol.setGroup(3, 4, 25, 10200);
    for (int id = 10200; id < 10225; ++id)
        m_image.values[id] = QString::number(id - 10199);
    wgtUpsCabinetBattData view(3);
    QCOMPARE(view.pageCount(), 3);
    DataTable *table = view.dataTable();
    QCOMPARE(table->height(), 280);
    QCOMPARE(table->maximumWidth(), 1094);
    QCOMPARE(table->shownCount(), 10);
    QCOMPARE(table->nameText(0), QString("en:5000"));

    // The view has not been shown, so the values come from the page change itself, not from a show
    // or a tick.
    view.pageControl()->setCurrentPage(3);
    // Parameters 21 to 25, read at once.
    QCOMPARE(table->shownCount(), 5);
    QCOMPARE(table->nameText(0), QString("en:5020"));
    QCOMPARE(table->valueText(0), QString("21"));
    QCOMPARE(table->valueText(4), QString("25"));
    QCOMPARE(m_image.readsOf(QString("10220-10224")), 1);

    // A count above the list shows only what exists.
    m_protocol.setGroup(3, 4, 4, 10200, 25);
    view.pageControl()->setCurrentPage(1);
    QCOMPARE(table->shownCount(), 4);
}

void TstDetailViews::batteryNegativeLines_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<bool>("negativeShown");
    QTest::newRow("set 0") << 0 << true;
    QTest::newRow("set 1") << 1 << true;
    QTest::newRow("set 2") << 2 << false;
    QTest::newRow("set 3") << 3 << false;
}

void TstDetailViews::batteryNegativeLines()
{
    QFETCH(int, set);
    QFETCH(bool, negativeShown);
    wgtUpsCabinetBattData view(set);
    // isVisible() is true only for children of a shown window, so without this the positive cases
    // would fail.
    view.show();
    QCOMPARE(child<QWidget>(&view, "widget_3")->isVisible(), negativeShown);
    QCOMPARE(child<QWidget>(&view, "widget_4")->isVisible(), negativeShown);
    QVERIFY(child<QWidget>(&view, "progressVolt_Z")->isVisible());
    // The voltage caption is the voltage word from the start, in every set.
    QCOMPARE(labelText(&view, "lblBattCapName_2"), QString("en:strBattVolt"));
}

void TstDetailViews::batteryDisconnect()
{
    QList<quint16> ids;
    parseIdList(kBatteryIds, &ids);
    for (quint16 each : qAsConst(ids))
        m_image.values[each] = QStringLiteral("50");
    m_protocol.setGroup(2, 4, 2, 10300);
    m_image.values[10300] = QStringLiteral("7");
    m_image.values[10301] = QStringLiteral("8");
    wgtUpsCabinetBattData view(2);
    view.show();
    QCOMPARE(labelText(&view, "lblMonomerVolt_Z"), QString("50.00 V"));
    post(&view, eEventDevConnect);
    for (const char *label : {"lblBattSta", "lblBattNum", "lblBattRunTime", "lblMonomerVolt_Z", "lblMonomerCurr_Z",
                              "lblBattCap"})
        QCOMPARE(labelText(&view, label), QString());
    for (const char *bar : {"progressVolt_Z", "progressCurr_Z", "progressBattCap"})
        QCOMPARE(child<QProgressBar>(&view, bar)->value(), 0);
    // The parameter table keeps its names, not its values.
    QCOMPARE(view.dataTable()->nameText(0), QString("en:5000"));
    QCOMPARE(view.dataTable()->valueText(0), QString());

    // The names are translated even after the values have been cleared.
    m_language.prefix = QStringLiteral("ru:");
    post(&view, eEventLanguage);
    QCOMPARE(labelText(&view, "lblChargeSta"), QString("ru:strBattState"));
    QCOMPARE(view.dataTable()->nameText(0), QString("ru:5000"));
}

void TstDetailViews::batteryWithoutProtocol()
{
    // Null just while the two views are built. It is restored before the first check, because a
    // failing QCOMPARE leaves the function and would hand the null to the tests after it.
    m_ctx.context.protocol = nullptr;
    wgtUpsCabinetBattData battery(2);
    wgtCabInfo info(2);
    m_ctx.context.protocol = &m_protocol;
    QCOMPARE(battery.pageCount(), 0);
    QCOMPARE(battery.dataTable()->shownCount(), 0);
    QCOMPARE(info.totalPages(), 0);
    QCOMPARE(info.dataTable()->shownCount(), 0);
    // With no rows there is nothing to request, so even showing the view sends no read.
    info.show();
    QCOMPARE(m_image.reads.size(), 0);
}

void TstDetailViews::detailEntries_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<QStringList>("views");

    const QStringList threePhase{"wgtBypass", "wgtMain", "wgtOutPut", "wgtLoad", "wgtUpsCabinetBattData"};
    QTest::newRow("set 0") << 0 << threePhase;
    QTest::newRow("set 1") << 1 << (threePhase + QStringList{"wgtCabInfo"});
    for (int set : {2, 3, 4})
        QTest::newRow(qPrintable(QStringLiteral("set %1").arg(set)))
            << set << QStringList{"wgtInOut", "wgtUpsCabinetBattData", "wgtCabInfo"};
}

void TstDetailViews::detailEntries()
{
    QFETCH(int, set);
    QFETCH(QStringList, views);
    PageExtend page(set);
    QStringList classes;
    // The class name comes from the meta-object, so a view without Q_OBJECT would report its base
    // class here.
    for (int i = 0; i < page.stack()->count(); ++i)
        classes << QString::fromLatin1(page.stack()->widget(i)->metaObject()->className());
    QCOMPARE(classes, views);
    QCOMPARE(page.stack()->currentIndex(), 0);
    QCOMPARE(page.stack()->maximumWidth(), 1075);

    // A button shows the view at its position.
    QMetaObject::invokeMethod(page.getMenuBar(), "onItemClicked", Q_ARG(int, views.size() - 1));
    QCOMPARE(page.stack()->currentIndex(), views.size() - 1);
    // One past the last view: with three views, index 2 is chosen above and 3 leaves it in place.
    QMetaObject::invokeMethod(page.getMenuBar(), "onItemClicked", Q_ARG(int, views.size()));
    QCOMPARE(page.stack()->currentIndex(), views.size() - 1);
}

void TstDetailViews::cabinetPages_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("lastPageRows");
    // A page holds 16 rows, so 16 still fit on one page, 17 put 1 row on a second, and 23 leave 7.
    QTest::newRow("16: one page") << 2 << 6 << 16 << 1 << 16;
    QTest::newRow("17: two pages") << 3 << 6 << 17 << 2 << 1;
    QTest::newRow("0: no pages") << 2 << 6 << 0 << 0 << 0;
    QTest::newRow("set 0 takes position 5") << 0 << 5 << 23 << 2 << 7;
}

void TstDetailViews::cabinetPages()
{
    QFETCH(int, set);
    QFETCH(int, position);
    QFETCH(int, count);
    QFETCH(int, pages);
    QFETCH(int, lastPageRows);
    m_protocol.setGroup(set, position, count, 10400);
    wgtCabInfo view(set);
    QCOMPARE(view.totalPages(), pages);
    QCOMPARE(view.dataTable()->maximumSize(), set == 0 ? QSize(876, 426) : QSize(1075, 476));
    QCOMPARE(view.dataTable()->height(), set == 0 ? 426 : 476);
    // With no pages this asks for page 0, and the table must stay empty.
    view.pager()->setCurrentPage(pages);
    QCOMPARE(view.dataTable()->shownCount(), lastPageRows);
    // Numbering runs on across pages: the first name on page 2 is 5000 + 16, "en:5016".
    if (pages > 1)
        QCOMPARE(view.dataTable()->nameText(0), QString("en:%1").arg(5000 + 16 * (pages - 1)));
}

void TstDetailViews::cabinetPageChangeReadsAtOnce()
{
    // 40 parameters fill two pages and leave 8 for the third, offsets 32 to 39, hence 10432-10439
    // and 10439 in row 7.
    m_protocol.setGroup(2, 6, 40, 10400);
    for (int id = 10400; id < 10440; ++id)
        m_image.values[id] = QString::number(id);
    wgtCabInfo view(2);
    QCOMPARE(view.totalPages(), 3);
    // Building the view reads nothing, so the single read counted below belongs to the page
    // change.
    QVERIFY(m_image.reads.isEmpty());
    view.pager()->setCurrentPage(3);
    QCOMPARE(m_image.reads.size(), 1);
    QCOMPARE(m_image.reads.first().vIdList, QString("10432-10439"));
    QCOMPARE(view.dataTable()->valueText(7), QString("10439"));
}

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source, not in a header.
QTEST_MAIN(TstDetailViews)
#include "tst_detailviews.moc"
