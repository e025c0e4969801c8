#include <QAbstractButton>
#include <QAbstractItemView>
#include <QHash>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QtTest>

#include "CustomEventType.h"
#include "alarmcontrol.h"
#include "barfixture.h"
#include "dial.h"
#include "flowlines.h"
#include "formmain.h"
#include "mydatabase.h"
#include "pageextend.h"
#include "pagesysoverview.h"
#include "pageupsscope.h"
#include "qroundprogressbar.h"
#include "simpanel.h"
#include "textfit.h"
#include "upsmod.h"
#include "wgtflow.h"
#include "wgtinout.h"
#include "wgtleftmenubar.h"
#include "wgtwaveformview.h"

namespace {

// One data view of a page set: a page, or a view of the page's own stack.
struct View {
    int page;          // in the page set's stack
    QWidget *widget;
    QStackedWidget *inner = nullptr;   // the page's stack that holds it, if any
};

// Everything a view shows that holds a digit, or draws a reading (a bar above its minimum, a
// power path, a wave trace), one entry each. Captions with digits are the same in every state;
// the panel's clock and the alarm box (the panel's own alarm list) are not the device's values.
QStringList readings(QWidget *view)
{
    static const QRegularExpression digit(QStringLiteral("\\d"));
    QStringList out;
    const auto note = [&](const QWidget *w, const QString &where, const QString &text) {
        if (text.contains(digit))
            out << QStringLiteral("%1 %2%3: %4").arg(QLatin1String(w->metaObject()->className()), w->objectName(),
                                                    where, text);
    };
    if (auto *wave = qobject_cast<wgtWaveFormView *>(view)) {
        if (!wave->trace(0).isEmpty())
            out << QStringLiteral("wave traces");
    }
    for (QWidget *w : view->findChildren<QWidget *>()) {
        bool skipped = !w->isVisibleTo(view) || w->objectName() == QLatin1String("lblTime")
                       || w->objectName() == QLatin1String("lblDate");
        for (QWidget *p = w; p && p != view && !skipped; p = p->parentWidget())
            skipped = qobject_cast<AlarmControl *>(p) != nullptr;
        if (skipped)
            continue;
        if (auto *label = qobject_cast<QLabel *>(w)) {
            note(label, QString(), label->text());
        } else if (auto *dial = qobject_cast<Dial *>(w)) {
            note(dial, QString(), dial->valueText());
        } else if (auto *ring = qobject_cast<QRoundProgressBar *>(w)) {
            note(ring, QString(), ring->valueText());
        } else if (auto *bar = qobject_cast<QProgressBar *>(w)) {
            if (bar->value() > bar->minimum())
                out << QStringLiteral("QProgressBar %1 at %2").arg(bar->objectName()).arg(bar->value());
        } else if (auto *flow = qobject_cast<wgtFlow *>(w)) {
            if (!FlowLines::activeSets(flow->codes()).isEmpty())
                out << QStringLiteral("power paths");
        } else if (auto *table = qobject_cast<QAbstractItemView *>(w)) {
            const QAbstractItemModel *model = table->model();
            for (int r = 0; model && r < model->rowCount(); ++r) {
                for (int c = 0; c < model->columnCount(); ++c)
                    note(table, QStringLiteral(" [%1,%2]").arg(r).arg(c), model->index(r, c).data().toString());
            }
        }
    }
    return out;
}

void postToAll(int type)
{
    for (QWidget *w : QApplication::allWidgets())
        QCoreApplication::postEvent(w, new QEvent(QEvent::Type(type)));
    QCoreApplication::sendPostedEvents();
}

double commState()
{
    double state = 0;
    g_dataBase.getVal(1, MyDataBase::kCommState, &state, 15);
    return state;
}

} // namespace

// Every data view of page sets 2 and 3 (and 0 and 1, which the connection bar does not offer)
// against the simulated UPS, through the real data core: before the first reply, after a
// disconnect and while the link is lost, no view shows a reading; the readings come back with
// the device.
class TstBlankPagesSim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void noReadingWithoutLiveDevice_data();
    void noReadingWithoutLiveDevice();

private:
    QList<View> views(int set) const;
    void show(const View &view) const;
    void disconnect(int model);
    void loseLink();
    void expectReadings(const QList<View> &views);
    void expectBlank(const QList<View> &views, bool showEach);
    void shootLinkDown(int model, const QList<View> &views);

    SimPanel m_panel;
    FormMain *m_main = nullptr;
    int m_set = 0;
    QHash<QWidget *, QStringList> m_blank;   // each view before its first reply
};

void TstBlankPagesSim::initTestCase()
{
    QVERIFY(m_panel.open());
    m_main = m_panel.window();
}

void TstBlankPagesSim::cleanupTestCase()
{
    m_panel.close();
}

void TstBlankPagesSim::cleanup()
{
    QVERIFY(m_panel.disconnect());
}

QList<View> TstBlankPagesSim::views(int set) const
{
    QList<View> list;
    auto *pages = m_main->pageSet(set)->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
    for (int i = 0; i < pages->count(); ++i) {
        QWidget *page = pages->widget(i);
        QStackedWidget *inner = nullptr;
        if (auto *detail = qobject_cast<PageExtend *>(page))
            inner = detail->stack();
        else if (auto *modules = qobject_cast<upsMod *>(page))
            inner = modules->stack();
        if (inner) {
            for (int j = 0; j < inner->count(); ++j)
                list.append({i, inner->widget(j), inner});
        } else if (qobject_cast<PageSysOverview *>(page)) {
            list.append({i, page});
        } else if (qobject_cast<pageUpsScope *>(page)) {
            list.append({i, page->findChild<wgtWaveFormView *>()});
        }
    }
    return list;
}

void TstBlankPagesSim::show(const View &view) const
{
    m_main->pageSet(m_set)->findChild<wgtLeftMenuBar *>(QStringLiteral("m_titleBar"))->setCurrentIndex(view.page);
    if (view.inner)
        view.inner->setCurrentWidget(view.widget);
    QVERIFY2(view.widget->isVisible(), view.widget->metaObject()->className());
}

void TstBlankPagesSim::disconnect(int model)
{
    if (model == 2 || model == 3) {
        QVERIFY(m_panel.press(BarFixture::button()).isEmpty());
        QVERIFY(!BarFixture::bar()->isConnected());
        return;
    }
    // As the bar's disconnect does, for the models it does not offer.
    m_main->stopPollTimer();
    g_dataBase.stop(QStringLiteral("COM1"));
    postToAll(eEventDevConnect);
}

// Each view, shown, gains readings and keeps the captions of its blank state.
void TstBlankPagesSim::expectReadings(const QList<View> &views)
{
    for (const View &view : views) {
        show(view);
        const QStringList blank = m_blank.value(view.widget);
        const auto live = [&] {
            const QStringList now = readings(view.widget);
            return now.size() > blank.size()
                && std::all_of(blank.cbegin(), blank.cend(), [&](const QString &s) { return now.contains(s); });
        };
        QTRY_VERIFY2_WITH_TIMEOUT(live(), qPrintable(QStringLiteral("%1: %2 / %3").arg(
                                                         view.widget->metaObject()->className(),
                                                         readings(view.widget).join(QStringLiteral(" | ")),
                                                         blank.join(QStringLiteral(" | ")))),
                                  15000);
    }
}

void TstBlankPagesSim::expectBlank(const QList<View> &views, bool showEach)
{
    for (const View &view : views) {
        if (showEach)
            show(view);
        QTRY_COMPARE_WITH_TIMEOUT(readings(view.widget), m_blank.value(view.widget), 3000);
    }
}

void TstBlankPagesSim::shootLinkDown(int model, const QList<View> &views)
{
    for (const View &view : views) {
        const bool overview = qobject_cast<PageSysOverview *>(view.widget);
        if (!overview && !qobject_cast<wgtInOut *>(view.widget))
            continue;
        show(view);
        QVERIFY(allFit(clippedTextsInLanguages(view.widget, m_main->m_language)));
        const struct {
            int id;
            const char *name;
        } languages[] = {{1, "en"}, {2, "ru"}};
        for (const auto &language : languages) {
            switchLanguage(m_main->m_language, language.id);
            QTest::qWait(1200); // the alarm box takes its texts from its next read
            QTRY_COMPARE_WITH_TIMEOUT(readings(view.widget), m_blank.value(view.widget), 3000);
            QVERIFY(m_panel.shoot(QStringLiteral("linkdown_%1_model%2_%3.png")
                                      .arg(QLatin1String(overview ? "overview" : "inout"))
                                      .arg(model)
                                      .arg(QLatin1String(language.name))));
        }
        switchLanguage(m_main->m_language, 1);
    }
}

void TstBlankPagesSim::noReadingWithoutLiveDevice_data()
{
    QTest::addColumn<int>("model");
    QTest::newRow("TL(1-3kVA)") << 2;
    QTest::newRow("TL(6-10kVA)") << 3;
    QTest::newRow("modular, page set 0") << 0;
    QTest::newRow("tower, page set 1") << 1;
}

void TstBlankPagesSim::noReadingWithoutLiveDevice()
{
    QFETCH(int, model);
    m_set = model;
    const QList<View> list = views(model);
    QVERIFY(list.size() >= 4);
    // Never shown with a device yet: the state before the first reply.
    m_blank.clear();
    for (const View &view : list)
        m_blank.insert(view.widget, readings(view.widget));

    QVERIFY(m_panel.connect(model));
    expectReadings(list);
    disconnect(model);
    expectBlank(list, false);

    // Connected to a device that has not answered yet: blank as before the first reply, although
    // the image holds its defaults and the link counter is not yet run down.
    QCOMPARE(m_panel.sim().command(QStringLiteral("fault noreply")).left(2), QStringLiteral("ok"));
    QVERIFY(m_panel.connect(model));
    QTest::qWait(1500);   // the page polls tick while the device stays silent
    expectBlank(list, true);
    QCOMPARE(m_panel.sim().command(QStringLiteral("fault none")).left(2), QStringLiteral("ok"));
    expectReadings(list);

    // A device that stops answering: the link is lost, then back with the next reply.
    QCOMPARE(m_panel.sim().command(QStringLiteral("fault noreply")).left(2), QStringLiteral("ok"));
    loseLink();
    expectBlank(list, true);
    if (model == 0) // the module lamps too
        QVERIFY(upsMod::instance()->stateWords().isEmpty());
    QCOMPARE(m_panel.sim().command(QStringLiteral("fault none")).left(2), QStringLiteral("ok"));
    expectReadings(list);

    // The cable pulled.
    if (model == 2 || model == 3) {
        QCOMPARE(m_panel.sim().command(QStringLiteral("line down")), QStringLiteral("ok"));
        loseLink();
        expectBlank(list, true);
        shootLinkDown(model, list);
    }
}

// Waits until the data core has given the link up. The counter is set once the line is quiet
// (a reply ending just before would reload it): the next request given up takes it to 0.
void TstBlankPagesSim::loseLink()
{
    QTest::qWait(500);
    {
        QMutexLocker locker(g_dataBase.mutex());
        g_dataBase.devData(1)->onlineCount = 1;
    }
    QTRY_COMPARE_WITH_TIMEOUT(commState(), 2.0, 10000);
}

QTEST_MAIN(TstBlankPagesSim)
#include "tst_blankpages_sim.moc"
