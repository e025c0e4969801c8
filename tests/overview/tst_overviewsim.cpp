/*
 * Drives the main window and checks both directions: what the device sends to the overview page,
 * and what a click on the page writes back. Values and alarms are changed by simulator commands
 * and reach the page some time later, so the checks wait for them with the QTRY macros.
 * initTestCase has to open the panel first, since m_main comes from it. A test then begins with
 * connectModel, which records the model in m_model for disconnectModel and clippedInLanguages.
 * cleanup runs after each row, even a failed one, so that the next starts disconnected.
 */
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

#include "CustomEventType.h"
#include "LanguageInterface.h"
#include "alarmcontrol.h"
#include "barfixture.h"
#include "boxanswer.h"
#include "cuslable.h"
#include "formmain.h"
#include "namedchild.h"
#include "pagesysoverview.h"
#include "simpanel.h"
#include "textfit.h"
#include "wgtflow.h"
#include "wgtmsgbox_h.h"

using namespace BarFixture;

namespace {

// Each widget gets an event of its own, because postEvent takes ownership and the event is deleted
// after delivery. sendPostedEvents delivers them before this returns, so a caller can check the
// result at once.
void postToAll(int type)
{
    for (QWidget *w : QApplication::allWidgets())
        QCoreApplication::postEvent(w, new QEvent(QEvent::Type(type)));
    QCoreApplication::sendPostedEvents();
}

} // namespace

// The overview page of the running program against the simulated UPS, through the real data
// core: models 2 and 3 connected with the connection bar, model 0 (page set 0, which the bar
// does not offer) through the device file.
class TstOverviewSim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void liveValues_data();
    void liveValues();
    void selfAgingReachesTheDevice();

private:
    void connectModel(int model);
    void disconnectModel();
    PageSysOverview *overview(int pageSet) const;
    void press(QWidget *label, const QString &button, QStringList *texts);
    QStringList clippedInLanguages(QWidget *page);

    SimPanel m_panel;
    // Taken from m_panel in initTestCase and not deleted here.
    FormMain *m_main = nullptr;
    // -1 while nothing is connected, otherwise the model, which is also the number of its page
    // set.
    int m_model = -1;
};

void TstOverviewSim::initTestCase()
{
    WgtMsgBox_H::setSelfCloseInterval(5000);
    QVERIFY(m_panel.open());
    m_main = m_panel.window();
}

void TstOverviewSim::cleanupTestCase()
{
    m_panel.close();
}

// liveValues disconnects by itself, and the call here then returns at once; after an early failure
// this call does the work. auth goes back to -1 because selfAgingReachesTheDevice leaves it at 0.
void TstOverviewSim::cleanup()
{
    disconnectModel();
    m_main->m_user.auth = -1;
}

void TstOverviewSim::connectModel(int model)
{
    // Set before the attempt, so that cleanup also disconnects after a connect that failed
    // partway.
    m_model = model;
    QVERIFY(m_panel.connect(model));
    QVERIFY(overview(model)->isVisible());
}

void TstOverviewSim::disconnectModel()
{
    if (m_model < 0)
        return;
    // Without the bar, nothing else tells the widgets that the device side stopped.
    const bool fromDeviceFile = !bar()->isConnected();
    // fromDeviceFile is read before this call because it has to describe the connection that is
    // being ended.
    QVERIFY(m_panel.disconnect());
    QCoreApplication::sendPostedEvents();
    if (fromDeviceFile)
        postToAll(eEventDevConnect);
    // Cleared last: if the disconnect fails, QVERIFY returns before this line and a later call
    // tries again.
    m_model = -1;
}

// Finds the first overview page at any depth below the page set, or null if there is none.
PageSysOverview *TstOverviewSim::overview(int pageSet) const
{
    return m_main->pageSet(pageSet)->findChild<PageSysOverview *>();
}

// Clicks the label and has the named button answer a message box. *texts is overwritten with the
// box texts and ends up empty when no box opens.
void TstOverviewSim::press(QWidget *label, const QString &button, QStringList *texts)
{
    // Has to exist before the click, because a box can open and wait for its answer while
    // mouseClick is still running.
    BoxAnswer answer(m_main, button);
    QTest::mouseClick(label, Qt::LeftButton);
    QCoreApplication::processEvents();
    *texts = answer.texts;
}

// The words of the page in each of the three languages, with the alarm box showing the alarms
// whose names are widest in that language; a screenshot of each.
QStringList TstOverviewSim::clippedInLanguages(QWidget *page)
{
    auto *alarms = child<AlarmControl>(page, "wgtBatt");
    const QFont font = child<QLabel>(alarms, "lblAlarmMsg")->font();
    const QRect box = alarms->geometry();
    // QVERIFY and QCOMPARE return without a value on failure, so they fit into this void lambda
    // but not into the function around it, which returns a list.
    const LiveTexts widestAlarms = [&](int language) {
        // Asks for three alarms, as many as the box has labels, measured in the label's own font.
        // The name of the first is awaited below on whichever label it lands.
        const QList<AlarmPoint> points = m_panel.widestAlarms(m_model, font, 3);
        QVERIFY(!points.isEmpty() && m_panel.raiseAlarms(points));
        const QString widest = m_main->m_language->getWord(points.first().nameId);
        // A lambda, so that each round of the wait reads the labels afresh.
        const auto shown = [&] {
            return QStringList{labelText(alarms, "lblAlarmMsg"), labelText(alarms, "lblAlarmMsg_2"),
                               labelText(alarms, "lblAlarmMsg_3")};
        };
        QTRY_VERIFY2_WITH_TIMEOUT(shown().contains(widest), qPrintable(widest + QStringLiteral(" not in ") + shown().join(QStringLiteral(", "))), 10000);
        // The names fit or are cut, but never move the page's split.
        QCOMPARE(alarms->geometry(), box);
        QVERIFY(m_panel.shoot(QStringLiteral("overview_model%1_alarms_%2.png").arg(m_model).arg(language)));
    };
    const QStringList clipped = clippedTextsInLanguages(page, m_main->m_language, widestAlarms);
    // The empty list leaves none of these alarms raised; liveValues then waits for the box to
    // empty.
    m_panel.raiseAlarms({});
    return clipped;
}

// The bars show whole numbers with the fraction cut off: 54.6 gives 54, where rounding would give
// 55. Models 2 and 3 have a voltage in the first output field only, and the other two show "- -".
void TstOverviewSim::liveValues_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("battery");
    QTest::addColumn<int>("batteryBar");
    QTest::addColumn<QStringList>("voltages");

    QTest::newRow("model 2") << 2 << "TL3000 (P)" << "54.6V" << 54 << QStringList{"230.0 V", "- -", "- -"};
    QTest::newRow("model 3") << 3 << "TL10K (P-2)" << "272.8V" << 272 << QStringList{"230.0 V", "- -", "- -"};
    QTest::newRow("model 0") << 0 << "MD300K N=15 (S)" << "272.8/-272.4V" << 272
                             << QStringList{"230.0 V", "230.0 V", "230.0 V"};
}

void TstOverviewSim::liveValues()
{
    QFETCH(int, model);
    QFETCH(QString, title);
    QFETCH(QString, battery);
    QFETCH(int, batteryBar);
    QFETCH(QStringList, voltages);

    connectModel(model);
    PageSysOverview *page = overview(model);
    // The title is awaited first, since the compares after it do not wait and need the values
    // already on the page.
    QTRY_COMPARE_WITH_TIMEOUT(labelText(page, "lblTitle"), title, 8000);
    QCOMPARE(labelText(page, "lblOp_A"), voltages.at(0));
    QCOMPARE(labelText(page, "lblOp_B"), voltages.at(1));
    QCOMPARE(labelText(page, "lblOp_C"), voltages.at(2));
    QCOMPARE(labelText(page, "label_BattBVal"), battery);
    QCOMPARE(child<QProgressBar>(page, "progressVol_2")->value(), batteryBar);
    QCOMPARE(labelText(page, "label_BattAVal"), QStringLiteral("98.5%"));
    QCOMPARE(child<QProgressBar>(page, "progressBatt")->value(), 98);

    auto *flow = child<wgtFlow>(page, "wgtF");
    QTRY_COMPARE_WITH_TIMEOUT(flow->codes().supplyCode, 2497, 3000);
    QCOMPARE(flow->codes().batteryFlowCode, 2372);
    QCOMPARE(flow->codes().rectifierRunCode, 3350);
    QCOMPARE(flow->codes().bypassRunCode, 3353);
    // This is not the mode in the title: models 2 and 3 show P there, which tst_overviewparts ties
    // to 1792, while the diagram takes its code from another register.
    QCOMPARE(flow->codes().modeCode, 1791);
    // _green is the ending that FlowLines::statePicture gives for 2534. The picture has its own
    // wait, as it may follow the codes later.
    QTRY_COMPARE_WITH_TIMEOUT(child<cusLable>(flow, "lblRec")->image(), QStringLiteral(":/image/Rectify_green.png"), 2000);

    // Alarms raised on the device reach the box, the newest first.
    auto *alarms = child<AlarmControl>(page, "wgtBatt");
    QCOMPARE(m_panel.sim().command(QStringLiteral("alarm raise 1004")), QStringLiteral("ok"));
    QTRY_VERIFY_WITH_TIMEOUT(!labelText(alarms, "lblAlarmMsg").isEmpty(), 10000);
    QCOMPARE(child<QLabel>(alarms, "lblAlarmMsg")->styleSheet(), QStringLiteral("color:#ffaa00;"));
    // Kept before the second alarm is raised, so that the wait below can tell that the older name
    // has moved down to the second label.
    const QString first = labelText(alarms, "lblAlarmMsg");
    QCOMPARE(m_panel.sim().command(QStringLiteral("alarm raise 1007")), QStringLiteral("ok"));
    QTRY_COMPARE_WITH_TIMEOUT(labelText(alarms, "lblAlarmMsg_2"), first, 10000);
    QCOMPARE(child<QLabel>(alarms, "lblAlarmMsg")->styleSheet(), QStringLiteral("color:#FF0000;"));
    QVERIFY(labelText(alarms, "lblAlarmMsg_3").isEmpty());

    QTest::qWait(1200);
    QCOMPARE(m_main->size(), QSize(1200, 800));
    QVERIFY(m_panel.shoot(QStringLiteral("overview_model%1.png").arg(model)));

    // Both alarms have to be gone before clippedInLanguages raises its own, or they could take up
    // labels in the box.
    QCOMPARE(m_panel.sim().command(QStringLiteral("alarm clear 1004")), QStringLiteral("ok"));
    QCOMPARE(m_panel.sim().command(QStringLiteral("alarm clear 1007")), QStringLiteral("ok"));
    QTRY_VERIFY_WITH_TIMEOUT(labelText(alarms, "lblAlarmMsg").isEmpty(), 10000);

    QVERIFY(allFit(clippedInLanguages(page)));
    QTRY_VERIFY_WITH_TIMEOUT(labelText(alarms, "lblAlarmMsg").isEmpty(), 10000);

    // A disconnect blanks the page.
    disconnectModel();
    // No wait is needed, because disconnectModel delivers the posted events before it returns.
    QCOMPARE(labelText(page, "lblTitle"), QString());
    QCOMPARE(labelText(page, "lblOp_A"), QStringLiteral("- -"));
    QVERIFY(labelText(alarms, "lblAlarmMsg").isEmpty());
}

void TstOverviewSim::selfAgingReachesTheDevice()
{
    connectModel(2);
    PageSysOverview *page = overview(2);
    auto *title = child<QLabel>(page, "lblTitle");
    QTRY_COMPARE_WITH_TIMEOUT(title->text(), QStringLiteral("TL3000 (P)"), 8000);

    // The model line reads 20014, the diagram 20010.
    QCOMPARE(m_panel.sim().command(QStringLiteral("set 20014 1797")), QStringLiteral("ok"));
    QCOMPARE(m_panel.sim().command(QStringLiteral("set 20010 1797")), QStringLiteral("ok"));
    QTRY_COMPARE_WITH_TIMEOUT(title->text(), QStringLiteral("TL3000 (A)"), 8000);
    QTRY_COMPARE_WITH_TIMEOUT(child<wgtFlow>(page, "wgtF")->codes().modeCode, 1797, 8000);

    QStringList texts;
    // With auth at -1 the click opens no box, so the button name goes unused and texts stays
    // empty. With 0, below, the same click asks the question.
    m_main->m_user.auth = -1;
    press(title, QStringLiteral("btnOk"), &texts);
    QCOMPARE(texts, QStringList());

    m_main->m_user.auth = 0;
    press(title, QStringLiteral("btnOk"), &texts);
    // 0xFF1F is the full-width question mark, added to the translated word.
    QCOMPARE(texts, QStringList{m_main->m_language->getWord(QStringLiteral("strSelfAging")) + QChar(0xFF1F)});
    QVERIFY(m_panel.sim().waitFor(20012, QStringLiteral("1")));

    // Cancel also writes to the device: 20012 becomes 65535, where OK wrote 1.
    press(title, QStringLiteral("btnCancel"), &texts);
    QCOMPARE(texts.size(), 1);
    QVERIFY(m_panel.sim().waitFor(20012, QStringLiteral("65535")));
}

QTEST_MAIN(TstOverviewSim)
#include "tst_overviewsim.moc"
