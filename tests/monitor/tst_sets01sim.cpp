#include <QDir>
#include <QStackedWidget>
#include <QtTest>

#include "LanguageInterface.h"
#include "RecordDb.h"
#include "appstyle.h"
#include "barfixture.h"
#include "dial.h"
#include "formmain.h"
#include "mydatabase.h"
#include "pageextend.h"
#include "pageupsscope.h"
#include "phaseview.h"
#include "qcustomplot.h"
#include "simulator.h"
#include "textfit.h"
#include "wgtleftmenubar.h"
#include "wgtload.h"
#include "wgtmenubar.h"
#include "wgtmenuitem.h"
#include "wgtwaveformview.h"

using namespace BarFixture;

// The views of page sets 0 and 1 against the simulated models 0 and 1 through the real data core.
// The connection bar offers neither model, so the test writes the device file and starts the
// device side itself, as a connect would.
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
    void start(int model);
    void showPage(int set, int page);
    QString simNumber(int id);
    void shoot(const QString &name);

    FormMain *m_main = nullptr;
    Simulator m_sim;
    QString m_linkDir;
};

void TstSets01Sim::initTestCase()
{
    const QString appDir = QCoreApplication::applicationDirPath();
    QDir::setCurrent(appDir);
    QFile::remove(QStringLiteral("data/devCfg.db"));
    m_linkDir = appDir + QStringLiteral("/dev");
    QDir().mkpath(m_linkDir);
    qputenv("UPS_COM_DIR", m_linkDir.toLocal8Bit());
    QVERIFY(openRecordDb());
    // The program's own look, as the entry function sets it.
    applyAppStyle();
    m_main = new FormMain;
    QVERIFY(m_main->m_language);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    QDir().mkpath(QStringLiteral(UPS_ARTIFACT_DIR));
}

void TstSets01Sim::cleanupTestCase()
{
    delete m_main;
    closeRecordDb();
}

void TstSets01Sim::cleanup()
{
    m_main->stopPollTimer();
    g_dataBase.stop(QStringLiteral("COM1"));
    m_sim.stop();
    m_main->m_stack->setCurrentIndex(2);
}

void TstSets01Sim::start(int model)
{
    QVERIFY(m_sim.start(model, 1, m_linkDir));
    writeDevPro(QStringLiteral(R"([{"devType":2,"devId":0,"proto":%1,"portType":1,"com":1,"addr":1,"baud":9600,)"
                               R"("mode":0,"IP":"","port":0}])")
                    .arg(model)
                    .toUtf8());
    QVERIFY(g_dataBase.init());
    m_main->startPollTimer();
}

void TstSets01Sim::showPage(int set, int page)
{
    m_main->m_stack->setCurrentIndex(set);
    QWidget *setWidget = m_main->m_stack->widget(set);
    setWidget->findChild<wgtLeftMenuBar *>(QStringLiteral("m_titleBar"))->setCurrentIndex(page);
    QCoreApplication::processEvents();
}

QString TstSets01Sim::simNumber(int id)
{
    const QString answer = m_sim.command(QStringLiteral("get %1").arg(id));
    return answer.mid(3);
}

void TstSets01Sim::shoot(const QString &name)
{
    QTest::qWait(300);
    QVERIFY(m_main->grab().save(QStringLiteral(UPS_ARTIFACT_DIR "/") + name));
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
    start(model);
    showPage(model, 1);
    PageExtend *page = nullptr;
    for (PageExtend *p : m_main->findChildren<PageExtend *>()) {
        if (p->index() == model)
            page = p;
    }
    QVERIFY(page);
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
        const QStringList clipped = clippedTextsInLanguages(current, m_main->m_language);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
        shoot(QStringLiteral("sets01_%1_model%2.png").arg(QString::fromLatin1(names[view])).arg(model));
    }
    // One phase over the control socket, and back.
    page->getMenuBar()->setCurrentItem(0);
    auto *bypass = qobject_cast<PhaseView *>(page->stack()->currentWidget());
    QCOMPARE(m_sim.command(QStringLiteral("set 10007 1")).left(2), QStringLiteral("ok"));
    QTRY_COMPARE_WITH_TIMEOUT(bypass->cellText(0, 1), QStringLiteral("- -"), 10000);
    QCOMPARE(m_sim.command(QStringLiteral("set 10007 7")).left(2), QStringLiteral("ok"));
    QTRY_VERIFY_WITH_TIMEOUT(bypass->cellText(0, 1) != QLatin1String("- -"), 10000);
}

void TstSets01Sim::waveForms()
{
    start(0);
    // The wave-form page is the last page of page set 0.
    auto *pages = m_main->m_stack->widget(0)->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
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
        const auto sines = [view, plot] {
            for (int phase = 0; phase < 3; ++phase) {
                const QVector<double> trace = view->trace(phase);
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
        const QStringList clipped = clippedTextsInLanguages(scope, m_main->m_language);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
        shoot(QStringLiteral("wave_q%1.png").arg(quantity));
    }
}

QTEST_MAIN(TstSets01Sim)
#include "tst_sets01sim.moc"
