#include <QDir>
#include <QLabel>
#include <QStackedWidget>
#include <QtTest>

#include "LanguageInterface.h"
#include "datatable.h"
#include "dial.h"
#include "formmain.h"
#include "pageextend.h"
#include "simpanel.h"
#include "textfit.h"
#include "valueformat.h"
#include "wgtcabinfo.h"
#include "wgtinout.h"
#include "wgtleftmenubar.h"
#include "wgtmenubar.h"
#include "wgtpagecontrol.h"
#include "wgtupscabinetbattdata.h"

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
    PageExtend *detailPage(int set) const;
    QString simValue(int id) { return m_panel.sim().value(id); }
    QString simNumber(int id);
    void checkTable(DataTable *table);
    bool fits(QWidget *view) { return allFit(clippedTextsInLanguages(view, m_main->m_language)); }
    // The same, with a screenshot of the window in each language ("<stem>_<language>.png").
    bool fitsAndShoot(QWidget *view, const QString &stem)
    {
        return allFit(clippedTextsInLanguages(view, m_main->m_language, [&](int language) {
            QVERIFY(m_panel.shoot(QStringLiteral("%1_%2.png").arg(stem).arg(language)));
        }));
    }

    SimPanel m_panel;
    FormMain *m_main = nullptr;
};

void TstDetailSim::initTestCase()
{
    QVERIFY(m_panel.open());
    m_main = m_panel.window();
}

void TstDetailSim::cleanupTestCase()
{
    m_panel.close();
}

void TstDetailSim::cleanup()
{
    QVERIFY(m_panel.disconnect());
}

PageExtend *TstDetailSim::detailPage(int set) const
{
    return m_main->pageSet(set)->findChild<PageExtend *>();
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
    QVERIFY(m_panel.connect(model));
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
    QVERIFY(fits(inOut));
    QVERIFY(m_panel.shoot(QStringLiteral("detail_inout") + suffix));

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
    QVERIFY(m_panel.shoot(QStringLiteral("detail_battery") + suffix));
    // Model 3's summary wraps: each value keeps its unit, in every language.
    QVERIFY(fitsAndShoot(battery, QStringLiteral("detail_battery") + suffix.chopped(4)));

    // Information, both pages.
    page->getMenuBar()->setCurrentItem(2);
    auto *info = qobject_cast<wgtCabInfo *>(page->stack()->currentWidget());
    QVERIFY(info);
    QCOMPARE(info->totalPages(), infoPages);
    QTRY_VERIFY_WITH_TIMEOUT(!info->dataTable()->valueText(0).isEmpty(), kWait);
    QCOMPARE(info->dataTable()->shownCount(), 16);
    checkTable(info->dataTable());
    QVERIFY(fits(info));
    QVERIFY(m_panel.shoot(QStringLiteral("detail_info") + suffix));
    info->pager()->setCurrentPage(2);
    QCOMPARE(info->dataTable()->shownCount(), 1);
    checkTable(info->dataTable());
    QVERIFY(fits(info));
    info->pager()->setCurrentPage(1);

    QVERIFY(fits(page->getMenuBar()));
    page->getMenuBar()->setCurrentItem(0);
}

// Model 0 is not in the connection bar's list: its device file is written and the data core
// started as the bar does, so the three-phase battery lines and the 23 information rows of
// position 5 are seen with live values.
void TstDetailSim::threePhaseModelViews()
{
    QVERIFY(m_panel.connect(0));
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
    QCOMPARE(battery->dataTable()->shownCount(), 8);
    // The summary row can fill after the numbers.
    QTRY_VERIFY_WITH_TIMEOUT(!battery->dataTable()->valueText(7).isEmpty(), 10000);
    checkTable(battery->dataTable());
    QVERIFY(fits(battery));
    QVERIFY(m_panel.shoot(QStringLiteral("detail_battery_model0.png")));
    // The longer menus of page sets 0 and 1.
    QVERIFY(fits(page->getMenuBar()));
    QVERIFY(fits(detailPage(1)->getMenuBar()));

    wgtCabInfo info(0);
    info.show();
    QCOMPARE(info.totalPages(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(!info.dataTable()->valueText(0).isEmpty(), 10000);
    checkTable(info.dataTable());
    info.pager()->setCurrentPage(2);
    QCOMPARE(info.dataTable()->shownCount(), 7);
    checkTable(info.dataTable());
    QVERIFY(fits(&info));
    info.hide();
    m_main->showPageSet(2);
}

QTEST_MAIN(TstDetailSim)
#include "tst_detailsim.moc"
