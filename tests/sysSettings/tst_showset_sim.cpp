#include <QAbstractButton>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

#include "DataFolders.h"
#include "LanguageInterface.h"
#include "LoginManageInterface.h"
#include "RecordDb.h"
#include "appstyle.h"
#include "barfixture.h"
#include "boxanswer.h"
#include "exportfiledialog.h"
#include "formmain.h"
#include "mydatabase.h"
#include "pagegroup.h"
#include "pagesystemsettings.h"
#include "simulator.h"
#include "textfit.h"
#include "wgtleftmenubar.h"
#include "wgtmsgbox_h.h"
#include "wgtshowset.h"

using namespace BarFixture;

namespace {

constexpr int kIdentityGroup = 133;

void saveShot(QWidget *w, const char *name)
{
    QDir().mkpath(QStringLiteral(UPS_ARTIFACT_DIR));
    QVERIFY(w->grab().save(QStringLiteral(UPS_ARTIFACT_DIR "/%1").arg(QString::fromLatin1(name))));
}

void expectAllFit(const QStringList &clipped)
{
    for (const QString &entry : clipped)
        qWarning().noquote() << "clipped:" << entry;
    QVERIFY2(clipped.isEmpty(), "words do not fit, see the lines above");
}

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

    void textsWrittenAndReadBack();
    void clockSynchronised();
    void exportThenImport();
    void screenshotAndFit();
    void lowerLevelsAndLogout();
    void moduleRowOfModel0();

private:
    wgtShowSet *openIdentity(int set);
    QString simValue(int id) { return m_sim.command(QStringLiteral("get %1").arg(id)).mid(3); }
    bool waitForDevice(int vId, const QString &value);
    QStringList press(QAbstractButton *button);
    QString word(const char *key) const { return m_main->m_language->getWord(QString::fromLatin1(key)); }
    template<typename T>
    T *w(wgtShowSet *page, const char *name) { return page->findChild<T *>(QString::fromLatin1(name)); }

    FormMain *m_main = nullptr;
    Simulator m_sim;
    QString m_chosen;
};

void TstShowSetSim::initTestCase()
{
    const QString appDir = QCoreApplication::applicationDirPath();
    QDir::setCurrent(appDir);
    QFile::remove(devProPath());
    QFile::remove(QStringLiteral("data/devCfg.db"));
    QFile::remove(DataFolders::userFile());
    const QString linkDir = appDir + QStringLiteral("/dev");
    QDir().mkpath(linkDir);
    qputenv("UPS_COM_DIR", linkDir.toLocal8Bit());
    QVERIFY(m_sim.start(2, 1, linkDir));
    QVERIFY(openRecordDb());

    applyAppStyle();
    WgtMsgBox_H::setSelfCloseInterval(5000);
    ExportFileDialog::setAnswerForTests([this](const QString &) { return m_chosen; });
    m_main = new FormMain;
    QVERIFY(m_main->m_language);
    QVERIFY(m_main->m_loginManage);
    QVERIFY(m_main->m_protocol);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));

    reshow();
    QCOMPARE(ports()->currentText(), QStringLiteral("COM1"));
    address()->setText(QStringLiteral("1"));
    models()->setCurrentIndex(0);
    QCOMPARE(press(button()), QStringList());
    QVERIFY(bar()->isConnected());

    UserInfo record;
    QVERIFY(m_main->m_loginManage->checkUser(QStringLiteral("FE"), QStringLiteral("Factory-6193"), record));
    m_main->loginsucceed(record);
    QCoreApplication::processEvents();
}

void TstShowSetSim::cleanupTestCase()
{
    FormMain::logout();
    QCoreApplication::processEvents();
    delete m_main;
    closeRecordDb();
    m_sim.stop();
}

wgtShowSet *TstShowSetSim::openIdentity(int set)
{
    m_main->m_stack->setCurrentIndex(set);
    m_main->m_stack->widget(set)->findChild<wgtLeftMenuBar *>()->setCurrentIndex(set == 0 ? 4 : 3);
    for (PageSystemSettings *settings : m_main->findChildren<PageSystemSettings *>()) {
        if (settings->index() != set)
            continue;
        PageGroup *menu = settings->pageGroup();
        const QList<GroupStruct> &groups = menu->visibleGroups();
        for (int g = 0; g < groups.size(); ++g) {
            if (groups.at(g).f1 != kIdentityGroup)
                continue;
            if (menu->currentGroupPage() != g / 8 + 1)
                menu->showGroupPage(g / 8 + 1);
            QTest::mouseClick(menu->findChild<QAbstractButton *>(QStringLiteral("btnGroup%1").arg(g % 8)),
                              Qt::LeftButton);
            return qobject_cast<wgtShowSet *>(menu->stack()->currentWidget());
        }
    }
    return nullptr;
}

bool TstShowSetSim::waitForDevice(int vId, const QString &value)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 8000) {
        if (simValue(vId) == value)
            return true;
        QTest::qWait(200);
    }
    qWarning() << "device holds" << simValue(vId) << "for" << vId;
    return false;
}

QStringList TstShowSetSim::press(QAbstractButton *button)
{
    BoxAnswer answer(m_main, QStringLiteral("btnOk"));
    button->click();
    QCoreApplication::processEvents();
    return answer.texts;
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
    QCOMPARE(press(w<QPushButton>(page, "btnSet")), (QStringList{word("strConfirm"), word("strChgSuc")}));
    QTRY_COMPARE_WITH_TIMEOUT(w<QLabel>(page, "lblCurCompanyVal")->text(), QStringLiteral("Acme Energy"), 8000);

    w<QLineEdit>(page, "lineEditSN")->setText(QStringLiteral("0123456789AB"));
    QCOMPARE(press(w<QPushButton>(page, "btnSnSet")), (QStringList{word("strConfirm"), word("strChgSuc")}));
    QVERIFY(waitForDevice(20075, QStringLiteral("291")));
    QVERIFY(waitForDevice(20076, QStringLiteral("17767")));
    QVERIFY(waitForDevice(20077, QStringLiteral("35243")));
}

void TstShowSetSim::clockSynchronised()
{
    wgtShowSet *page = openIdentity(2);
    // Set the device a year back first, so the synchronisation has something to do.
    QVERIFY(m_sim.command(QStringLiteral("set 20029 %1").arg(QDate::currentDate().year() - 2001)).startsWith("ok"));
    QCOMPARE(press(w<QPushButton>(page, "btnSetTime")), (QStringList{word("strConfirm"), word("strMpltSuc")}));
    const QDateTime now = QDateTime::currentDateTime();
    QVERIFY(waitForDevice(20029, QString::number(now.date().year() - 2000)));
    QCOMPARE(simValue(20028), QString::number(now.date().month()));
    QCOMPARE(simValue(20027), QString::number(now.date().day()));
    QCOMPARE(simValue(20026), QString::number(now.time().hour()));
}

void TstShowSetSim::exportThenImport()
{
    wgtShowSet *page = openIdentity(2);
    m_chosen = QDir::current().filePath(QStringLiteral("data/upsCfg_sim"));
    QFile::remove(m_chosen + ".xlsx");
    QCOMPARE(press(w<QPushButton>(page, "pushButton_2")), QStringList{word("strOutputCfgSuccess")});
    m_chosen += QStringLiteral(".xlsx");
    QVERIFY(QFile::exists(m_chosen));

    const QStringList texts = press(w<QPushButton>(page, "pushButton_3"));
    QCOMPARE(texts.size(), 2);
    QVERIFY2(texts.first().startsWith(word("strInputCfgWrite")), qPrintable(texts.first()));
    QCOMPARE(texts.last(), word("strInputCfgSuccess"));
}

void TstShowSetSim::screenshotAndFit()
{
    wgtShowSet *page = openIdentity(2);
    QTRY_VERIFY_WITH_TIMEOUT(!w<QLabel>(page, "label_2")->text().isEmpty(), 5000);
    QVERIFY(!w<QWidget>(page, "widget_4")->isHidden());
    QVERIFY(w<QWidget>(page, "widget_6")->isHidden());
    saveShot(m_main, "identity_set2.png");
    expectAllFit(clippedTextsInLanguages(page, m_main->m_language));
}

void TstShowSetSim::lowerLevelsAndLogout()
{
    wgtShowSet *page = openIdentity(2);
    QVERIFY(page);
    const QString company = simValue(20055);

    // SE (level 2) is offered neither the identity group nor the workbook row.
    UserInfo record;
    QVERIFY(m_main->m_loginManage->checkUser(QStringLiteral("SE"), QStringLiteral("Service-3752"), record));
    m_main->loginsucceed(record);
    QCoreApplication::processEvents();
    QVERIFY(!openIdentity(2));
    QVERIFY(w<QWidget>(page, "widget_4")->isHidden());

    // After a logout nothing on the page writes.
    FormMain::logout();
    QCoreApplication::processEvents();
    w<QLineEdit>(page, "lineEditCompany")->setText(QStringLiteral("Nobody"));
    w<QLineEdit>(page, "lineEditSN")->setText(QStringLiteral("FFFFFFFFFFFF"));
    for (const char *button : {"btnSet", "btnSnSet", "btnSetTime", "pushButton_2", "pushButton_3"})
        QCOMPARE(press(w<QPushButton>(page, button)), QStringList());
    QTest::qWait(1500);
    QCOMPARE(simValue(20055), company);
    QCOMPARE(simValue(20075), QStringLiteral("291"));

    QVERIFY(m_main->m_loginManage->checkUser(QStringLiteral("FE"), QStringLiteral("Factory-6193"), record));
    m_main->loginsucceed(record);
    QCoreApplication::processEvents();
}

void TstShowSetSim::moduleRowOfModel0()
{
    QCOMPARE(press(button()), QStringList());
    QVERIFY(!bar()->isConnected());
    m_sim.stop();
    QVERIFY(m_sim.start(0, 1, QCoreApplication::applicationDirPath() + QStringLiteral("/dev")));
    writeDevPro(R"([{"devType":2,"devId":0,"proto":0,"portType":1,"com":1,"addr":1,"baud":9600,"mode":0,)"
                R"("IP":"","port":0,"name":"UPS"}])");
    QVERIFY(g_dataBase.init());
    m_main->startPollTimer();

    wgtShowSet *page = openIdentity(0);
    QVERIFY(page);
    QVERIFY(!w<QWidget>(page, "widget_6")->isHidden());
    // Mask 32767: modules 1 to 15.
    QTRY_COMPARE_WITH_TIMEOUT(w<QComboBox>(page, "comboBoxModeId")->count(), 15, 8000);
    QTRY_COMPARE_WITH_TIMEOUT(w<QLabel>(page, "lblCurSNVal")->text(), QStringLiteral("2026A1B2C3D4"), 5000);
    w<QComboBox>(page, "comboBoxModeId")->setCurrentIndex(9);
    w<QComboBox>(page, "comboBoxAction")->setCurrentIndex(1);
    QCOMPARE(press(w<QPushButton>(page, "btnSetCmd")), (QStringList{word("strConfirmOp"), word("strSetSuc")}));
    QVERIFY(waitForDevice(20013, QStringLiteral("2561")));
    saveShot(m_main, "identity_set0.png");
    expectAllFit(clippedTextsInLanguages(page, m_main->m_language));

    g_dataBase.stop(QStringLiteral("COM1"));
    QFile::remove(devProPath());
}

QTEST_MAIN(TstShowSetSim)
#include "tst_showset_sim.moc"
