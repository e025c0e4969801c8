#include <QDir>
#include <QLabel>
#include <QStackedWidget>
#include <QtTest>

#include "LanguageInterface.h"
#include "RecordDb.h"
#include "appstyle.h"
#include "barfixture.h"
#include "boxanswer.h"
#include "datatable.h"
#include "dial.h"
#include "formmain.h"
#include "mydatabase.h"
#include "pageextend.h"
#include "simulator.h"
#include "textfit.h"
#include "valueformat.h"
#include "wgtcabinfo.h"
#include "wgtinout.h"
#include "wgtleftmenubar.h"
#include "wgtmenubar.h"
#include "wgtpagecontrol.h"
#include "wgtupscabinetbattdata.h"

using namespace BarFixture;

// The detail views of page sets 2 and 3 against the simulated UPS, through the connection bar
// and the real data core, as the program runs: live values, screenshots, words that fit.
class TstDetailSim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void detailViews_data();
    void detailViews();
    void threePhaseModelViews();

private:
    void connectModel(int model);
    void disconnect();
    PageExtend *detailPage(int set) const;
    QString simValue(int id);
    QString simNumber(int id);
    void checkTable(DataTable *table);
    void screenshot(const QString &name);
    bool fits(QWidget *view);

    FormMain *m_main = nullptr;
    Simulator m_sim;
    QString m_linkDir;
    QString m_clipped;
};

void TstDetailSim::initTestCase()
{
    const QString appDir = QCoreApplication::applicationDirPath();
    QDir::setCurrent(appDir);
    QFile::remove(devProPath());
    QFile::remove(QStringLiteral("data/devCfg.db"));
    m_linkDir = appDir + QStringLiteral("/dev");
    QDir().mkpath(m_linkDir);
    qputenv("UPS_COM_DIR", m_linkDir.toLocal8Bit());
    QVERIFY(openRecordDb());
    // The program's own look, as the entry function sets it.
    applyAppStyle();
    m_main = new FormMain;
    QVERIFY(m_main->m_language);
    QVERIFY(m_main->m_protocol);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    QDir().mkpath(QStringLiteral(UPS_ARTIFACT_DIR));
}

void TstDetailSim::cleanupTestCase()
{
    delete m_main;
    closeRecordDb();
    m_sim.stop();
}

void TstDetailSim::cleanup()
{
    if (bar()->isConnected())
        disconnect();
    m_sim.stop();
}

void TstDetailSim::connectModel(int model)
{
    QVERIFY(m_sim.start(model, 1, m_linkDir));
    reshow();
    QCOMPARE(ports()->currentText(), QStringLiteral("COM1"));
    address()->setText(QStringLiteral("1"));
    models()->setCurrentIndex(model - 2);
    BoxAnswer answer(m_main, QStringLiteral("btnOk"));
    button()->click();
    QCoreApplication::processEvents();
    QCOMPARE(answer.texts, QStringList());
    QVERIFY(bar()->isConnected());
    QCOMPARE(m_main->m_stack->currentIndex(), model);
}

void TstDetailSim::disconnect()
{
    BoxAnswer answer(m_main, QStringLiteral("btnOk"));
    button()->click();
    QCoreApplication::processEvents();
    m_sim.stop();
}

PageExtend *TstDetailSim::detailPage(int set) const
{
    for (PageExtend *page : m_main->findChildren<PageExtend *>()) {
        if (page->index() == set)
            return page;
    }
    return nullptr;
}

QString TstDetailSim::simValue(int id)
{
    const QString answer = m_sim.command(QStringLiteral("get %1").arg(id));
    return answer.startsWith(QLatin1String("ok ")) ? answer.mid(3) : QString();
}

// The simulator's value as the panel writes a number.
QString TstDetailSim::simNumber(int id)
{
    return formatValue(simValue(id).toDouble());
}

// Every row the configuration gives shows a value; numbers are the device's.
void TstDetailSim::checkTable(DataTable *table)
{
    QVERIFY(table->shownCount() > 0);
    for (int i = 0; i < table->shownCount(); ++i) {
        QVERIFY2(!table->nameText(i).isEmpty(), qPrintable(QString::number(i)));
        QVERIFY2(!table->valueText(i).isEmpty(), qPrintable(QString::number(i)));
    }
}

// The words fit in the three languages; m_clipped names those that do not.
bool TstDetailSim::fits(QWidget *view)
{
    m_clipped = clippedTextsInLanguages(view, m_main->m_language).join(QLatin1Char('\n'));
    return m_clipped.isEmpty();
}

void TstDetailSim::screenshot(const QString &name)
{
    QTest::qWait(300);
    const QPixmap shot = m_main->grab();
    QVERIFY(shot.save(QStringLiteral(UPS_ARTIFACT_DIR "/") + name));
}

void TstDetailSim::detailViews_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("powerUnit");
    QTest::addColumn<int>("infoPages");
    QTest::newRow("TL(1-3kVA)") << 2 << "VA" << 2;
    QTest::newRow("TL(6-10kVA)") << 3 << "kVA" << 2;
}

void TstDetailSim::detailViews()
{
    QFETCH(int, model);
    QFETCH(QString, powerUnit);
    QFETCH(int, infoPages);
    connectModel(model);
    PageExtend *page = detailPage(model);
    QVERIFY(page);
    // Chosen in the page set's menu, as an operator does.
    auto *pages = qobject_cast<QStackedWidget *>(page->parentWidget());
    pages->parentWidget()->findChild<wgtLeftMenuBar *>(QStringLiteral("m_titleBar"))->setCurrentIndex(1);
    QCOMPARE(pages->currentWidget(), page);
    const QString suffix = QStringLiteral("_model%1.png").arg(model);
    constexpr int kWait = 10000;

    // Input/output summary.
    page->getMenuBar()->setCurrentItem(0);
    auto *inOut = qobject_cast<wgtInOut *>(page->stack()->currentWidget());
    QVERIFY(inOut);
    QTRY_COMPARE_WITH_TIMEOUT(inOut->cellText(0, 0), simNumber(10068) + QStringLiteral(" V"), kWait);
    QCOMPARE(inOut->cellText(0, 3), simNumber(10128) + QLatin1Char(' ') + powerUnit);
    QCOMPARE(inOut->cellText(2, 3), simNumber(10137) + QStringLiteral(" %"));
    QCOMPARE(inOut->findChild<QLabel *>("lblCtrlVerVal")->text(),
             QStringLiteral("V%1.%2").arg(simValue(10171), simValue(10172)));
    QCOMPARE(inOut->findChild<QLabel *>("lblInvVerVal")->text(), simValue(10008));
    QCOMPARE(inOut->findChild<Dial *>("phaseB")->getMaxValue(), double(int(simValue(10009).toInt() * 1.5)));
    QVERIFY2(fits(inOut), qPrintable(m_clipped));
    screenshot(QStringLiteral("detail_inout") + suffix);

    // Battery.
    page->getMenuBar()->setCurrentItem(1);
    auto *battery = qobject_cast<wgtUpsCabinetBattData *>(page->stack()->currentWidget());
    QVERIFY(battery);
    const QString volts = QString::number(simValue(10148).toDouble(), 'f', 2) + QStringLiteral(" V");
    QTRY_COMPARE_WITH_TIMEOUT(battery->findChild<QLabel *>("lblMonomerVolt_Z")->text(), volts, kWait);
    QCOMPARE(battery->findChild<QLabel *>("lblBattCap")->text(),
             QString::number(simValue(10152).toDouble(), 'f', 1) + QStringLiteral(" %"));
    QCOMPARE(battery->findChild<QLabel *>("lblBattNum")->text(), simValue(10050));
    QCOMPARE(battery->pageCount(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!battery->dataTable()->valueText(0).isEmpty(), kWait);
    QCOMPARE(battery->dataTable()->shownCount(), 10);
    checkTable(battery->dataTable());
    QCOMPARE(battery->dataTable()->valueText(0), simNumber(10050));
    QVERIFY2(fits(battery), qPrintable(m_clipped));
    screenshot(QStringLiteral("detail_battery") + suffix);

    // Information, both pages.
    page->getMenuBar()->setCurrentItem(2);
    auto *info = qobject_cast<wgtCabInfo *>(page->stack()->currentWidget());
    QVERIFY(info);
    QCOMPARE(info->totalPages(), infoPages);
    QTRY_VERIFY_WITH_TIMEOUT(!info->dataTable()->valueText(0).isEmpty(), kWait);
    QCOMPARE(info->dataTable()->shownCount(), 16);
    checkTable(info->dataTable());
    QVERIFY2(fits(info), qPrintable(m_clipped));
    screenshot(QStringLiteral("detail_info") + suffix);
    info->pager()->setCurrentPage(2);
    QCOMPARE(info->dataTable()->shownCount(), 1);
    checkTable(info->dataTable());
    QVERIFY2(fits(info), qPrintable(m_clipped));
    info->pager()->setCurrentPage(1);

    QVERIFY2(fits(page->getMenuBar()), qPrintable(m_clipped));
    page->getMenuBar()->setCurrentItem(0);
}

// Model 0 is not in the connection bar's list: its device file is written and the data core
// started as the bar does, so the three-phase battery lines and the 23 information rows of
// position 5 are seen with live values.
void TstDetailSim::threePhaseModelViews()
{
    QVERIFY(m_sim.start(0, 1, m_linkDir));
    writeDevPro(R"([{"devType":2,"devId":0,"proto":0,"portType":1,"com":1,"addr":1,"baud":9600,"mode":0,)"
                R"("IP":"","port":0}])");
    QVERIFY(g_dataBase.init());
    m_main->startPollTimer();
    m_main->m_stack->setCurrentIndex(0);
    PageExtend *page = detailPage(0);
    QVERIFY(page);
    auto *pages = qobject_cast<QStackedWidget *>(page->parentWidget());
    pages->parentWidget()->findChild<wgtLeftMenuBar *>(QStringLiteral("m_titleBar"))->setCurrentIndex(1);
    QCOMPARE(pages->currentWidget(), page);

    page->getMenuBar()->setCurrentItem(4);
    auto *battery = qobject_cast<wgtUpsCabinetBattData *>(page->stack()->currentWidget());
    QVERIFY(battery);
    const QString minus = QString::number(simValue(10149).toDouble(), 'f', 2) + QStringLiteral(" V");
    QTRY_COMPARE_WITH_TIMEOUT(battery->findChild<QLabel *>("lblMonomerVolt_F")->text(), minus, 10000);
    QVERIFY(battery->findChild<QWidget *>("widget_3")->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!battery->dataTable()->valueText(0).isEmpty(), 10000);
    QCOMPARE(battery->dataTable()->shownCount(), 8);
    checkTable(battery->dataTable());
    QVERIFY2(fits(battery), qPrintable(m_clipped));
    screenshot(QStringLiteral("detail_battery_model0.png"));
    // The longer menus of page sets 0 and 1.
    QVERIFY2(fits(page->getMenuBar()), qPrintable(m_clipped));
    QVERIFY2(fits(detailPage(1)->getMenuBar()), qPrintable(m_clipped));

    wgtCabInfo info(0);
    info.show();
    QCOMPARE(info.totalPages(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(!info.dataTable()->valueText(0).isEmpty(), 10000);
    checkTable(info.dataTable());
    info.pager()->setCurrentPage(2);
    QCOMPARE(info.dataTable()->shownCount(), 7);
    checkTable(info.dataTable());
    QVERIFY2(fits(&info), qPrintable(m_clipped));
    info.hide();

    m_main->stopPollTimer();
    g_dataBase.stop(QStringLiteral("COM1"));
    m_main->m_stack->setCurrentIndex(2);
}

QTEST_MAIN(TstDetailSim)
#include "tst_detailsim.moc"
