/*
 * Drives the real main window against a simulated UPS and checks both ends: what the identity page
 * and its message boxes show, and which values reach the simulator. A typical test opens the page
 * by clicking through the menu, presses a button, compares the returned box texts with the
 * translated words, then reads the simulator. The tests share one session: the login, the
 * connection, the language and the simulator's values carry over from one to the next. A test that
 * changes the login, the language or the fault mode therefore puts it back, and the order of the
 * slots matters.
 */
#include <QAbstractButton>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest>

#include "LanguageInterface.h"
#include "LoginManageInterface.h"
#include "barfixture.h"
#include "boxanswer.h"
#include "formmain.h"
#include "pagegroup.h"
#include "numberrule.h"
#include "pagesystemsettings.h"
#include "simpanel.h"
#include "textfit.h"
#include "wgtleftmenubar.h"
#include "wgtmsgbox_h.h"
#include "wgtshowset.h"
#include "wgtwait.h"
#include "xlsxdocument.h"

using namespace BarFixture;

namespace {

// Compared with f1 of the visible groups to find the identity entry in the settings menu.
constexpr int kIdentityGroup = 133;

} // namespace

// The identity page in the program as it runs, logged in as FE (level 3), against the
// simulated UPS: texts and the serial number written and read back, the clock synchronised,
// the live configuration exported and imported again; model 0 for the module row.
class TstShowSetSim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    // Qt Test runs the slots in this order. lowerLevelsAndLogout expects the serial number written
    // by textsWrittenAndReadBack, and moduleRowOfModel0 stays last because it drops the model 2
    // connection the others work on.
    void textsWrittenAndReadBack();
    void clockSynchronised();
    void exportThenImport();
    // Gives importProgress the three language rows, so its body runs once per language; the other
    // _data slots do the same.
    void importProgress_data() { languages(); }
    void importProgress();
    void importRefusedByTheDevice_data() { languages(); }
    void importRefusedByTheDevice();
    void importRowRefused_data() { languages(); }
    void importRowRefused();
    void companyRefusedByTheDevice();
    void screenshotAndFit();
    void lowerLevelsAndLogout();
    void moduleRowOfModel0();

private:
    // Returns null when the settings menu offers no identity group for that set at the current
    // login level.
    wgtShowSet *openIdentity(int set);
    // Returns the path of the written workbook, or an empty string when the export did not end
    // with its success message.
    QString exportLive(wgtShowSet *page);
    void languages();
    // What does not fit in the message boxes open now.
    QStringList unfitInOpenBoxes() const;
    // Reads the value as it is now. Where a write may still be on its way, use the simulator's
    // waitFor instead.
    QString simValue(int id) { return m_panel.sim().value(id); }
    QStringList press(QAbstractButton *button) { return m_panel.press(button); }
    // Translates into the language active at the moment of the call, so expected texts must be
    // fetched before the language is switched back.
    QString word(const char *key) const { return m_main->m_language->getWord(QString::fromLatin1(key)); }
    // Looks a child up by its object name, and callers use the result without a null check.
    // Renaming a widget in the page means renaming it here too.
    template<typename T>
    T *w(wgtShowSet *page, const char *name) { return page->findChild<T *>(QString::fromLatin1(name)); }

    SimPanel m_panel;
    // Borrowed from m_panel in initTestCase and not deleted here.
    FormMain *m_main = nullptr;
};

void TstShowSetSim::initTestCase()
{
    WgtMsgBox_H::setSelfCloseInterval(5000);
    QVERIFY(m_panel.open());
    m_main = m_panel.window();
    // Connects as model 2, which is why the tests up to the last one open set 2.
    QVERIFY(m_panel.connect(2));

    UserInfo record;
    QVERIFY(m_main->m_loginManage->checkUser(QStringLiteral("FE"), QStringLiteral("Factory-6193"), record));
    m_main->loginsucceed(record);
    QCoreApplication::processEvents();
}

void TstShowSetSim::cleanupTestCase()
{
    m_panel.close();
}

wgtShowSet *TstShowSetSim::openIdentity(int set)
{
    m_main->showPageSet(set);
    // The left menu index to select depends on the set: 4 for set 0, 3 for the others.
    m_main->pageSet(set)->findChild<wgtLeftMenuBar *>()->setCurrentIndex(set == 0 ? 4 : 3);
    for (PageSystemSettings *settings : m_main->findChildren<PageSystemSettings *>()) {
        if (settings->index() != set)
            continue;
        PageGroup *menu = settings->pageGroup();
        const QList<GroupStruct> &groups = menu->visibleGroups();
        for (int g = 0; g < groups.size(); ++g) {
            if (groups.at(g).f1 != kIdentityGroup)
                continue;
            // The menu shows eight groups at a time and counts its pages from 1. Group 10, for
            // example, is on page 10 / 8 + 1 = 2, under btnGroup2. The page has to be turned
            // before the click, or the button would stand for another group.
            if (menu->currentGroupPage() != g / 8 + 1)
                menu->showGroupPage(g / 8 + 1);
            QTest::mouseClick(menu->findChild<QAbstractButton *>(QStringLiteral("btnGroup%1").arg(g % 8)),
                              Qt::LeftButton);
            return qobject_cast<wgtShowSet *>(menu->stack()->currentWidget());
        }
    }
    // No settings page or no identity group was found. lowerLevelsAndLogout relies on this null to
    // prove that the group is not offered.
    return nullptr;
}

void TstShowSetSim::textsWrittenAndReadBack()
{
    wgtShowSet *page = openIdentity(2);
    QVERIFY(page);
    QVERIFY(page->isVisible());
    QCOMPARE(page->writeLevel(), 3);
    QTRY_COMPARE_WITH_TIMEOUT(w<QLabel>(page, "label_2")->text(), QStringLiteral("TL3000"), 5000);
    QCOMPARE(w<QLabel>(page, "lblCurCompanyVal")->text(), QStringLiteral("Orvane Power"));

    w<QLineEdit>(page, "lineEditCompany")->setText(QStringLiteral("Acme Energy"));
    // The inner parentheses keep the macro from splitting the braced list at its comma. The texts
    // are those of the boxes in order: the question first, then the result.
    QCOMPARE(press(w<QPushButton>(page, "btnSet")), (QStringList{word("strConfirm"), word("strChgSuc")}));
    // The label has to follow the device's value, so the new name is polled for rather than
    // compared at once.
    QTRY_COMPARE_WITH_TIMEOUT(w<QLabel>(page, "lblCurCompanyVal")->text(), QStringLiteral("Acme Energy"), 8000);

    w<QLineEdit>(page, "lineEditSN")->setText(QStringLiteral("0123456789AB"));
    QCOMPARE(press(w<QPushButton>(page, "btnSnSet")), (QStringList{word("strConfirm"), word("strChgSuc")}));
    // The twelve hex digits are stored as three 16-bit numbers, first digits first: 0x0123 = 291,
    // 0x4567 = 17767, 0x89AB = 35243.
    QVERIFY(m_panel.sim().waitFor(20075, QStringLiteral("291")));
    QVERIFY(m_panel.sim().waitFor(20076, QStringLiteral("17767")));
    QVERIFY(m_panel.sim().waitFor(20077, QStringLiteral("35243")));
}

void TstShowSetSim::clockSynchronised()
{
    wgtShowSet *page = openIdentity(2);
    // Set the device a year back first, so the synchronisation has something to do.
    QVERIFY(m_panel.sim().command(QStringLiteral("set 20029 %1").arg(QDate::currentDate().year() - 2001)).startsWith("ok"));
    QCOMPARE(press(w<QPushButton>(page, "btnSetTime")), (QStringList{word("strConfirm"), word("strMpltSuc")}));
    const QDateTime now = QDateTime::currentDateTime();
    // The device keeps the year as an offset from 2000, so 2031 would be 31, and the line above
    // the press set 30. Only the year is waited for; month, day and hour are read at once and must
    // have arrived by then.
    QVERIFY(m_panel.sim().waitFor(20029, QString::number(now.date().year() - 2000)));
    QCOMPARE(simValue(20028), QString::number(now.date().month()));
    QCOMPARE(simValue(20027), QString::number(now.date().day()));
    QCOMPARE(simValue(20026), QString::number(now.time().hour()));
}

QString TstShowSetSim::exportLive(wgtShowSet *page)
{
    const QString chosen = QDir::current().filePath(QStringLiteral("data/upsCfg_sim"));
    // Removes the result of an earlier run, which would otherwise let the callers' exists check
    // pass without a new export.
    QFile::remove(chosen + ".xlsx");
    // The name is chosen without its suffix and the file is then looked for with .xlsx, so this
    // also covers the suffix being added.
    m_panel.setChosenFile(chosen);
    // A QVERIFY cannot be used here because it returns without a value. The empty string makes the
    // caller's exists check fail instead.
    if (press(w<QPushButton>(page, "pushButton_2")) != QStringList{word("strOutputCfgSuccess")})
        return QString();
    return chosen + ".xlsx";
}

void TstShowSetSim::exportThenImport()
{
    wgtShowSet *page = openIdentity(2);
    const QString file = exportLive(page);
    QVERIFY(QFile::exists(file));
    m_panel.setChosenFile(file);

    const QStringList texts = press(w<QPushButton>(page, "pushButton_3"));
    QCOMPARE(texts.size(), 2);
    QVERIFY2(texts.first().startsWith(word("strInputCfgWrite")), qPrintable(texts.first()));
    // Takes the row count from the first line of the question, after the colon: "text: 57" gives
    // 57. If the text has another form, toInt gives 0 and the next check fails.
    const int rows = texts.first().section(QLatin1Char('\n'), 0, 0).section(QStringLiteral(": "), 1).toInt();
    QVERIFY(rows > 1);
    // %3 stands twice and both are filled with the same number, so each row asked about must also
    // be accepted, as in "57 / 57".
    QCOMPARE(texts.last(), QStringLiteral("%1\n%2: %3 / %3").arg(word("strInputCfgSuccess"), word("strCfgAccepted")).arg(rows));
}

void TstShowSetSim::languages()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("tag");
    QTest::newRow("Chinese") << 0 << "zh";
    QTest::newRow("English") << 1 << "en";
    QTest::newRow("Russian") << 2 << "ru";
}

QStringList TstShowSetSim::unfitInOpenBoxes() const
{
    QStringList unfit;
    for (WgtMsgBox_H *box : m_main->findChildren<WgtMsgBox_H *>()) {
        // Boxes that are hidden but still children of the window are skipped, as only what the
        // user sees now counts.
        if (box->isVisible())
            unfit += clippedTexts(box);
    }
    return unfit;
}

// The busy box counts the device's answers; the end message comes after it is gone.
void TstShowSetSim::importProgress()
{
    QFETCH(int, language);
    QFETCH(QString, tag);
    wgtShowSet *page = openIdentity(2);
    const QString file = exportLive(page);
    QVERIFY(QFile::exists(file));
    switchLanguage(m_main->m_language, language);
    QStringList progress;
    QStringList unfit;
    bool shot = false;
    bool boxWithBusy = false;
    QTimer watch;
    // Runs from the event loop while press is still waiting for the import, which is the only time
    // the busy box can be observed.
    connect(&watch, &QTimer::timeout, [&] {
        for (wgtWait *busy : m_main->findChildren<wgtWait *>()) {
            if (!busy->isVisible())
                continue;
            // Keeps a text only when it differs from the last one, so the list counts changes of
            // the display and not timer ticks.
            if (progress.isEmpty() || progress.last() != busy->text())
                progress.append(busy->text());
            // Latches: a single tick with a message box open beside the busy box is enough to fail
            // the test.
            for (WgtMsgBox_H *box : m_main->findChildren<WgtMsgBox_H *>())
                boxWithBusy = boxWithBusy || box->isVisible();
            // Waits for the fourth text so that the picture shows an import under way. If saving
            // fails, the next tick tries again.
            if (!shot && progress.size() > 3) {
                shot = saveShot(m_main, QStringLiteral("cfg_import_progress_%1.png").arg(tag));
                unfit += clippedTexts(busy);
            }
        }
    });
    watch.start(20);
    m_panel.setChosenFile(file);
    const QStringList texts = press(w<QPushButton>(page, "pushButton_3"));
    watch.stop();
    // Back to English before the checks, because a failing check leaves the function at once and
    // later tests would run in the wrong language.
    switchLanguage(m_main->m_language, 1);
    QCOMPARE(texts.size(), 2);
    QVERIFY(shot);
    QVERIFY(!boxWithBusy);
    QVERIFY2(progress.size() > 3, qPrintable(progress.join(" | ")));
    QVERIFY(allFit(unfit));
}

// Every write answered with exception 4: nothing is reported as imported, the rows are named.
void TstShowSetSim::importRefusedByTheDevice()
{
    QFETCH(int, language);
    QFETCH(QString, tag);
    wgtShowSet *page = openIdentity(2);
    const QString file = exportLive(page);
    QVERIFY(QFile::exists(file));
    switchLanguage(m_main->m_language, language);
    // Set only after the export, so that the workbook is made from a device that still answers
    // normally.
    QVERIFY(m_panel.sim().command(QStringLiteral("fault exception 4 count 400")).startsWith("ok"));
    QStringList unfit;
    BoxAnswer answers(m_main, QStringLiteral("btnOk"));
    answers.beforeAnswer = [&] {
        // The first box is the question before writing; only the second, with the result, is
        // measured and photographed.
        if (answers.texts.size() != 2)
            return;
        unfit = unfitInOpenBoxes();
        saveShot(m_main, QStringLiteral("cfg_import_refused_%1.png").arg(tag));
    };
    m_panel.setChosenFile(file);
    w<QPushButton>(page, "pushButton_3")->click();
    QCoreApplication::processEvents();
    // Lifted before the results are compared, so that a failed comparison does not leave the fault
    // on for later tests.
    QVERIFY(m_panel.sim().command(QStringLiteral("fault none")).startsWith("ok"));
    const QStringList texts = answers.texts;
    const QStringList lines = texts.value(1).split(QLatin1Char('\n'));
    // The words are fetched while the tested language is still active; after the switch below they
    // would be English.
    const QString refusedWord = word("strInputCfgRefused");
    const QString acceptedWord = word("strCfgAccepted");
    const QString failWord = word("strInputCfgFail");
    switchLanguage(m_main->m_language, 1);
    QCOMPARE(texts.size(), 2);
    QCOMPARE(lines.value(0), failWord);
    QVERIFY2(lines.value(1).startsWith(acceptedWord + QStringLiteral(": 0 / ")), qPrintable(lines.value(1)));
    QVERIFY2(lines.value(2).startsWith(refusedWord + QStringLiteral(": ")), qPrintable(lines.value(2)));
    QCOMPARE(lines.size(), 3);   // refused, none left unanswered
    QVERIFY(allFit(unfit));
}

// A row its parameter refuses: nothing is written, the row is named with its reason.
void TstShowSetSim::importRowRefused()
{
    QFETCH(int, language);
    QFETCH(QString, tag);
    wgtShowSet *page = openIdentity(2);
    ParaStruct number;
    for (const GroupStruct &group : PageGroup::settingsGroups(2)) {
        for (const ParaStruct &para : group.paras) {
            // Takes the first parameter with editType 3; a varID of 0 means none has been found
            // yet.
            if (para.editType == 3 && number.varID == 0)
                number = para;
        }
    }
    QVERIFY(number.varID != 0);
    const QString bad = QDir::current().filePath(QStringLiteral("data/upsCfg_bad.xlsx"));
    {
        QXlsx::Document doc;
        QVERIFY(doc.workbook()->addSheet(QStringLiteral("set")));
        doc.write(2, 2, number.varID);
        // One above the maximum, the smallest whole step out of range: for a maximum of 100 the
        // cell holds 101. Adding in double avoids overflow if the maximum is an integer at the end
        // of its type.
        doc.write(2, 3, QString::number(double(number.maxValue) + 1));
        QVERIFY(doc.saveAs(bad));
    }
    switchLanguage(m_main->m_language, language);
    QStringList unfit;
    BoxAnswer refusal(m_main, QStringLiteral("btnOk"));
    refusal.beforeAnswer = [&] {
        unfit = unfitInOpenBoxes();
        saveShot(m_main, QStringLiteral("cfg_import_row_refused_%1.png").arg(tag));
    };
    m_panel.setChosenFile(bad);
    w<QPushButton>(page, "pushButton_3")->click();
    QCoreApplication::processEvents();
    // The 2 is the sheet row written above. The reason ends with the limits as NumberRule words
    // them, so the text follows the parameter that was picked. Built before the language is
    // switched back.
    const QString expected = QStringLiteral("%1 2: %2 ").arg(word("strCfgRow"), word("strOutOfRange"))
                             + NumberRule::of(number).limits();
    switchLanguage(m_main->m_language, 1);
    // One box only: the import stops at the refusal and never reaches the question about writing.
    QCOMPARE(refusal.texts.size(), 1);
    QVERIFY2(refusal.texts.first().endsWith(expected), qPrintable(refusal.texts.first()));
    QVERIFY(allFit(unfit));
}

void TstShowSetSim::companyRefusedByTheDevice()
{
    wgtShowSet *page = openIdentity(2);
    QVERIFY(m_panel.sim().command(QStringLiteral("fault exception 4 count 400")).startsWith("ok"));
    w<QLineEdit>(page, "lineEditCompany")->setText(QStringLiteral("Refused Co"));
    const QStringList texts = press(w<QPushButton>(page, "btnSet"));
    QVERIFY(m_panel.sim().command(QStringLiteral("fault none")).startsWith("ok"));
    QCOMPARE(texts, (QStringList{word("strConfirm"), word("strWriteRefused")}));
    // The field keeps the text for another try.
    QCOMPARE(w<QLineEdit>(page, "lineEditCompany")->text(), QStringLiteral("Refused Co"));
}

void TstShowSetSim::screenshotAndFit()
{
    wgtShowSet *page = openIdentity(2);
    QTRY_VERIFY_WITH_TIMEOUT(!w<QLabel>(page, "label_2")->text().isEmpty(), 5000);
    QVERIFY(!w<QWidget>(page, "widget_4")->isHidden());
    QVERIFY(w<QWidget>(page, "widget_6")->isHidden());
    QVERIFY(m_panel.shoot(QStringLiteral("identity_set2.png")));
    const LiveTexts shoot = [&](int language) {
        // QVERIFY leaves only the lambda here, but it still marks the test as failed. The language
        // number in the name keeps the pictures apart.
        QVERIFY(m_panel.shoot(QStringLiteral("identity_set2_%1.png").arg(language)));
    };
    QVERIFY(allFit(clippedTextsInLanguages(page, m_main->m_language, shoot)));
}

void TstShowSetSim::lowerLevelsAndLogout()
{
    wgtShowSet *page = openIdentity(2);
    QVERIFY(page);
    // Read before any attempt, so the check at the end compares with whatever the earlier tests
    // left in the device.
    const QString company = simValue(20055);

    // SE (level 2) is offered neither the identity group nor the workbook row.
    UserInfo record;
    QVERIFY(m_main->m_loginManage->checkUser(QStringLiteral("SE"), QStringLiteral("Service-3752"), record));
    m_main->loginsucceed(record);
    QCoreApplication::processEvents();
    QVERIFY(!openIdentity(2));
    // The page is not on screen at this level, so isVisible would be false in any case. isHidden
    // tells whether the row itself was hidden.
    QVERIFY(w<QWidget>(page, "widget_4")->isHidden());

    // After a logout nothing on the page writes.
    FormMain::logout();
    QCoreApplication::processEvents();
    w<QLineEdit>(page, "lineEditCompany")->setText(QStringLiteral("Nobody"));
    w<QLineEdit>(page, "lineEditSN")->setText(QStringLiteral("FFFFFFFFFFFF"));
    // An empty list means that not even a confirmation box opened.
    for (const char *button : {"btnSet", "btnSnSet", "btnSetTime", "pushButton_2", "pushButton_3"})
        QCOMPARE(press(w<QPushButton>(page, button)), QStringList());
    // A write that must not happen gives nothing to wait for, so a stray one gets time to arrive
    // before the values are read.
    QTest::qWait(1500);
    QCOMPARE(simValue(20055), company);
    // Still the first part of the serial number from textsWrittenAndReadBack; the entry above
    // would have made it 65535.
    QCOMPARE(simValue(20075), QStringLiteral("291"));

    // The next test needs level 3 again to open the identity page.
    QVERIFY(m_main->m_loginManage->checkUser(QStringLiteral("FE"), QStringLiteral("Factory-6193"), record));
    m_main->loginsucceed(record);
    QCoreApplication::processEvents();
}

void TstShowSetSim::moduleRowOfModel0()
{
    QVERIFY(m_panel.disconnect());
    QVERIFY(m_panel.connect(0));

    wgtShowSet *page = openIdentity(0);
    QVERIFY(page);
    QVERIFY(!w<QWidget>(page, "widget_6")->isHidden());
    // Mask 32767: modules 1 to 15.
    QTRY_COMPARE_WITH_TIMEOUT(w<QComboBox>(page, "comboBoxModeId")->count(), 15, 8000);
    QTRY_COMPARE_WITH_TIMEOUT(w<QLabel>(page, "lblCurSNVal")->text(), QStringLiteral("2026A1B2C3D4"), 5000);
    w<QComboBox>(page, "comboBoxModeId")->setCurrentIndex(9);
    w<QComboBox>(page, "comboBoxAction")->setCurrentIndex(1);
    QCOMPARE(press(w<QPushButton>(page, "btnSetCmd")), (QStringList{word("strConfirmOp"), word("strSetSuc")}));
    // Index 9 is module 10 and the action is 1, packed as module * 256 + action: 10 * 256 + 1 =
    // 2561.
    QVERIFY(m_panel.sim().waitFor(20013, QStringLiteral("2561")));
    QVERIFY(m_panel.shoot(QStringLiteral("identity_set0.png")));
    QVERIFY(allFit(clippedTextsInLanguages(page, m_main->m_language)));

    QVERIFY(m_panel.disconnect());
    QFile::remove(devProPath());
}

QTEST_MAIN(TstShowSetSim)
#include "tst_showset_sim.moc"
