/*
 * Checks the bypass, mains, output and load views and the wave-form chart value by value, with
 * prepared texts in place of a device. A test puts texts under ids in m_image and shows a view,
 * which reads once on being shown; then it compares cells, gauges and rings with what those ids
 * must give. Later readings come from changing m_image and calling tick. Because fill derives a
 * text from its id, a view that takes a value from the wrong id shows a wrong number. Faulty
 * replies are made by dropping rows or shifting the frame id, and must leave the view as it was.
 */
#include <QLabel>
#include <QtTest>

#include <cmath>

#include "CustomEventType.h"
#include "IdList.h"
#include "dial.h"
#include "fakecommunicate.h"
#include "fakelanguage.h"
#include "namedchild.h"
#include "pageupsscope.h"
#include "qcustomplot.h"
#include "qroundprogressbar.h"
#include "testcontext.h"
#include "wgtbypass.h"
#include "wgtload.h"
#include "wgtmain.h"
#include "wgtmenubar.h"
#include "wgtmenuitem.h"
#include "wgtoutput.h"
#include "wgtwaveformview.h"

namespace {

// The lists must be the exact texts the views ask with, since phaseTables counts the reads of
// each. A range such as 10068-10079 stands for twelve ids: four quantities of three phases.
const QString kBypassIds = QStringLiteral("10179,10180,10008,10010,10171,10172,10068-10079,10083-10085,10007");
const QString kMainsIds = QStringLiteral("10007-10010,10088-10099,10103,10104,10013");
const QString kOutputIds = QStringLiteral("10007-10010,10108-10119,10123,10124");
const QString kLoadIds = QStringLiteral("10128-10139,10007");

// sendEvent delivers before it returns and does not take the event over, so an event on the stack
// will do and the caller can check the view at once.
void send(QWidget *view, int type)
{
    QEvent event{QEvent::Type(type)};
    QCoreApplication::sendEvent(view, &event);
}

// A kind other than "bypass" and "mains" gives the output view. The view has no parent, so the
// caller must delete it; the tests hold it in a unique_ptr, which also works when a failed check
// returns early.
PhaseView *makeView(const QString &kind, int set)
{
    if (kind == QLatin1String("bypass"))
        return new wgtBypass(set);
    if (kind == QLatin1String("mains"))
        return new wgtMain(set);
    return new wgtOutPut(set);
}

} // namespace

// The bypass, mains, output and load views of page sets 0 and 1 and the wave-form chart,
// against a stand-in for the device image.
class TstSets01Views : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void phaseTables_data();
    void phaseTables();
    void gaugeRanges_data();
    void gaugeRanges();
    void onePhaseAndBack_data();
    void onePhaseAndBack();
    void shortOrStaleRepliesIgnored_data();
    void shortOrStaleRepliesIgnored();
    void bypassInformationAndRowFour_data();
    void bypassInformationAndRowFour();
    void disconnectClearsGaugesAndVersions();

    void loadTables_data();
    void loadTables();
    void loadDisconnect();

    void waveIds();
    void waveSamples_data();
    void waveSamples();
    void waveRange();
    void wavePollsWhileShownOnly();
    void waveMenuChoosesTheQuantity();

private:
    // Every id holds its number less 10000, so a cell names the id it came from.
    void fill(const QString &ids);
    // Fires the poll timer's signal by name, so a test gets the next reading without waiting for
    // the interval.
    void tick() { QMetaObject::invokeMethod(&m_ctx.pollTimer, "timeout"); }

    FakeLanguage m_language;
    FakeCommunicate m_image;
    // Must stay below the two members above: it is built from their addresses and has to be
    // destroyed before them.
    TestContext m_ctx{&m_image, &m_language};
};

void TstSets01Views::init()
{
    // Assigning a new value keeps the object at the address m_ctx was given, while it drops the
    // values, recorded reads and reply faults of the data row before.
    m_image = FakeCommunicate();
    m_image.byId = true;
}

void TstSets01Views::fill(const QString &ids)
{
    QList<quint16> list;
    parseIdList(ids, &list);
    for (quint16 id : list)
        m_image.values.insert(id, QString::number(id - 10000));
    // These come after the loop because they replace what it wrote. A 7 in both phase codes turns
    // on three phases, and 230 as the reference puts the gauge end at 345; the loop's "10" would
    // put it at 15, far below a reading such as 109. They are inserted even when the list does not
    // name them.
    m_image.values.insert(10007, QStringLiteral("7"));
    m_image.values.insert(10013, QStringLiteral("7"));
    m_image.values.insert(10009, QStringLiteral("230"));
    m_image.values.insert(10010, QStringLiteral("230"));
}

void TstSets01Views::phaseTables_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("ids");
    QTest::addColumn<int>("firstVoltageId");
    QTest::newRow("bypass") << "bypass" << kBypassIds << 10068;
    QTest::newRow("mains") << "mains" << kMainsIds << 10088;
    QTest::newRow("output") << "output" << kOutputIds << 10108;
}

// Rows 0 to 3 of each view: voltage, current, frequency, power factor of phases A, B, C.
void TstSets01Views::phaseTables()
{
    QFETCH(QString, kind);
    QFETCH(QString, ids);
    QFETCH(int, firstVoltageId);
    fill(ids);
    std::unique_ptr<PhaseView> view(makeView(kind, 0));
    view->show();
    QCOMPARE(m_image.readsOf(ids), 1);
    const char *formats[] = {"%1 V", "%1 A", "%1 Hz", "PF= %1"};
    // Rows step by three ids and columns by one: in the bypass view row 1, column 2 is 68 + 3 + 2,
    // so the cell must read "73 A", from id 10073.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column)
            QCOMPARE(view->cellText(row, column),
                     QString::fromLatin1(formats[row]).arg(firstVoltageId - 10000 + 3 * row + column));
    }
    QCOMPARE(child<Dial>(view.get(), "phaseB")->getValue(), double(firstVoltageId - 10000 + 1));
    if (kind != QLatin1String("bypass")) {
        // 103 and 123 are ids 10103 and 10123 less 10000. The id after each holds the frequency,
        // so mains shows "103 V" and "104 Hz".
        const int rated = kind == QLatin1String("mains") ? 103 : 123;
        QCOMPARE(view->cellText(4, 0), m_language.getWord(kind == QLatin1String("mains") ? QStringLiteral("strRatedInput")
                                                                                          : QStringLiteral("strRatedOutput")));
        QCOMPARE(view->cellText(4, 1), QStringLiteral("%1 V").arg(rated));
        QCOMPARE(view->cellText(4, 2), QStringLiteral("%1 Hz").arg(rated + 1));
        QVERIFY(!child<QLabel>(view.get(), "lblCtrlVer")->isVisible());
    }
}

void TstSets01Views::gaugeRanges_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("referenceId");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<int>("end");
    for (const char *kind : {"bypass", "mains", "output"}) {
        // The mains gauges scale by 10009, the bypass and output gauges by 10010. The end is one
        // and a half times the reference with the fraction cut: 221 gives 331.5 and so 331. For a
        // reference of 0 the end is 360 instead of an empty range.
        const int id = qstrcmp(kind, "mains") == 0 ? 10009 : 10010;
        QTest::newRow(qPrintable(QStringLiteral("%1 220").arg(kind))) << kind << id << "220" << 330;
        QTest::newRow(qPrintable(QStringLiteral("%1 221").arg(kind))) << kind << id << "221" << 331;
        QTest::newRow(qPrintable(QStringLiteral("%1 0").arg(kind))) << kind << id << "0" << 360;
    }
}

void TstSets01Views::gaugeRanges()
{
    QFETCH(QString, kind);
    QFETCH(int, referenceId);
    QFETCH(QString, reference);
    QFETCH(int, end);
    fill(kind == QLatin1String("bypass") ? kBypassIds : kind == QLatin1String("mains") ? kMainsIds : kOutputIds);
    // Set before show(), because that is when the view takes its first reading. If the view used
    // the other id, its 100 would give an end of 150.
    m_image.values.insert(referenceId, reference);
    // The other reference must not matter.
    m_image.values.insert(referenceId == 10009 ? 10010 : 10009, QStringLiteral("100"));
    std::unique_ptr<PhaseView> view(makeView(kind, 0));
    view->show();
    for (const char *dial : {"phaseA", "phaseB", "phaseC"})
        QCOMPARE(child<Dial>(view.get(), dial)->getMaxValue(), double(end));
}

void TstSets01Views::onePhaseAndBack_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("configId");
    QTest::newRow("bypass") << "bypass" << 10007;
    // Mains takes its phase code from 10013. fill leaves 10007 at 7, so a mains view that looked
    // there would keep three phases and fail.
    QTest::newRow("mains") << "mains" << 10013;
    QTest::newRow("output") << "output" << 10007;
}

void TstSets01Views::onePhaseAndBack()
{
    QFETCH(QString, kind);
    QFETCH(int, configId);
    fill(kind == QLatin1String("bypass") ? kBypassIds : kind == QLatin1String("mains") ? kMainsIds : kOutputIds);
    m_image.values.insert(configId, QStringLiteral("1"));
    std::unique_ptr<PhaseView> view(makeView(kind, 0));
    view->show();
    for (int row = 0; row < 4; ++row) {
        QVERIFY(view->cellText(row, 0) != QLatin1String("- -"));
        QCOMPARE(view->cellText(row, 1), QStringLiteral("- -"));
        QCOMPARE(view->cellText(row, 2), QStringLiteral("- -"));
    }
    QVERIFY(child<Dial>(view.get(), "phaseA")->isDataValid());
    QVERIFY(!child<Dial>(view.get(), "phaseB")->isDataValid());
    QVERIFY(!child<Dial>(view.get(), "phaseC")->isDataValid());
    // The phase code counts anew with each reading, so going back to 7 must bring phases B and C
    // back on the next poll, without showing the view again.
    m_image.values.insert(configId, QStringLiteral("7"));
    tick();
    QVERIFY(child<Dial>(view.get(), "phaseC")->isDataValid());
    QVERIFY(view->cellText(0, 2) != QLatin1String("- -"));
}

void TstSets01Views::shortOrStaleRepliesIgnored_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("stale");
    for (const char *kind : {"bypass", "mains", "output"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 one row short").arg(kind))) << kind << false;
        QTest::newRow(qPrintable(QStringLiteral("%1 stale frame").arg(kind))) << kind << true;
    }
}

void TstSets01Views::shortOrStaleRepliesIgnored()
{
    QFETCH(QString, kind);
    QFETCH(bool, stale);
    // One fault is set before the first read: a missing row or a frame id off by one. The view
    // must then drop the whole reply instead of filling the cells it could.
    fill(kind == QLatin1String("bypass") ? kBypassIds : kind == QLatin1String("mains") ? kMainsIds : kOutputIds);
    (stale ? m_image.readFrameOffset : m_image.dropRows) = 1;
    std::unique_ptr<PhaseView> view(makeView(kind, 0));
    view->show();
    // The blank state of before the first reply stands.
    QCOMPARE(view->cellText(0, 0), QStringLiteral("- -"));
    QVERIFY(std::isnan(child<Dial>(view.get(), "phaseA")->getValue()));
}

void TstSets01Views::bypassInformationAndRowFour_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("rowFour");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("values");
    // Set 0 shows one version, then the text of 10008, then a blank; set 1 puts a second version
    // before that text and leaves row four empty. A version joins two ids with a dot, so 2 and 10
    // give V2.10, not V2.1. The hours must keep all their digits: 1000000 must not turn into
    // 1e+06, and the .5 of 17520.5 must stay.
    QTest::newRow("set 0") << 0 << "1000000" << "en:1784:  1000000 h"
                           << QStringList{"en:1783:", "en:3752:", ""} << QStringList{"V2.10", "<b>TL</b>", ""};
    QTest::newRow("set 0 fraction") << 0 << "17520.5" << "en:1784:  17520.5 h"
                                    << QStringList{"en:1783:", "en:3752:", ""} << QStringList{"V2.10", "<b>TL</b>", ""};
    QTest::newRow("set 1") << 1 << "17520" << ""
                           << QStringList{"en:3345:", "en:3346:", "en:3752:"} << QStringList{"V2.10", "V3.1", "<b>TL</b>"};
}

void TstSets01Views::bypassInformationAndRowFour()
{
    QFETCH(int, set);
    QFETCH(QString, hours);
    QFETCH(QString, rowFour);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, values);
    fill(kBypassIds);
    // These inserts must follow fill, which would overwrite them with the id numbers.
    m_image.values.insert(10085, hours);
    m_image.values.insert(10171, QStringLiteral("2"));
    m_image.values.insert(10172, QStringLiteral("10"));
    m_image.values.insert(10179, QStringLiteral("3"));
    m_image.values.insert(10180, QStringLiteral("1"));
    m_image.values.insert(10008, QStringLiteral("<b>TL</b>"));
    wgtBypass view(set);
    view.show();
    QCOMPARE(view.cellText(4, 0), rowFour);
    const char *captionLabels[] = {"lblCtrlVer", "lblIRecVer", "lblInvVer"};
    const char *valueLabels[] = {"lblCtrlVerVal", "lblIRecVerVal", "lblInvVerVal"};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(child<QLabel>(&view, captionLabels[i])->text(), captions.at(i));
        QCOMPARE(child<QLabel>(&view, valueLabels[i])->text(), values.at(i));
        // text() returns the tags in either format, so the format is checked too: with QLabel's
        // default automatic format, <b>TL</b> would be drawn as a bold TL.
        QCOMPARE(child<QLabel>(&view, valueLabels[i])->textFormat(), Qt::PlainText);
    }
}

void TstSets01Views::disconnectClearsGaugesAndVersions()
{
    fill(kBypassIds);
    wgtBypass view(0);
    view.show();
    // Proves that a reading came in; otherwise the blanks below could be those of a new view.
    QVERIFY(child<Dial>(&view, "phaseA")->getValue() > 0);
    send(&view, eEventDevConnect);
    for (const char *dial : {"phaseA", "phaseB", "phaseC"})
        QVERIFY(std::isnan(child<Dial>(&view, dial)->getValue()));
    for (const char *label : {"lblCtrlVerVal", "lblIRecVerVal"})
        QCOMPARE(child<QLabel>(&view, label)->text(), QStringLiteral("- -"));
    QCOMPARE(view.cellText(0, 0), QStringLiteral("- -"));
    QCOMPARE(view.cellText(4, 0), QStringLiteral("en:1784:  - -"));
}

void TstSets01Views::loadTables_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<QString>("config");
    QTest::addColumn<QStringList>("rowZero");
    QTest::addColumn<QStringList>("rowTwo");
    QTest::addColumn<bool>("threeRings");
    // Columns B and C show the numbers from fill, so 10129 gives "129 kVA", while the test sets
    // column A to 12.5 and 45. Page set 2 shows one phase even with code 7, and has plain VA and W
    // where sets 0 and 1 have kVA and kW.
    QTest::newRow("three phases") << 0 << "7" << QStringList{"12.5 kVA", "129 kVA", "130 kVA"}
                                  << QStringList{"45 %", "138 %", "139 %"} << true;
    QTest::newRow("one phase") << 1 << "1" << QStringList{"12.5 kVA", "- -", "- -"}
                               << QStringList{"45 %", "- -", "- -"} << false;
    QTest::newRow("page set 2") << 2 << "7" << QStringList{"12.5 VA", "- -", "- -"}
                                << QStringList{"45 %", "- -", "- -"} << false;
}

void TstSets01Views::loadTables()
{
    QFETCH(int, set);
    QFETCH(QString, config);
    QFETCH(QStringList, rowZero);
    QFETCH(QStringList, rowTwo);
    QFETCH(bool, threeRings);
    fill(kLoadIds);
    m_image.values.insert(10128, QStringLiteral("12.5"));
    m_image.values.insert(10137, QStringLiteral("45"));
    m_image.values.insert(10007, config);
    wgtLoad view(set);
    view.show();
    for (int column = 0; column < 3; ++column) {
        QCOMPARE(view.cellText(0, column), rowZero.at(column));
        QCOMPARE(view.cellText(2, column), rowTwo.at(column));
    }
    QCOMPARE(view.cellText(1, 0), set == 2 ? QStringLiteral("131 W") : QStringLiteral("131 kW"));
    QCOMPARE(view.cellText(3, 0), QString());
    QCOMPARE(child<QRoundProgressBar>(&view, "phaseA")->value(), 45.0);
    QCOMPARE(child<QRoundProgressBar>(&view, "phaseB")->isDataValid(), threeRings);
    QCOMPARE(child<QRoundProgressBar>(&view, "phaseC")->isDataValid(), threeRings);
    // Rows one short: nothing changes.
    m_image.values.insert(10137, QStringLiteral("99"));
    // The image now holds 99, but the short reply must be dropped whole, so the ring stays at 45.
    m_image.dropRows = 1;
    tick();
    QCOMPARE(child<QRoundProgressBar>(&view, "phaseA")->value(), 45.0);
}

void TstSets01Views::loadDisconnect()
{
    fill(kLoadIds);
    wgtLoad view(0);
    view.show();
    send(&view, eEventLanguage);   // not handled: nothing changes
    QCOMPARE(child<QLabel>(&view, "lbltitle_A")->text(), QStringLiteral("A"));
    send(&view, eEventDevConnect);
    for (const char *ring : {"phaseA", "phaseB", "phaseC"})
        QVERIFY(std::isnan(child<QRoundProgressBar>(&view, ring)->value()));
    QCOMPARE(view.cellText(0, 0), QStringLiteral("- -"));
}

void TstSets01Views::waveIds()
{
    // Three phases of 120 samples make 360 ids for each quantity, so the list of quantity q starts
    // at 12243 + 360 * q, which is 12963 for 2. A number outside the three quantities gives an
    // empty list.
    QCOMPARE(wgtWaveFormView::idsOf(0), QStringLiteral("12243-12602"));
    QCOMPARE(wgtWaveFormView::idsOf(1), QStringLiteral("12603-12962"));
    QCOMPARE(wgtWaveFormView::idsOf(2), QStringLiteral("12963-13322"));
    QCOMPARE(wgtWaveFormView::idsOf(5), QString());
    wgtWaveFormView view;
    view.show();
    QCOMPARE(m_image.reads.last().vIdList, QStringLiteral("12243-12602"));
    // Choosing a quantity on a shown view reads at once, so the tick makes it two reads. Quantity
    // 5 has no ids: neither the choice nor the next tick may send a read, not even one with an
    // empty list.
    view.getCurrentID(2);
    QCOMPARE(m_image.reads.last().vIdList, QStringLiteral("12963-13322"));
    tick();
    QCOMPARE(m_image.readsOf(QStringLiteral("12963-13322")), 2);
    view.getCurrentID(5);
    tick();
    QCOMPARE(m_image.readsOf(QStringLiteral("12963-13322")), 2);
    QCOMPARE(m_image.readsOf(QString()), 0);
}

void TstSets01Views::waveSamples_data()
{
    // Samples are signed 16-bit numbers that may arrive as unsigned text: from 32768 up, 65536 is
    // taken off, so 65236 gives -300. Text that is not a whole number counts as 0.
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("sample");
    QTest::newRow("plain") << "300" << 300.0;
    QTest::newRow("negative") << "-300" << -300.0;
    QTest::newRow("16-bit negative") << "65236" << -300.0;
    QTest::newRow("65535") << "65535" << -1.0;
    QTest::newRow("32768") << "32768" << -32768.0;
    QTest::newRow("not whole") << "12.5" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
}

void TstSets01Views::waveSamples()
{
    QFETCH(QString, text);
    QFETCH(double, sample);
    QCOMPARE(wgtWaveFormView::sample(text), sample);
}

void TstSets01Views::waveRange()
{
    wgtWaveFormView view;
    auto *plot = child<QCustomPlot>(&view, "customPlot");
    // Peaks 300, 310, 305 in the three phases.
    for (int id = 12243; id <= 12602; ++id) {
        // phase is the number of the block of 120 ids. 12243 % 120 is 3, so remainder 7 comes once
        // in each block, at sample 4, and the expression gives 300, 310 and 305 there.
        const int phase = (id - 12243) / 120;
        m_image.values.insert(id, QString::number(id % 120 == 7 ? 300 + 5 * (phase == 1 ? 2 : phase) : 10));
    }
    view.show();
    QCOMPARE(view.trace(1).size(), 120);
    // The range is symmetric and a fifth above the largest magnitude of all three phases: 310 *
    // 1.2 = 372, and further down 300 * 1.2 = 360.
    QCOMPARE(plot->yAxis->range().upper, 372.0);
    QCOMPARE(plot->yAxis->range().lower, -372.0);
    // All negative, peak -300: the negative peak sets the range.
    for (int id = 12243; id <= 12602; ++id)
        m_image.values.insert(id, id % 120 == 7 ? QStringLiteral("-300") : QStringLiteral("-5"));
    tick();
    QCOMPARE(plot->yAxis->range().upper, 360.0);
    QCOMPARE(plot->yAxis->range().lower, -360.0);
    // All zero keeps the range; 359 rows change nothing.
    for (int id = 12243; id <= 12602; ++id)
        m_image.values.insert(id, QStringLiteral("0"));
    tick();
    QCOMPARE(plot->yAxis->range().upper, 360.0);
    // If the short reply were used, the first sample would be 1000 and the range would grow.
    m_image.values.insert(12243, QStringLiteral("1000"));
    m_image.dropRows = 1;
    tick();
    QCOMPARE(view.trace(0).first(), 0.0);
    QCOMPARE(plot->graph(0)->dataCount(), 120);
}

void TstSets01Views::wavePollsWhileShownOnly()
{
    wgtWaveFormView view;
    view.show();
    view.hide();
    view.show();
    QCOMPARE(m_image.readsOf(QStringLiteral("12243-12602")), 2);
    tick();
    // One more read for one tick proves that the second show did not connect the view to the poll
    // timer twice.
    QCOMPARE(m_image.readsOf(QStringLiteral("12243-12602")), 3);
    view.hide();
    tick();
    QCOMPARE(m_image.readsOf(QStringLiteral("12243-12602")), 3);
}

void TstSets01Views::waveMenuChoosesTheQuantity()
{
    pageUpsScope page;
    page.show();
    QCOMPARE(page.waveView()->objectName(), QStringLiteral("wgtScope"));
    QCOMPARE(page.waveView()->group(), 0);
    const int before = m_image.readsOf(QStringLiteral("12963-13322"));
    const QList<WgtMenuItem *> items = page.menuBar()->findChildren<WgtMenuItem *>();
    QCOMPARE(items.size(), 3);
    // The entries are taken in child order, so item 2 must be the entry of quantity 2, whose ids
    // start at 12963.
    QTest::mousePress(items.at(2), Qt::LeftButton);
    QCOMPARE(page.waveView()->group(), 2);
    QCOMPARE(m_image.readsOf(QStringLiteral("12963-13322")), before + 1);
    // The entry already checked reads again.
    QTest::mousePress(items.at(2), Qt::LeftButton);
    QCOMPARE(m_image.readsOf(QStringLiteral("12963-13322")), before + 2);
}

QTEST_MAIN(TstSets01Views)
#include "tst_sets01views.moc"
