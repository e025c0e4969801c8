/*
 * Tests the system overview page with prepared replies: what it asks for, how it turns reply rows
 * into texts, bars, rings and the model line, and when it asks the self-aging question and writes
 * the answer. A test stores rows with answer, and the page reads them on show() or tick(). Replies
 * are kept under the text of the id list, and the page takes rows by position, so smallReply and
 * fullReply must keep the order of their lists. A click on the model line may open a message box,
 * which a NextBox made beforehand answers from its timer. Before each data row init resets the
 * replies, the recorded requests, the language and the user level.
 */
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest>

#include <cmath>

#include <functional>

#include "CustomEventType.h"
#include "LanguageInterface.h"
#include "fakecommunicate.h"
#include "namedchild.h"
#include "pagesysoverview.h"
#include "programlanguage.h"
#include "qroundprogressbar.h"
#include "testcontext.h"
#include "textfit.h"
#include "valuerows.h"
#include "wgtmsgbox_h.h"

namespace {

// These two lists are the keys of the kept replies, so they must equal the page's own request
// text, which requestLists checks. They stand for 16 and 21 ids, and a reply needs exactly as many
// rows.
const QString kIdsSmall = QStringLiteral("10108-10110,10137-10139,10148,10149,10152,20014,20050-20054,20124");
const QString kIdsFull =
    QStringLiteral("10108-10110,10137-10139,10148,10149,10152,10017,20008-20010,20012,20062-20066,10007,20015");
// Each register holds two characters, high byte first: 21580 is 0x544C, "TL", 13104 is "30" and
// 12336 is "00". The zero registers add nothing to the name.
const QStringList kTl3000{"21580", "13104", "12336", "0", "0"};

// A reply of page sets 2 to 4, row by row: 10108-10110, 10137-10139, 10148, 10149, 10152,
// 20014, 20050-20054, 20124.
QStringList smallReply(const QString &volts, const QString &load, const QString &battery,
                       const QString &capacity, const QString &mode = "1792",
                       const QStringList &name = kTl3000)
{
    // The fixed "0" rows must stay: they hold the places of phases B and C and of 10149, and
    // without them each later value would move to another id.
    return QStringList{volts, "0", "0", load, "0", "0", battery, "0", capacity, mode} + name + QStringList{"2"};
}

// A reply of page sets 0 and 1: 10108-10110, 10137-10139, 10148, 10149, 10152, 10017,
// 20008-20010, 20012, 20062-20066, 10007, 20015.
QStringList fullReply(const QStringList &phases, const QString &positive, const QString &negative,
                      const QString &phaseCode, const QString &mode = "1792", const QString &answer = "0",
                      const QStringList &name = QStringList{"16706", "17220", "17734", "18248", "18762"})
{
    // The fixed 60 and 30 fall on 20008 and 20009, which name the model when the name registers
    // are blank. mode falls on 20010 and answer on 20012.
    return phases + QStringList{positive, negative, "87.5", "31", "60", "30", mode, answer} + name
           + QStringList{phaseCode, "2"};
}

int bar(QWidget *page, const char *name)
{
    return child<QProgressBar>(page, name)->value();
}

QRoundProgressBar *ring(QWidget *page, const char *name)
{
    return child<QRoundProgressBar>(page, name);
}

// Only a visible box counts, since a closed one may still be a child of the window. Gives null
// when none is open.
WgtMsgBox_H *openBox()
{
    for (WgtMsgBox_H *box : AppContext::dialogParent()->findChildren<WgtMsgBox_H *>()) {
        if (box->isVisible())
            return box;
    }
    return nullptr;
}

// Answers the next message box: presses button ("btnOk", "btnCancel"), or none with an empty
// name; beforeAnswer runs while the box is open. Keeps the box's text.
class NextBox : public QObject
{
public:
    // The timer looks every 20 ms, because the box opens only after this object has been made and
    // the label clicked. For a new box the order is fixed: keep the text, run beforeAnswer, then
    // press. So beforeAnswer can change the user while the question is still open. m_seen keeps a
    // later tick from handling the same box twice.
    NextBox(const QString &button, std::function<void()> beforeAnswer = {})
        : m_button(button)
        , m_beforeAnswer(std::move(beforeAnswer))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            WgtMsgBox_H *box = openBox();
            if (!box || box == m_seen)
                return;
            m_seen = box;
            texts.append(child<QLabel>(box, "lblMessage")->text());
            if (m_beforeAnswer)
                m_beforeAnswer();
            if (!m_button.isEmpty())
                child<QPushButton>(box, m_button.toLatin1().constData())->click();
        });
        m_timer.start(20);
    }

    QStringList texts;

private:
    QString m_button;
    std::function<void()> m_beforeAnswer;
    QTimer m_timer;
    WgtMsgBox_H *m_seen = nullptr;
};

} // namespace

// The overview page against a stand-in data core, with the real words.
class TstOverviewPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void requestLists_data();
    void requestLists();
    void smallSetReply_data();
    void smallSetReply();
    void fullSetReply_data();
    void fullSetReply();
    void wrongRepliesChangeNothing_data();
    void wrongRepliesChangeNothing();
    void deviceTextIsPlain();
    void disconnectClears();
    void languageRereadsCaptions();
    void clockRunsWhileHidden();
    void pollsOnceWhileShown();
    void selfAging_data();
    void selfAging();
    void noQuestionOutsideSelfAging_data();
    void noQuestionOutsideSelfAging();
    void textFits_data();
    void textFits();

private:
    // Gives a shown page its next reading at once, without waiting for the interval.
    void tick() { QMetaObject::invokeMethod(&m_ctx.pollTimer, "timeout"); }
    void answer(int pageSet, const QStringList &rows);
    QString word(const char *key) const { return m_ctx.context.language->getWord(QString::fromLatin1(key)); }

    FakeCommunicate m_core;
    ProgramLanguage m_language;
    // Must stay last: it is built from the two members above and has to be destroyed before them.
    TestContext m_ctx{&m_core, m_language.language};
};

void TstOverviewPage::initTestCase()
{
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    // A box that a test leaves unanswered closes by itself after this short time; the row
    // "self-close writes nothing" depends on it.
    WgtMsgBox_H::setSelfCloseInterval(300);
    QVERIFY(m_language.language);
    // Message boxes are children of the shown window.
    m_ctx.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_ctx.window));
}

void TstOverviewPage::init()
{
    // Reads answered only with the rows kept for their id list; every write with one "sts" "1".
    m_core = FakeCommunicate();
    m_core.repliesOnly = true;
    m_core.answerWrites = true;
    m_core.writeRows = {{{QStringLiteral("sts"), QStringLiteral("1")}}};
    // Tests change both of these: languageRereadsCaptions leaves language 2, and selfAging can
    // leave the user at -1.
    m_ctx.context.language->setLanguage(1);
    m_ctx.context.user.auth = 0;
}

void TstOverviewPage::answer(int pageSet, const QStringList &rows)
{
    // The rows stay until they are replaced, and reach the page only with its next read.
    m_core.replies.insert(pageSet < 2 ? kIdsFull : kIdsSmall, valueRows(rows));
}

void TstOverviewPage::requestLists_data()
{
    QTest::addColumn<int>("pageSet");
    QTest::addColumn<QString>("ids");

    QTest::newRow("set 0") << 0 << kIdsFull;
    QTest::newRow("set 1") << 1 << kIdsFull;
    QTest::newRow("set 2") << 2 << kIdsSmall;
    QTest::newRow("set 3") << 3 << kIdsSmall;
    QTest::newRow("set 4") << 4 << kIdsSmall;
}

void TstOverviewPage::requestLists()
{
    QFETCH(int, pageSet);
    QFETCH(QString, ids);

    PageSysOverview page(pageSet);
    QCOMPARE(page.requestIds(), ids);
    page.show();
    const RequestRecord read = m_core.lastRead(ids);
    // Type 1 is a read and type 2 a write; the device fields are the same in both, as selfAging
    // checks for the write.
    QCOMPARE(read.type, 1);
    QCOMPARE(read.devType, 2);
    QCOMPARE(read.devId, 0);
    QCOMPARE(read.readBit, 2);
    QVERIFY(read.frameId != 0);

    // Sets 2 to 4 show one phase and one battery bar.
    const bool full = pageSet < 2;
    QCOMPARE(child<QWidget>(&page, "widget_8")->isVisibleTo(&page), full);
    QCOMPARE(child<QWidget>(&page, "widget_9")->isVisibleTo(&page), full);
    QCOMPARE(child<QWidget>(&page, "progressVol")->isVisibleTo(&page), full);
    QCOMPARE(labelText(&page, "lblLoadA"), full ? QStringLiteral("A") : QString());
    QCOMPARE(labelText(&page, "label_BattBVal_2"), word(full ? "strPosNegVolt" : "strBattVolt"));
    QCOMPARE(labelText(&page, "label_BattAVal_2"), word("strBatCap"));
    QVERIFY(!child<QLabel>(&page, "lblModel")->pixmap(Qt::ReturnByValue).isNull());
    // The reply tests count on these maxima as caps: 150 for the load rings and 360 for the
    // battery bars.
    QCOMPARE(ring(&page, "wgt_A")->maximum(), 150.0);
    QCOMPARE(ring(&page, "wgt_A_3")->loadColorMode(), 1);
    QCOMPARE(child<QProgressBar>(&page, "progressVol_2")->maximum(), 360);
}

void TstOverviewPage::smallSetReply_data()
{
    QTest::addColumn<int>("pageSet");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("voltage");
    QTest::addColumn<double>("load");
    QTest::addColumn<QString>("battery");
    QTest::addColumn<int>("batteryBar");
    QTest::addColumn<QString>("capacity");
    QTest::addColumn<int>("capacityBar");
    QTest::addColumn<QString>("title");

    // Labels round to one decimal while bars cut to whole numbers: 99.96 gives "100.0%" but a bar
    // of 99, and 219.6 gives a bar of 219.
    QTest::newRow("set 2") << 2 << smallReply("230", "37.5", "219.6", "99.96") << "230.0 V" << 37.5 << "219.6V"
                           << 219 << "100.0%" << 99 << "TL3000 (P)";
    // The battery bar shows the magnitude, so -240 fills it to 240 while the label keeps the sign.
    QTest::newRow("set 3, PL-3") << 3 << smallReply("229.94", "0", "-240", "0", "1796") << "229.9 V" << 0.0
                                 << "-240.0V" << 240 << "0.0%" << 0 << "TL3000 (PL-2)";
    // QProgressBar ignores a value outside its range and would keep the old one, so the page has
    // to cap first: 400.2 to 360 and 120 to 100. The labels still show the full reading.
    QTest::newRow("above the bars' ranges") << 2 << smallReply("231", "160", "400.2", "120") << "231.0 V" << 150.0
                                            << "400.2V" << 360 << "120.0%" << 100 << "TL3000 (P)";
    // A negative load or capacity goes to 0, but -400 V counts by its magnitude and is capped at
    // 360.
    QTest::newRow("below them") << 2 << smallReply("0", "-5", "-400", "-3") << "0.0 V" << 0.0 << "-400.0V" << 360
                                << "-3.0%" << 0 << "TL3000 (P)";
    // With neither name nor mode, only a space and empty brackets are left of the title.
    QTest::newRow("empty texts read as 0") << 2 << smallReply("", "", "", "", "", repeated(5, "")) << "0.0 V" << 0.0
                                           << "0.0V" << 0 << "0.0%" << 0 << QString::fromLatin1(" ()");
}

void TstOverviewPage::smallSetReply()
{
    QFETCH(int, pageSet);
    QFETCH(QStringList, rows);
    QFETCH(QString, voltage);
    QFETCH(double, load);
    QFETCH(QString, battery);
    QFETCH(int, batteryBar);
    QFETCH(QString, capacity);
    QFETCH(int, capacityBar);
    QFETCH(QString, title);

    PageSysOverview page(pageSet);
    // A reading before this one, so a refused setValue would show as the old value.
    answer(pageSet, smallReply("1", "10", "100", "50"));
    page.show();
    // Proves that the first reading arrived, so the checks below tell a changed value from a kept
    // one.
    QCOMPARE(bar(&page, "progressVol_2"), 100);
    answer(pageSet, rows);
    tick();

    QCOMPARE(labelText(&page, "lblOp_A"), voltage);
    QCOMPARE(ring(&page, "wgt_A")->value(), load);
    QCOMPARE(labelText(&page, "label_BattBVal"), battery);
    QCOMPARE(bar(&page, "progressVol_2"), batteryBar);
    QCOMPARE(labelText(&page, "label_BattAVal"), capacity);
    QCOMPARE(bar(&page, "progressBatt"), capacityBar);
    QCOMPARE(labelText(&page, "lblTitle"), title);
    // These page sets use phase A only: the reply holds "0" for phases B and C, but they must stay
    // blank and not read "0.0 V".
    QCOMPARE(labelText(&page, "lblOp_B"), QStringLiteral("- -"));
    QCOMPARE(labelText(&page, "lblOp_C"), QStringLiteral("- -"));
    QVERIFY(!ring(&page, "wgt_A_2")->isDataValid());
    QVERIFY(!ring(&page, "wgt_A_3")->isDataValid());
}

void TstOverviewPage::fullSetReply_data()
{
    QTest::addColumn<int>("pageSet");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("voltages");
    QTest::addColumn<bool>("threePhases");
    QTest::addColumn<QString>("battery");
    QTest::addColumn<int>("positiveBar");
    QTest::addColumn<int>("negativeBar");
    QTest::addColumn<QString>("title");

    const QStringList phases{"230", "231.25", "229.04", "37.5", "40", "60.5"};
    // Phase code 7 shows three phases. The tie 231.25 rounds up to 231.3, and each bar cuts its
    // own voltage: 235.4 gives 235 and 236.1 gives 236.
    QTest::newRow("set 0 three phases")
        << 0 << fullReply(phases, "-235.4", "236.1", "7") << QStringList{"230.0 V", "231.3 V", "229.0 V"} << true
        << "-235.4/236.1V" << 235 << 236 << "ABCDEFGHIJ N=5 (P-2)";
    QTest::newRow("set 0 one phase")
        << 0 << fullReply(phases, "240", "-240", "1") << QStringList{"230.0 V", "- -", "- -"} << false
        << "240.0/-240.0V" << 240 << 240 << "ABCDEFGHIJ N=5 (P-2)";
    // Register 8224 is 0x2020, two spaces. Five of them make a blank name, so the title falls back
    // to "UPS60/30", from 20008 and 20009. Mode 1797 with answer 0 ends in "A?", which marks an
    // open question.
    QTest::newRow("set 1 blank name, self-aging asked")
        << 1 << fullReply(phases, "400", "-361", "7", "1797", "0", repeated(5, "8224"))
        << QStringList{"230.0 V", "231.3 V", "229.0 V"} << true << "400.0/-361.0V" << 360 << 360 << "UPS60/30 (A?)";
    // Answer 1 removes the question mark, and phase code 0 shows one phase just as code 1 does.
    QTest::newRow("set 1 self-aging answered")
        << 1 << fullReply(phases, "0", "0", "0", "1797", "1") << QStringList{"230.0 V", "- -", "- -"} << false
        << "0.0/0.0V" << 0 << 0 << "ABCDEFGHIJ (A)";
}

void TstOverviewPage::fullSetReply()
{
    QFETCH(int, pageSet);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, voltages);
    QFETCH(bool, threePhases);
    QFETCH(QString, battery);
    QFETCH(int, positiveBar);
    QFETCH(int, negativeBar);
    QFETCH(QString, title);

    PageSysOverview page(pageSet);
    answer(pageSet, fullReply({"1", "2", "3", "10", "20", "30"}, "100", "-100", "7"));
    page.show();
    answer(pageSet, rows);
    tick();

    QCOMPARE(QStringList({labelText(&page, "lblOp_A"), labelText(&page, "lblOp_B"), labelText(&page, "lblOp_C")}), voltages);
    QCOMPARE(ring(&page, "wgt_A")->value(), 37.5);
    QCOMPARE(ring(&page, "wgt_A_2")->isDataValid(), threePhases);
    QCOMPARE(ring(&page, "wgt_A_3")->isDataValid(), threePhases);
    if (threePhases) {
        QCOMPARE(ring(&page, "wgt_A_2")->value(), 40.0);
        QCOMPARE(ring(&page, "wgt_A_3")->value(), 60.5);
    } else {
        QCOMPARE(ring(&page, "wgt_A_2")->value(), 20.0);   // kept, only shown as "- -"
    }
    QCOMPARE(labelText(&page, "label_BattBVal"), battery);
    QCOMPARE(bar(&page, "progressVol_2"), positiveBar);
    QCOMPARE(bar(&page, "progressVol"), negativeBar);
    QCOMPARE(labelText(&page, "label_BattAVal"), QStringLiteral("87.5%"));
    QCOMPARE(bar(&page, "progressBatt"), 87);
    QCOMPARE(labelText(&page, "lblTitle"), title);
}

void TstOverviewPage::wrongRepliesChangeNothing_data()
{
    QTest::addColumn<int>("pageSet");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("frameShift");

    // One row too few and one too many are both refused. The stale replies have the right count,
    // 16 or 21 rows, so only the frame id can be the reason for dropping them.
    QTest::newRow("set 2, 15 rows") << 2 << 15 << 0;
    QTest::newRow("set 2, 17 rows") << 2 << 17 << 0;
    QTest::newRow("set 2, stale frame") << 2 << 16 << 1;
    QTest::newRow("set 0, 20 rows") << 0 << 20 << 0;
    QTest::newRow("set 0, 22 rows") << 0 << 22 << 0;
    QTest::newRow("set 0, stale frame") << 0 << 21 << -1;
}

void TstOverviewPage::wrongRepliesChangeNothing()
{
    QFETCH(int, pageSet);
    QFETCH(int, rows);
    QFETCH(int, frameShift);

    PageSysOverview page(pageSet);
    answer(pageSet, pageSet < 2 ? fullReply({"230", "0", "0", "50", "0", "0"}, "200", "-200", "1")
                                : smallReply("230", "50", "200", "80"));
    page.show();
    QCOMPARE(labelText(&page, "lblOp_A"), QStringLiteral("230.0 V"));
    const QString title = labelText(&page, "lblTitle");

    // Each row holds 99, so a reply that was accepted would show up in the checks below.
    answer(pageSet, repeated(rows, "99"));
    // Set only now, because the first reading has to be accepted to give the page something to
    // keep.
    m_core.replyFrameOffset = frameShift;
    tick();
    QCOMPARE(labelText(&page, "lblOp_A"), QStringLiteral("230.0 V"));
    QCOMPARE(labelText(&page, "label_BattBVal"), pageSet < 2 ? QStringLiteral("200.0/-200.0V") : QStringLiteral("200.0V"));
    QCOMPARE(bar(&page, "progressVol_2"), 200);
    QCOMPARE(ring(&page, "wgt_A")->value(), 50.0);
    QCOMPARE(labelText(&page, "lblTitle"), title);
}

void TstOverviewPage::deviceTextIsPlain()
{
    // The registers 15458, 15960, 15407 and 25150 hold "<b", ">X", "</" and "b>". text() returns
    // these tags in either format, so the label's format is checked as well; it is what keeps the
    // name from being drawn in bold.
    PageSysOverview page(3);
    // "<b>" and "</b>" in the name registers.
    answer(3, smallReply("230", "0", "0", "0", "1792", {"15458", "15960", "15407", "25150", "0"}));
    page.show();
    QCOMPARE(labelText(&page, "lblTitle"), QStringLiteral("<b>X</b> (P-2)"));
    for (const char *name : {"lblTitle", "lblOp_A", "lblOp_B", "lblOp_C", "label_BattAVal", "label_BattBVal"})
        QCOMPARE(child<QLabel>(&page, name)->textFormat(), Qt::PlainText);
}

void TstOverviewPage::disconnectClears()
{
    PageSysOverview page(1);
    answer(1, fullReply({"230", "231", "232", "50", "60", "70"}, "200", "-200", "7", "1797", "0"));
    page.show();
    // The page has to be in self-aging with an open question first, or the click at the end would
    // prove nothing.
    QCOMPARE(labelText(&page, "lblTitle"), QStringLiteral("ABCDEFGHIJ (A?)"));

    QEvent disconnected{QEvent::Type(eEventDevConnect)};
    QVERIFY(QCoreApplication::sendEvent(&page, &disconnected));
    QCOMPARE(labelText(&page, "lblTitle"), QString());
    for (const char *name : {"lblOp_A", "lblOp_B", "lblOp_C", "label_BattAVal", "label_BattBVal"})
        QCOMPARE(labelText(&page, name), QStringLiteral("- -"));
    for (const char *name : {"wgt_A", "wgt_A_2", "wgt_A_3"})
        QVERIFY(std::isnan(ring(&page, name)->value()));
    for (const char *name : {"progressVol_2", "progressVol", "progressBatt"})
        QCOMPARE(bar(&page, name), 0);

    // The blank model line asks nothing: the device that asked is gone.
    NextBox box(QStringLiteral("btnCancel"));
    QTest::mouseClick(child<QLabel>(&page, "lblTitle"), Qt::LeftButton);
    QCOMPARE(box.texts.size(), 0);
}

void TstOverviewPage::languageRereadsCaptions()
{
    PageSysOverview small(2);
    PageSysOverview full(0);
    // The language must change before the events go out, since the pages fetch their words while
    // handling them. Neither page has been shown, so hidden pages must follow too.
    m_ctx.context.language->setLanguage(2);
    QEvent changed{QEvent::Type(eEventLanguage)};
    QVERIFY(QCoreApplication::sendEvent(&small, &changed));
    QVERIFY(QCoreApplication::sendEvent(&full, &changed));
    QCOMPARE(labelText(&small, "label_BattAVal_2"), word("strBatCap"));
    QCOMPARE(labelText(&small, "label_BattBVal_2"), word("strBattVolt"));
    QCOMPARE(labelText(&full, "label_BattBVal_2"), word("strPosNegVolt"));
    // Two empty texts would also compare equal, so one word is checked to exist in language 2.
    QVERIFY(!word("strBattVolt").isEmpty());
}

void TstOverviewPage::clockRunsWhileHidden()
{
    PageSysOverview page(2);
    QVERIFY(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(labelText(&page, "lblTime")).hasMatch());
    QCOMPARE(labelText(&page, "lblDate"), QDate::currentDate().toString("yyyy/MM/dd"));
    // The marker can go only when the clock writes a new time, here within two seconds and on a
    // page that has not been shown.
    child<QLabel>(&page, "lblTime")->setText("-");
    QVERIFY(!page.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(labelText(&page, "lblTime") != "-", 2000);
}

void TstOverviewPage::pollsOnceWhileShown()
{
    PageSysOverview page(2);
    // Building the page sends nothing, and each show reads once at once. The tick then adds a
    // single read, which proves that hiding and showing again did not connect the page twice.
    QCOMPARE(m_core.readsOf(kIdsSmall), 0);
    page.show();
    page.hide();
    page.show();
    QCOMPARE(m_core.readsOf(kIdsSmall), 2);
    tick();
    QCOMPARE(m_core.readsOf(kIdsSmall), 3);
    page.hide();
    tick();
    QCOMPARE(m_core.readsOf(kIdsSmall), 3);
}

void TstOverviewPage::selfAging_data()
{
    QTest::addColumn<int>("pageSet");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("logoutWhileOpen");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("written");

    // Levels 0, 2 and 3 are all asked; -1 stands for nobody logged in. OK writes 1 and Cancel
    // writes 65535, and an empty last column means that no write may go out.
    QTest::newRow("OK writes 1") << 2 << 0 << "btnOk" << false << true << "1";
    QTest::newRow("Cancel writes 65535") << 3 << 3 << "btnCancel" << false << true << "65535";
    QTest::newRow("set 1, OK") << 1 << 2 << "btnOk" << false << true << "1";
    QTest::newRow("self-close writes nothing") << 2 << 0 << "" << false << true << "";
    QTest::newRow("logged out: no box") << 2 << -1 << "btnOk" << false << false << "";
    // The user counts again when the box is answered, not only when it opens, so a logout in
    // between cancels OK and Cancel alike.
    QTest::newRow("logout while open: OK writes nothing") << 2 << 3 << "btnOk" << true << true << "";
    QTest::newRow("logout while open: Cancel writes nothing") << 0 << 3 << "btnCancel" << true << true << "";
}

void TstOverviewPage::selfAging()
{
    QFETCH(int, pageSet);
    QFETCH(int, level);
    QFETCH(QString, button);
    QFETCH(bool, logoutWhileOpen);
    QFETCH(bool, asked);
    QFETCH(QString, written);

    m_ctx.context.user.auth = level;
    PageSysOverview page(pageSet);
    // Mode 1797 puts the page in self-aging. On page sets 0 and 1 the question also needs answer
    // 0, meaning not answered yet.
    answer(pageSet, pageSet < 2 ? fullReply(repeated(6, "0"), "0", "0", "1", "1797", "0")
                                : smallReply("230", "0", "0", "0", "1797"));
    page.show();
    QVERIFY(labelText(&page, "lblTitle").contains("(A"));

    NextBox box(button, [&] {
        if (logoutWhileOpen)
            m_ctx.context.user.auth = -1;
    });
    QTest::mouseClick(child<QLabel>(&page, "lblTitle"), Qt::LeftButton);
    // When no box may come, 100 ms gives the watcher several of its 20 ms looks to catch one that
    // opens anyway.
    if (asked)
        QTRY_COMPARE(box.texts.size(), 1);
    else
        QTest::qWait(100);
    QVERIFY(!openBox());
    QCOMPARE(box.texts.size(), asked ? 1 : 0);
    // 0xFF1F is the full-width question mark, which the page adds to the word.
    if (asked)
        QCOMPARE(box.texts.first(), word("strSelfAging") + QChar(0xFF1F));

    QCOMPARE(m_core.writes.size(), written.isEmpty() ? 0 : 1);
    if (!written.isEmpty()) {
        const RequestRecord &w = m_core.writes.first();
        QCOMPARE(w.type, 2);
        QCOMPARE(w.devType, 2);
        QCOMPARE(w.devId, 0);
        QCOMPARE(w.readBit, 2);
        // The answer goes to 20012 on page sets 1, 2 and 3 alike, although sets 2 and 3 do not ask
        // for that id in their reads.
        QCOMPARE(w.vIdList, QStringLiteral("20012"));
        QCOMPARE(w.value, written);
    }
}

void TstOverviewPage::noQuestionOutsideSelfAging_data()
{
    QTest::addColumn<int>("pageSet");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("set 2, parallel mode") << 2 << smallReply("230", "0", "0", "0", "1792");
    // Page sets 0 and 1 read the answer back, so either possible answer, 1 or 65535, keeps the
    // question from coming again.
    QTest::newRow("set 0, already answered")
        << 0 << fullReply(repeated(6, "0"), "0", "0", "1", "1797", "1");
    QTest::newRow("set 1, answered no") << 1 << fullReply(repeated(6, "0"), "0", "0", "1", "1797", "65535");
    // An empty list keeps no reply at all, so the page has no mode to go by.
    QTest::newRow("nothing read yet") << 2 << QStringList();
}

void TstOverviewPage::noQuestionOutsideSelfAging()
{
    QFETCH(int, pageSet);
    QFETCH(QStringList, rows);

    m_ctx.context.user.auth = 3;
    PageSysOverview page(pageSet);
    if (!rows.isEmpty())
        answer(pageSet, rows);
    page.show();
    // The watcher presses OK, so a box that opened here would leave a text and could also leave a
    // write.
    NextBox box(QStringLiteral("btnOk"));
    QTest::mouseClick(child<QLabel>(&page, "lblTitle"), Qt::LeftButton);
    QTest::qWait(100);
    QVERIFY(box.texts.isEmpty());
    QVERIFY(m_core.writes.isEmpty());
}

void TstOverviewPage::textFits_data()
{
    QTest::addColumn<int>("pageSet");
    QTest::addColumn<QStringList>("rows");

    // The rows give long texts: signed three-digit voltages, loads up to 150 and a title with "A?"
    // and the fallback name.
    QTest::newRow("set 0") << 0 << fullReply({"-230.5", "-231.25", "-229.04", "150", "150", "150"}, "-360.0", "-360.0",
                                             "7", "1797", "0", repeated(5, "8224"));
    QTest::newRow("set 1") << 1 << fullReply(repeated(6, "230.5"), "-240.5", "240.5", "7", "1796", "0");
    QTest::newRow("set 2") << 2 << smallReply("-230.5", "100", "-240.5", "100.0", "1796");
    QTest::newRow("set 3") << 3 << smallReply("230.5", "100", "240.5", "100", "1794", {"16706", "17220", "17734", "18248", "18762"});
}

void TstOverviewPage::textFits()
{
    QFETCH(int, pageSet);
    QFETCH(QStringList, rows);

    // The page as the window shows it: beside the 135 px menu, 650 high.
    PageSysOverview page(pageSet);
    page.resize(1065, 650);
    answer(pageSet, rows);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QStringList clipped = clippedTextsInLanguages(&page, m_ctx.context.language);
    // The message lists the clipped texts one to a line, so a failure names each of them.
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TstOverviewPage)
#include "tst_overviewpage.moc"
