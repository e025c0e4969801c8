#include <QAbstractButton>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

#include "LanguageInterface.h"
#include "LoginManageInterface.h"
#include "barfixture.h"
#include "formmain.h"
#include "pagegroup.h"
#include "pagesystemsettings.h"
#include "simpanel.h"
#include "textfit.h"
#include "wgtleftmenubar.h"
#include "wgtmsgbox_h.h"
#include "wgtshowset.h"

using namespace BarFixture;

namespace {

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

    void textsWrittenAndReadBack();
    void clockSynchronised();
    void exportThenImport();
    void screenshotAndFit();
    void lowerLevelsAndLogout();
    void moduleRowOfModel0();

private:
    wgtShowSet *openIdentity(int set);
    QString simValue(int id) { return m_panel.sim().value(id); }
    QStringList press(QAbstractButton *button) { return m_panel.press(button); }
    QString word(const char *key) const { return m_main->m_language->getWord(QString::fromLatin1(key)); }
    template<typename T>
    T *w(wgtShowSet *page, const char *name) { return page->findChild<T *>(QString::fromLatin1(name)); }

    SimPanel m_panel;
    FormMain *m_main = nullptr;
};

void TstShowSetSim::initTestCase()
{
    WgtMsgBox_H::setSelfCloseInterval(5000);
    QVERIFY(m_panel.open());
    m_main = m_panel.window();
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
    QVERIFY(m_panel.sim().waitFor(20029, QString::number(now.date().year() - 2000)));
    QCOMPARE(simValue(20028), QString::number(now.date().month()));
    QCOMPARE(simValue(20027), QString::number(now.date().day()));
    QCOMPARE(simValue(20026), QString::number(now.time().hour()));
}

void TstShowSetSim::exportThenImport()
{
    wgtShowSet *page = openIdentity(2);
    const QString chosen = QDir::current().filePath(QStringLiteral("data/upsCfg_sim"));
    QFile::remove(chosen + ".xlsx");
    m_panel.setChosenFile(chosen);
    QCOMPARE(press(w<QPushButton>(page, "pushButton_2")), QStringList{word("strOutputCfgSuccess")});
    QVERIFY(QFile::exists(chosen + ".xlsx"));
    m_panel.setChosenFile(chosen + ".xlsx");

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
    QVERIFY(m_panel.shoot(QStringLiteral("identity_set2.png")));
    const LiveTexts shoot = [&](int language) {
        QVERIFY(m_panel.shoot(QStringLiteral("identity_set2_%1.png").arg(language)));
    };
    QVERIFY(allFit(clippedTextsInLanguages(page, m_main->m_language, shoot)));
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
    QVERIFY(m_panel.sim().waitFor(20013, QStringLiteral("2561")));
    QVERIFY(m_panel.shoot(QStringLiteral("identity_set0.png")));
    QVERIFY(allFit(clippedTextsInLanguages(page, m_main->m_language)));

    QVERIFY(m_panel.disconnect());
    QFile::remove(devProPath());
}

QTEST_MAIN(TstShowSetSim)
#include "tst_showset_sim.moc"
