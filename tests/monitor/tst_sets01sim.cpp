/*
 * Runs the real window against a simulated device and checks that live values reach the bypass,
 * mains, output and load views and the wave-form chart. The panel is opened once for all tests and
 * lends its window to m_main. Each test connects a model first, then switches pages, and waits
 * with the QTRY macros because values arrive only with later polls. Once a view shows values, its
 * texts are checked for clipping in the languages and a picture is taken. After each data row the
 * connection is dropped again, so the next row starts from a fresh one.
 */
#include <QDir>
#include <QStackedWidget>
#include <QtTest>

#include "LanguageInterface.h"
#include "dial.h"
#include "formmain.h"
#include "pageextend.h"
#include "pageupsscope.h"
#include "phaseview.h"
#include "qcustomplot.h"
#include "simpanel.h"
#include "textfit.h"
#include "wgtleftmenubar.h"
#include "wgtload.h"
#include "wgtmenubar.h"
#include "wgtmenuitem.h"
#include "wgtwaveformview.h"

// The views of page sets 0 and 1 against the simulated models 0 and 1 through the real data core.
// The connection bar offers neither model: the device side starts from the device file.
class TstSets01Sim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void views_data();
    void views();
    void waveForms();

private:
    void showPage(int set, int page);

    SimPanel m_panel;
    FormMain *m_main = nullptr;
};

void TstSets01Sim::initTestCase()
{
    QVERIFY(m_panel.open());
    m_main = m_panel.window();
}

void TstSets01Sim::cleanupTestCase()
{
    m_panel.close();
}

void TstSets01Sim::cleanup()
{
    // Qt Test calls this after each data row, so "model 1" does not inherit the connection of
    // "model 0". A failed disconnect returns here and leaves the page set as it was.
    QVERIFY(m_panel.disconnect());
    m_main->showPageSet(2);
}

void TstSets01Sim::showPage(int set, int page)
{
    m_main->showPageSet(set);
    QWidget *setWidget = m_main->pageSet(set);
    // The bar is looked up inside the chosen set, because another set's bar could have the same
    // name. The pending events then run before the caller looks at the page.
    setWidget->findChild<wgtLeftMenuBar *>(QStringLiteral("m_titleBar"))->setCurrentIndex(page);
    QCoreApplication::processEvents();
}

void TstSets01Sim::views_data()
{
    QTest::addColumn<int>("model");
    QTest::newRow("model 0") << 0;
    QTest::newRow("model 1") << 1;
}

void TstSets01Sim::views()
{
    QFETCH(int, model);
    QVERIFY(m_panel.connect(model));
    showPage(model, 1);
    PageExtend *page = nullptr;
    for (PageExtend *p : m_main->findChildren<PageExtend *>()) {
        if (p->index() == model)
            page = p;
    }
    QVERIFY(page);
    // The order must match the menu: entry 1 of model 0 gives sets01_mains_model0.png. A view that
    // is neither a PhaseView nor a wgtLoad stops the test at the QVERIFY on load.
    const char *names[] = {"bypass", "mains", "output", "load"};
    for (int view = 0; view < 4; ++view) {
        page->getMenuBar()->setCurrentItem(view);
        QWidget *current = page->stack()->currentWidget();
        QVERIFY(current->isVisible());
        if (auto *phases = qobject_cast<PhaseView *>(current)) {
            // Live values: the three phases of the simulator, its rated rows.
            // The first polls of a fresh connection can still find an empty image.
            QTRY_VERIFY_WITH_TIMEOUT(phases->findChild<Dial *>(QStringLiteral("phaseA"))->getValue() > 100
                                         && phases->cellText(0, 2).endsWith(QLatin1String(" V")),
                                     10000);
        } else {
            auto *load = qobject_cast<wgtLoad *>(current);
            QVERIFY(load);
            QTRY_VERIFY_WITH_TIMEOUT(load->cellText(2, 2).endsWith(QLatin1String(" %")), 10000);
        }
        QVERIFY(allFit(clippedTextsInLanguages(current, m_main->m_language)));
        QVERIFY(m_panel.shoot(QStringLiteral("sets01_%1_model%2.png").arg(QString::fromLatin1(names[view])).arg(model)));
    }
    // One phase over the control socket, and back.
    page->getMenuBar()->setCurrentItem(0);
    auto *bypass = qobject_cast<PhaseView *>(page->stack()->currentWidget());
    // Only the "ok" at the start of the answer is compared. Code 1 leaves phase A alone, so the
    // cell of phase B goes blank with a later poll; 7 brings it back.
    QCOMPARE(m_panel.sim().command(QStringLiteral("set 10007 1")).left(2), QStringLiteral("ok"));
    QTRY_COMPARE_WITH_TIMEOUT(bypass->cellText(0, 1), QStringLiteral("- -"), 10000);
    QCOMPARE(m_panel.sim().command(QStringLiteral("set 10007 7")).left(2), QStringLiteral("ok"));
    QTRY_VERIFY_WITH_TIMEOUT(bypass->cellText(0, 1) != QLatin1String("- -"), 10000);
}

void TstSets01Sim::waveForms()
{
    QVERIFY(m_panel.connect(0));
    // The wave-form page is the last page of page set 0.
    auto *pages = m_main->pageSet(0)->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
    showPage(0, pages->count() - 1);
    auto *scope = m_main->findChild<pageUpsScope *>();
    QVERIFY(scope && scope->isVisible());
    const QList<WgtMenuItem *> items = scope->menuBar()->findChildren<WgtMenuItem *>();
    QCOMPARE(items.size(), 3);
    for (int quantity = 0; quantity < 3; ++quantity) {
        QTest::mousePress(items.at(quantity), Qt::LeftButton);
        wgtWaveFormView *view = scope->waveView();
        QCOMPARE(view->group(), quantity);
        // A sine in each phase: positive and negative samples, all within the axis.
        auto *plot = view->findChild<QCustomPlot *>(QStringLiteral("customPlot"));
        // Returns false instead of asserting, so that QTRY can call it again until all three
        // traces pass; the traces are fetched anew on each call.
        const auto sines = [view, plot] {
            for (int phase = 0; phase < 3; ++phase) {
                const QVector<double> trace = view->trace(phase);
                // The size test comes first because max_element on an empty trace returns end(),
                // which must not be dereferenced.
                if (trace.size() != 120)
                    return false;
                const double high = *std::max_element(trace.begin(), trace.end());
                const double low = *std::min_element(trace.begin(), trace.end());
                if (!(high > 0 && low < 0 && high <= plot->yAxis->range().upper && low >= plot->yAxis->range().lower))
                    return false;
            }
            return true;
        };
        QTRY_VERIFY_WITH_TIMEOUT(sines(), 10000);
        QVERIFY(allFit(clippedTextsInLanguages(scope, m_main->m_language)));
        QVERIFY(m_panel.shoot(QStringLiteral("wave_q%1.png").arg(quantity)));
    }
}

QTEST_MAIN(TstSets01Sim)
#include "tst_sets01sim.moc"
