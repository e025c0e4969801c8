#include <QDir>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableView>
#include <QtTest>

#include <algorithm>

#include "LanguageInterface.h"
#include "alarmcontrol.h"
#include "barfixture.h"
#include "boxanswer.h"
#include "eventtable.h"
#include "formmain.h"
#include "namedchild.h"
#include "pagealarm.h"
#include "pagesysoverview.h"
#include "simpanel.h"
#include "textfit.h"
#include "wgtcurrentalarm.h"
#include "wgthistorytalarm.h"
#include "wgtleftmenubar.h"
#include "wgtmenubar.h"
#include "wgtmenuitem.h"
#include "wgtpagecontrol.h"
#include "wgtwait.h"

// The alarm page against the simulated UPS (model 2) through the connection bar, the real data
// core, its history copy and the database plug-in, as the program runs.
class TstAlarmSim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void alarmsAndHistory();
    void alarmsStayAfterReconnect();

private:
    PageAlarm *showAlarmPage();
    QList<QStringList> activeRows();
    QList<int> widestEvents(const QFont &font);

    SimPanel m_panel;
    FormMain *m_main = nullptr;
};

void TstAlarmSim::initTestCase()
{
    QVERIFY(m_panel.open());
    m_main = m_panel.window();
    QVERIFY(m_panel.startSimulator(2));
}

void TstAlarmSim::cleanupTestCase()
{
    m_panel.close();
}

// The events whose texts are widest in font, two per language.
QList<int> TstAlarmSim::widestEvents(const QFont &font)
{
    constexpr int kLastEventId = 236;   // the device's event numbering ends here
    const QFontMetrics fm(font);
    QList<int> widest;
    for (int language : {0, 1, 2}) {
        m_main->m_language->setLanguage(language);
        QList<int> ids;
        for (int id = 0; id <= kLastEventId; ++id)
            ids.append(id);
        const auto width = [&](int id) { return fm.horizontalAdvance(getEventText(id, m_main->m_language)); };
        std::stable_sort(ids.begin(), ids.end(), [&](int a, int b) { return width(a) > width(b); });
        for (int id : ids.mid(0, 2)) {
            if (!widest.contains(id))
                widest.append(id);
        }
    }
    m_main->m_language->setLanguage(1);
    return widest;
}

void TstAlarmSim::alarmsAndHistory()
{
    Simulator &sim = m_panel.sim();
    // An event in the device's history before the connect starts the copy; the events with the
    // widest texts of each language come last, so the first page shows them.
    QCOMPARE(sim.command(QStringLiteral("event 12 0 14")).left(2), QStringLiteral("ok"));
    QWidget *set = m_main->pageSet(2);
    const QFont tableFont = set->findChild<wgtHistorytAlarm *>()->findChild<QTableView *>()->font();
    for (int id : widestEvents(tableFont))
        QCOMPARE(sim.command(QStringLiteral("event %1").arg(id)).left(2), QStringLiteral("ok"));
    QVERIFY(m_panel.connect(2));
    QCOMPARE(sim.command(QStringLiteral("alarm raise 1004")).left(2), QStringLiteral("ok"));
    QCOMPARE(sim.command(QStringLiteral("alarm raise 1007")).left(2), QStringLiteral("ok"));

    PageAlarm *page = showAlarmPage();
    QVERIFY(page && page->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(page->currentAlarm()->rows().size() >= 2, 15000);
    const QStringList colours{page->currentAlarm()->rows().at(0).color, page->currentAlarm()->rows().at(1).color};
    QVERIFY(colours.contains(QStringLiteral("#FF0000")));
    QVERIFY(colours.contains(QStringLiteral("#ffaa00")));
    QVERIFY(m_panel.shoot(QStringLiteral("alarms_current.png")));

    // The list with the alarms whose names are widest in each language.
    const QFont currentFont = page->currentAlarm()->findChild<QTableView *>()->font();
    const LiveTexts widestAlarms = [&](int language) {
        const QList<AlarmPoint> points = m_panel.widestAlarms(2, currentFont, 3);
        QVERIFY(!points.isEmpty() && m_panel.raiseAlarms(points));
        const QString widest = m_main->m_language->getWord(points.first().nameId);
        const auto listed = [&] {
            for (const AlmRowStruct &row : page->currentAlarm()->rows()) {
                if (row.cells.value(2) == widest)
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(listed(), 10000);
        QVERIFY(m_panel.shoot(QStringLiteral("alarms_current_%1.png").arg(language)));
    };
    QVERIFY(allFit(clippedTextsInLanguages(page, m_main->m_language, widestAlarms)));
    QVERIFY(m_panel.raiseAlarms({}));

    // The copied history: the seeded events and those of the alarm changes, two pages or more.
    QTest::mousePress(page->menuBar()->findChildren<WgtMenuItem *>().at(1), Qt::LeftButton);
    wgtHistorytAlarm *history = page->historyAlarm();
    QVERIFY(history->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(history->rows().size() == 9 && history->pageControl()->getTotalPage() >= 2, 20000);
    QVERIFY(m_panel.shoot(QStringLiteral("alarms_history.png")));

    // Each language with the rows read again in it, and the counter of a long history: page 2
    // of 11,112 (100,000 events).
    const LiveTexts historyRows = [&](int language) {
        const auto inLanguage = [&] {
            for (const AlmRowStruct &row : history->rows()) {
                if (!row.cells.value(3).endsWith(getEventText(row.cells.value(2).toInt(), m_main->m_language)))
                    return false;
            }
            return true;
        };
        QTRY_VERIFY_WITH_TIMEOUT(inLanguage(), 5000);
        const QSignalBlocker quiet(history->pageControl());
        history->pageControl()->setTotalPage(11112);
        history->pageControl()->setCurrentPage(2);
        QVERIFY(m_panel.shoot(QStringLiteral("alarms_history_%1.png").arg(language)));
    };
    QVERIFY(allFit(clippedTextsInLanguages(page, m_main->m_language, historyRows)));

    // The download with the busy indicator up while the workbook is written.
    QTemporaryDir dir;
    m_panel.setChosenFile(dir.filePath(QStringLiteral("history")));
    BoxAnswer answer(m_main, QString());
    history->findChild<QPushButton *>(QStringLiteral("btnDownload"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!answer.texts.isEmpty(), 10000);
    QCOMPARE(answer.texts.first(), m_main->m_language->getWord(QStringLiteral("strLogDownloadSucs")));
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("history.xlsx"))));
    for (WgtMsgBox_H *box : m_main->findChildren<WgtMsgBox_H *>())
        box->reject();
}

// The alarm page of page set 2, shown through its menu; null when there is none.
PageAlarm *TstAlarmSim::showAlarmPage()
{
    QWidget *set = m_main->pageSet(2);
    auto *pages = set->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
    for (int i = 0; i < pages->count(); ++i) {
        if (auto *page = qobject_cast<PageAlarm *>(pages->widget(i))) {
            set->findChild<wgtLeftMenuBar *>(QStringLiteral("m_titleBar"))->setCurrentIndex(i);
            return page;
        }
    }
    return nullptr;
}

// The current alarms as the page lists them, shown first.
QList<QStringList> TstAlarmSim::activeRows()
{
    PageAlarm *page = showAlarmPage();
    if (!page->currentAlarm()->isVisible())
        QTest::mousePress(page->menuBar()->findChildren<WgtMenuItem *>().at(0), Qt::LeftButton);
    QList<QStringList> rows;
    for (const AlmRowStruct &row : page->currentAlarm()->rows())
        rows.append(row.cells);
    return rows;
}

// A disconnect and connect with the device still in alarm: the active list and the overview's
// box show every alarm again, with the times they started.
void TstAlarmSim::alarmsStayAfterReconnect()
{
    Simulator &sim = m_panel.sim();
    for (int vId = 1004; vId <= 1015; ++vId)
        QCOMPARE(sim.command(QStringLiteral("alarm raise %1").arg(vId)).left(2), QStringLiteral("ok"));
    QTRY_COMPARE_WITH_TIMEOUT(activeRows().size(), 12, 15000);
    const QList<QStringList> before = activeRows();

    QVERIFY(m_panel.press(BarFixture::button()).isEmpty());
    QVERIFY(!BarFixture::bar()->isConnected());
    QVERIFY(m_panel.connect(2));
    QTRY_COMPARE_WITH_TIMEOUT(activeRows(), before, 15000);

    // The overview's box: the three newest.
    m_main->pageSet(2)->findChild<wgtLeftMenuBar *>(QStringLiteral("m_titleBar"))->setCurrentIndex(0);
    auto *box = m_main->pageSet(2)->findChild<PageSysOverview *>()->findChild<AlarmControl *>();
    QVERIFY(box && box->isVisible());
    const QStringList names{"lblAlarmMsg", "lblAlarmMsg_2", "lblAlarmMsg_3"};
    for (int i = 0; i < names.size(); ++i)
        QTRY_COMPARE_WITH_TIMEOUT(labelText(box, names.at(i)), before.at(i).value(2), 5000);

    // One cleared while the panel is disconnected is gone after the next connect; the others
    // keep their start times.
    QVERIFY(m_panel.press(BarFixture::button()).isEmpty());
    QCOMPARE(sim.command(QStringLiteral("alarm clear 1015")).left(2), QStringLiteral("ok"));
    QVERIFY(m_panel.connect(2));
    QTRY_COMPARE_WITH_TIMEOUT(activeRows().size(), 11, 15000);
    QList<QStringList> kept;   // without the row numbers, which move up
    for (const QStringList &row : before)
        kept << row.mid(1);
    for (const QStringList &row : activeRows())
        QVERIFY2(kept.contains(row.mid(1)), qPrintable(row.join(QLatin1Char(' '))));
}

QTEST_MAIN(TstAlarmSim)
#include "tst_alarmsim.moc"
