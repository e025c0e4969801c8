/*
 * Feeds the alarm box and the power-flow diagram prepared rows through a fake data core and reads
 * back what their child widgets show. A test stores rows in m_core.replies under an id list,
 * causes a read with show() or tick(), then compares texts, style sheets, pictures or decoded
 * codes. init() renews the fake before each test, so replies, read counts and frame offsets don't
 * carry over, while the language object lives for the whole run. Replies are expected to have
 * arrived when show() or tick() returns; the diagram's animation steps run on their own time and
 * have to be waited for.
 */
#include <QImage>
#include <QLabel>
#include <QTimer>
#include <QtTest>

#include "CustomEventType.h"
#include "LanguageInterface.h"
#include "alarmcontrol.h"
#include "corelanguage.h"
#include "cuslable.h"
#include "fakecommunicate.h"
#include "flowlines.h"
#include "namedchild.h"
#include "programlanguage.h"
#include "testcontext.h"
#include "valuerows.h"
#include "wgtflow.h"

namespace {

using Alarm = QMap<QString, QString>;

// One row of the active alarm list as the request path answers receive type 4.
Alarm alarm(int nameStrId, int level, int bId = 0, int devType = 2)
{
    // A bId other than 0 becomes a prefix in the box: bId 2 puts "2#" before the alarm's name.
    return {{"devType", QString::number(devType)}, {"devId", "0"}, {"bId", QString::number(bId)},
            {"sts", "1"}, {"nameStrId", QString::number(nameStrId)},
            {"almLevel", QString::number(level)}, {"time", "1767225600"}};
}

QLabel *message(QWidget *box, int row)
{
    // The first label carries no number, so the names come from a table. row must be 0, 1 or 2,
    // with 0 for the newest alarm.
    static const char *const names[] = {"lblAlarmMsg", "lblAlarmMsg_2", "lblAlarmMsg_3"};
    return child<QLabel>(box, names[row]);
}

QLabel *badge(QWidget *box, int row)
{
    // Badges are numbered from 1, so row 0 is lblNo_1.
    return child<QLabel>(box, QStringLiteral("lblNo_%1").arg(row + 1));
}

// Style sheet of a badge whose row holds an alarm. A row without one has an empty style sheet,
// which is how the tests tell them apart.
const QString kBadge = QStringLiteral("border-image: url(:/image/redAlm.png);");

QImage rendered(QWidget *widget)
{
    // A new QImage holds undefined pixels and render() may leave some untouched, so without the
    // fill two equal widgets could give different images.
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    widget->render(&image);
    return image;
}

} // namespace

// The alarm box and the power-flow diagram against a stand-in data core, with the real words.
class TstOverviewWidgets : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds these by name: the first two run once around the whole run, init() before each
    // test and again before each of its data rows.
    void initTestCase();
    void cleanupTestCase();
    void init();

    void alarmBoxShowsTheThreeNewest_data();
    void alarmBoxShowsTheThreeNewest();
    void alarmBoxEmptiesRowsWithoutAlarm();
    void alarmBoxIgnoresStaleAndHiddenReplies();
    void alarmBoxBlanksOnDisconnect();
    void alarmBoxTextIsPlain();
    void alarmBoxPollsOnceWhileShown();

    void flowReadsItsCodes();
    void flowIgnoresWrongReplies_data();
    void flowIgnoresWrongReplies();
    void flowPicturesFollowAtTheNextStep();
    void flowDashCycle();
    void flowDrawsThePathsInUse();
    void flowClearsOnDisconnect();
    void flowCellsKeepTheirPlaces();

private:
    QString word(int number) const { return m_ctx.context.language->getWord(number); }
    // Fires the shared poll timer by hand, so a test decides when a poll happens and needn't wait
    // for one.
    void tick() { QMetaObject::invokeMethod(&m_ctx.pollTimer, "timeout"); }

    // The order of these members matters: m_ctx is built from the address of m_core and from the
    // language object, so both must be constructed before it.
    FakeCommunicate m_core;
    ProgramLanguage m_language;
    TestContext m_ctx{&m_core, m_language.language};
};

void TstOverviewWidgets::initTestCase()
{
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    QVERIFY(m_language.language);
    // The alarm rows take their names from the data core's language, as the window sets it.
    setCoreLanguage(m_language.language);
}

void TstOverviewWidgets::cleanupTestCase()
{
    // Taken back before m_language is destroyed, so that the core isn't left with a pointer to a
    // dead object.
    setCoreLanguage(nullptr);
}

// The fake is assigned in place, so the pointer held by m_ctx stays valid while the read log
// starts again from zero.
void TstOverviewWidgets::init()
{
    // Reads answered only with the rows kept for their id list; every write with one "sts" "1".
    m_core = FakeCommunicate();
    m_core.repliesOnly = true;
    m_core.answerWrites = true;
    m_core.writeRows = {{{QStringLiteral("sts"), QStringLiteral("1")}}};
    m_ctx.context.language->setLanguage(1);
}

void TstOverviewWidgets::alarmBoxShowsTheThreeNewest_data()
{
    // texts and colors run from row 0 to row 2. An empty text means the row must be blank, and its
    // color is then not compared.
    QTest::addColumn<Rows>("alarms");
    QTest::addColumn<QStringList>("texts");
    // Level 3 is expected as #ffaa00 and level 4 as #FF0000, with white for the rest. Upper and
    // lower case matter, since style sheets are compared as text.
    QTest::addColumn<QStringList>("colors");

    // The list holds the oldest first; the box shows the newest first.
    QTest::newRow("five alarms") << Rows{alarm(2419, 4), alarm(2424, 3), alarm(1664, 2), alarm(1665, 4), alarm(1666, 3, 2)}
                                 << QStringList{"2#" + word(1666), word(1665), word(1664)}
                                 << QStringList{"#ffaa00", "#FF0000", "#FFFFFF"};
    // The two newest entries have devType 0 and must be dropped before the newest three are
    // picked. Picking first would leave 2424, 1664 and 1665, and the filter would then keep 2424
    // alone.
    QTest::newRow("panel alarms are not the UPS's")
        << Rows{alarm(2419, 3), alarm(2424, 4), alarm(1664, 3, 0, 0), alarm(1665, 4, 0, 0)}
        << QStringList{word(2424), word(2419), QString()} << QStringList{"#FF0000", "#ffaa00", QString()};
    // 0 and 7 lie below and above the two coloured levels, so a test for "at least 3" would fail
    // here.
    QTest::newRow("other levels are white") << Rows{alarm(2419, 0), alarm(2424, 7)}
                                            << QStringList{word(2424), word(2419), QString()}
                                            << QStringList{"#FFFFFF", "#FFFFFF", QString()};
}

void TstOverviewWidgets::alarmBoxShowsTheThreeNewest()
{
    QFETCH(Rows, alarms);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, colors);

    // Must be stored before show(), which reads at once without waiting for the timer.
    m_core.replies.insert("1000", alarms);
    AlarmControl box;
    box.show();
    QCOMPARE(m_core.readsOf("1000"), 1);
    const RequestRecord read = m_core.lastRead("1000");
    QCOMPARE(read.type, 1);
    // The request names devType 0 although the rows shown have devType 2: the choice by device
    // type is made on the reply, not in the request.
    QCOMPARE(read.devType, 0);
    QCOMPARE(read.devId, 0);
    QCOMPARE(read.readBit, 2);
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(message(&box, row)->text(), texts.at(row));
        if (texts.at(row).isEmpty()) {
            QCOMPARE(badge(&box, row)->styleSheet(), QString());
        } else {
            QCOMPARE(message(&box, row)->styleSheet(), QStringLiteral("color:%1;").arg(colors.at(row)));
            QCOMPARE(badge(&box, row)->styleSheet(), kBadge);
        }
    }
}

void TstOverviewWidgets::alarmBoxEmptiesRowsWithoutAlarm()
{
    AlarmControl box;
    QCOMPARE(badge(&box, 0)->styleSheet(), QString());   // no badge before the first alarm
    m_core.replies.insert("1000", Rows{alarm(2419, 3), alarm(2424, 3), alarm(1664, 4)});
    box.show();
    // 2419 is the oldest of the three and so lands in row 2, which shows that all rows were filled
    // before they are emptied.
    QCOMPARE(message(&box, 2)->text(), word(2419));

    // Going from three alarms to one must clear rows 1 and 2, not just write row 0; otherwise
    // ended alarms would stay on display.
    m_core.replies.insert("1000", Rows{alarm(1664, 4)});
    tick();
    QCOMPARE(message(&box, 0)->text(), word(1664));
    QCOMPARE(badge(&box, 0)->styleSheet(), kBadge);
    for (int row : {1, 2}) {
        QCOMPARE(message(&box, row)->text(), QString());
        QCOMPARE(badge(&box, row)->styleSheet(), QString());
    }

    // A reply without rows still counts as an answer and must blank row 0 too.
    m_core.replies.insert("1000", Rows());
    tick();
    for (int row : {0, 1, 2}) {
        QCOMPARE(message(&box, row)->text(), QString());
        QCOMPARE(badge(&box, row)->styleSheet(), QString());
    }
}

void TstOverviewWidgets::alarmBoxIgnoresStaleAndHiddenReplies()
{
    m_core.replies.insert("1000", Rows{alarm(2419, 3)});
    AlarmControl box;
    box.show();
    QCOMPARE(message(&box, 0)->text(), word(2419));

    m_core.replies.insert("1000", Rows{alarm(2424, 4)});
    // The fake now answers under a frame id that is off by one, so the box must drop the rows and
    // keep 2419.
    m_core.replyFrameOffset = 1;
    tick();
    QCOMPARE(message(&box, 0)->text(), word(2419));

    // A reply to the last read that arrives after the box was hidden shows nothing.
    m_core.replyFrameOffset = 0;
    box.hide();
    Rows late{alarm(2424, 4)};
    // The slot is called directly because the box is hidden and sends no read. Status and frame id
    // are both good, which leaves the hidden state as the reason to refuse the rows. The list type
    // is spelled out in QGenericArgument because its comma would split the arguments of the Q_ARG
    // macro.
    QVERIFY(QMetaObject::invokeMethod(&box, "getSocketData",
                                      QGenericArgument("QList<QMap<QString,QString> >&", &late),
                                      Q_ARG(StsVal, eStsOk),
                                      Q_ARG(int, m_core.lastRead("1000").frameId)));
    QCOMPARE(message(&box, 0)->text(), word(2419));
    // The colour must stay as well: level 4 of the late alarm would have made it #FF0000.
    QCOMPARE(message(&box, 0)->styleSheet(), QStringLiteral("color:#ffaa00;"));
}

void TstOverviewWidgets::alarmBoxBlanksOnDisconnect()
{
    m_core.replies.insert("1000", Rows{alarm(2419, 3), alarm(2424, 4)});
    AlarmControl box;
    box.show();
    QCOMPARE(message(&box, 1)->text(), word(2419));

    // sendEvent() delivers at once and doesn't take ownership, so the event can live on the stack
    // and the labels can be checked right after it.
    QEvent disconnected{QEvent::Type(eEventDevConnect)};
    QVERIFY(QCoreApplication::sendEvent(&box, &disconnected));
    for (int row : {0, 1, 2}) {
        QCOMPARE(message(&box, row)->text(), QString());
        QCOMPARE(badge(&box, row)->styleSheet(), QString());
    }
    // The next poll fills it again.
    tick();
    QCOMPARE(message(&box, 0)->text(), word(2424));
}

void TstOverviewWidgets::alarmBoxTextIsPlain()
{
    // With QLabel's default format, text that looks like markup would be drawn as rich text.
    AlarmControl box;
    for (int row : {0, 1, 2})
        QCOMPARE(message(&box, row)->textFormat(), Qt::PlainText);
}

void TstOverviewWidgets::alarmBoxPollsOnceWhileShown()
{
    m_core.replies.insert("1000", Rows{alarm(2419, 3)});
    AlarmControl box;
    QCOMPARE(m_core.readsOf("1000"), 0);
    box.show();
    box.hide();
    box.show();
    // One read for each show(). If the second show() connected the timer again, the tick below
    // would give 4 reads instead of 3.
    QCOMPARE(m_core.readsOf("1000"), 2);
    tick();
    QCOMPARE(m_core.readsOf("1000"), 3);
    box.hide();
    tick();
    QCOMPARE(m_core.readsOf("1000"), 3);
}

void TstOverviewWidgets::flowReadsItsCodes()
{
    const QString ids = QString::fromLatin1(FlowLines::kIdList);
    // The ranges cover 1 + 4 + 3 + 1 + 1 = 10 ids, so a full reply has ten rows.
    QCOMPARE(ids, QStringLiteral("10000,10002-10005,10014-10016,10051,20010"));
    // Values are assigned by position. All differ except 2534, which stands in rows 2 and 4, so
    // nearly any mix-up of two fields would show.
    m_core.replies.insert(ids, valueRows({"2497", "2372", "2534", "2535", "2534", "3350", "3351", "3353",
                                          "2537", "1797"}));
    wgtFlow flow;
    QCOMPARE(m_core.readsOf(ids), 0);
    flow.show();
    flow.hide();
    flow.show();
    tick();
    QCOMPARE(m_core.readsOf(ids), 3);
    const RequestRecord read = m_core.lastRead(ids);
    QCOMPARE(read.type, 1);
    QCOMPARE(read.devType, 2);
    QCOMPARE(read.devId, 0);
    QCOMPARE(read.readBit, 2);
    QCOMPARE(read.vIdList, ids);

    // Row 0, "2497", ends up in supplyCode and row 9, "1797", in modeCode, with the fields between
    // them in row order.
    const FlowLines::Codes &c = flow.codes();
    QCOMPARE(c.supplyCode, 2497);
    QCOMPARE(c.batteryFlowCode, 2372);
    QCOMPARE(c.rectifierCode, 2534);
    QCOMPARE(c.inverterCode, 2535);
    QCOMPARE(c.batteryCode, 2534);
    QCOMPARE(c.rectifierRunCode, 3350);
    QCOMPARE(c.inverterRunCode, 3351);
    QCOMPARE(c.bypassRunCode, 3353);
    QCOMPARE(c.maintSwitchCode, 2537);
    QCOMPARE(c.modeCode, 1797);
    flow.hide();
    tick();
    QCOMPARE(m_core.readsOf(ids), 3);
}

void TstOverviewWidgets::flowIgnoresWrongReplies_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("frameShift");

    // One row too few and one too many: either must reject the whole reply, not fill the fields it
    // happens to cover.
    QTest::newRow("9 rows") << 9 << 0;
    QTest::newRow("11 rows") << 11 << 0;
    QTest::newRow("no rows") << 0 << 0;
    // Ten rows are the right number, so here the frame id alone must cause the refusal.
    QTest::newRow("stale frame") << 10 << 1;
}

void TstOverviewWidgets::flowIgnoresWrongReplies()
{
    QFETCH(int, rows);
    QFETCH(int, frameShift);

    const QString ids = QString::fromLatin1(FlowLines::kIdList);
    // A good reply first puts 2422 into all ten fields, so a 2536 taken from the second reply
    // would be noticed.
    m_core.replies.insert(ids, valueRows(repeated(10, "2422")));
    wgtFlow flow;
    flow.show();
    QCOMPARE(flow.codes().supplyCode, 2422);

    m_core.replies.insert(ids, valueRows(repeated(rows, "2536")));
    m_core.replyFrameOffset = frameShift;
    tick();
    QCOMPARE(flow.codes().supplyCode, 2422);
    // Row 8 drives the switch picture, and 2536 there would close it. Even the reply of 9 rows
    // reaches that far.
    QCOMPARE(flow.codes().maintSwitchCode, 2422);
    QCOMPARE(child<cusLable>(&flow, "label")->image(), QStringLiteral(":/image/MaintainSwitchOpen.png"));
}

void TstOverviewWidgets::flowPicturesFollowAtTheNextStep()
{
    const QString ids = QString::fromLatin1(FlowLines::kIdList);
    wgtFlow flow;
    auto *rec = child<cusLable>(&flow, "lblRec");
    auto *inv = child<cusLable>(&flow, "lblInv");
    auto *batt = child<cusLable>(&flow, "lblBatt");
    auto *maint = child<cusLable>(&flow, "label");
    // Pictures before the first reply.
    QCOMPARE(rec->image(), QStringLiteral(":/image/Rectify.png"));
    QCOMPARE(child<cusLable>(&flow, "lblOP")->image(), QStringLiteral(":/image/Electricity.png"));
    QCOMPARE(child<cusLable>(&flow, "lblOP_2")->image(), QStringLiteral(":/image/radio.png"));
    QCOMPARE(child<cusLable>(&flow, "lblByp")->image(), QStringLiteral(":/image/BypassSwitch.png"));
    QCOMPARE(rec->bgColor(), QColor("#BDD2E9"));

    // Rows 2, 3 and 4 belong to rectifier, inverter and battery: 2535 turns a cell red, 2534
    // green. 2536 in row 8 closes the switch.
    m_core.replies.insert(ids, valueRows({"2497", "2372", "2535", "2534", "2535", "0", "0", "0", "2536", "0"}));
    flow.show();
    // The switch follows the reply; the state cells wait for the animation step.
    QCOMPARE(maint->image(), QStringLiteral(":/image/MaintainSwitchClose.png"));
    QCOMPARE(rec->image(), QStringLiteral(":/image/Rectify.png"));
    // Waiting for the rectifier is enough: one step must set all three cells, so the other two are
    // compared without a wait.
    QTRY_COMPARE_WITH_TIMEOUT(rec->image(), QStringLiteral(":/image/Rectify_red.png"), 1500);
    QCOMPARE(inv->image(), QStringLiteral(":/image/Inverter_green.png"));
    QCOMPARE(batt->image(), QStringLiteral(":/image/Battery_red.png"));

    // 1 is not a code the cells react to, so they must fall back to their start pictures.
    m_core.replies.insert(ids, valueRows(repeated(10, "1")));
    tick();
    QCOMPARE(maint->image(), QStringLiteral(":/image/MaintainSwitchOpen.png"));
    QTRY_COMPARE_WITH_TIMEOUT(rec->image(), QStringLiteral(":/image/Rectify.png"), 1500);
    QCOMPARE(inv->image(), QStringLiteral(":/image/Inverter.png"));
}

void TstOverviewWidgets::flowDashCycle()
{
    wgtFlow flow;
    QCOMPARE(flow.dashPattern(), (QVector<double>{2, 2, 2, 2}));
    // Read as dash, gap, dash, gap, each pattern is 4 units long and moves the dash on by one: it
    // covers 1 to 3, then 2 to 4, then 3 to 4 and 0 to 1, then 0 to 2. The fifth entry repeats the
    // first to show that the cycle closes.
    const QList<QVector<double> > cycle{{0, 1, 2, 1}, {0, 2, 2, 0}, {1, 2, 1, 0}, {2, 2, 0, 0}, {0, 1, 2, 1}};
    // The step runs whether the diagram is shown or not.
    for (const QVector<double> &step : cycle)
        QTRY_COMPARE_WITH_TIMEOUT(flow.dashPattern(), step, 1000);
}

void TstOverviewWidgets::flowDrawsThePathsInUse()
{
    const QString ids = QString::fromLatin1(FlowLines::kIdList);
    // Never shown, so it sends no read and keeps its start codes.
    wgtFlow idle;
    wgtFlow busy;
    m_core.replies.insert(ids, valueRows({"2497", "2372", "0", "0", "0", "3350", "3350", "0", "0", "1792"}));
    busy.show();
    // Images of different size are unequal anyway, which would let the next check pass without a
    // line being drawn.
    idle.resize(busy.size());
    QVERIFY(rendered(&idle) != rendered(&busy));
    // The lines lie under the cells: a cell's middle looks the same either way.
    const QPoint middle = child<QWidget>(&busy, "lblOP")->geometry().center();
    QCOMPARE(rendered(&idle).pixel(middle), rendered(&busy).pixel(middle));
}

void TstOverviewWidgets::flowClearsOnDisconnect()
{
    const QString ids = QString::fromLatin1(FlowLines::kIdList);
    m_core.replies.insert(ids, valueRows({"2497", "2374", "2535", "2535", "2535", "3350", "3350", "3353", "2536", "1797"}));
    wgtFlow flow;
    flow.show();
    // Wait until a step has taken the reply over; otherwise the start picture expected below might
    // be one that never changed.
    QTRY_COMPARE_WITH_TIMEOUT(child<cusLable>(&flow, "lblRec")->image(), QStringLiteral(":/image/Rectify_red.png"), 1500);

    QEvent disconnected{QEvent::Type(eEventDevConnect)};
    QVERIFY(QCoreApplication::sendEvent(&flow, &disconnected));
    // Without active sets no path is drawn as in use.
    QVERIFY(FlowLines::activeSets(flow.codes()).isEmpty());
    QCOMPARE(flow.codes().modeCode, 0);
    QTRY_COMPARE_WITH_TIMEOUT(child<cusLable>(&flow, "lblRec")->image(), QStringLiteral(":/image/Rectify.png"), 1500);
    // The switch too shows its start picture, not the state of a device that is gone.
    QCOMPARE(child<cusLable>(&flow, "label")->image(), QStringLiteral(":/image/MaintainSwitchOpen.png"));
}

void TstOverviewWidgets::flowCellsKeepTheirPlaces()
{
    QWidget parent;
    auto *flow = new wgtFlow(&parent);
    parent.resize(800, 600);
    // Must have no effect: the diagram stays 350 by 150.
    flow->resize(600, 400);
    QCOMPARE(flow->size(), QSize(350, 150));
    const QList<QPair<QString, QPoint> > cells{{"lblOP_2", {10, 50}}, {"lblOP_3", {10, 88}}, {"lblRec", {87, 89}},
                                              {"lblBatt", {128, 120}}, {"label", {154, 12}},
                                              {"lblByp", {154, 51}}, {"lblInv", {194, 89}}, {"lblOP", {289, 90}}};
    for (const auto &cell : cells) {
        auto *label = child<QWidget>(flow, cell.first);
        QCOMPARE(label->size(), QSize(34, 22));
        // mapTo() gives the place within the diagram even for a cell inside a nested widget, where
        // pos() would count from that widget.
        QCOMPARE(label->mapTo(flow, QPoint(0, 0)), cell.second);
    }
}

QTEST_MAIN(TstOverviewWidgets)
#include "tst_overviewwidgets.moc"
