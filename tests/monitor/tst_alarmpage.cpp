/*
 * Drives the current-alarm and alarm-history views against in-memory fakes and checks their rows,
 * page counts, status text and exported workbook. Current alarms come from replies stored under
 * key 1000 in the fake communication object, history rows from the fake database. Both fakes and
 * the context that points at them live as long as the test object and are shared by its tests, so
 * their contents are reset before each one. A test fills a fake first and then shows a view,
 * because showing it already loads the data. Later loads are forced by firing the poll timer by
 * hand or by requesting history again.
 */
#include <QLabel>
#include <QProcess>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "CustomEventType.h"
#include "DatabaseInterface.h"
#include "boxanswer.h"
#include "corelanguage.h"
#include "excelthread.h"
#include "exportfiledialog.h"
#include "fakecommunicate.h"
#include "fakelanguage.h"
#include "pagealarm.h"
#include "qprogressindicator.h"
#include "testcontext.h"
#include "texttableext.h"
#include "wgtcurrentalarm.h"
#include "wgthistorytalarm.h"
#include "wgtpagecontrol.h"
#include "wgtwait.h"

namespace {

// The history copy as the database plug-in hands it out: newest first, pages of the given size.
class FakeHistory : public DatabaseInterface
{
public:
    QList<QStringList> records;
    // One entry per getHisAlarm call, in step with rowsAsked, so last() gives the latest request.
    QList<int> pagesAsked;
    QList<int> rowsAsked;

    int interfaceVersion() const override { return 1; }
    bool isOpen() const override { return true; }
    bool openDataBase(QString, QString, QSqlDatabase &) override { return true; }
    bool setDataBase(QSqlDatabase &, int, int) override { return true; }
    QString lastError() const override { return QString(); }
    int getHisAlarm(LanguageInterface *, int, QVector<int>, QVector<int>, QDateTime, QDateTime, int page,
                    int rowsPerPage, QList<QStringList> &rows, int &count) override
    {
        pagesAsked.append(page);
        rowsAsked.append(rowsPerPage);
        // Pages count from 1: page 2 with 9 rows starts at index 9. A page past the end gives an
        // empty list, as mid() clips to what exists.
        rows = records.mid((page - 1) * rowsPerPage, rowsPerPage);
        count = records.size();
        // Rounds up, so 25 records at 9 a page give (25 + 8) / 9 = 3 pages, and no records give 0.
        // rowsPerPage must be above zero.
        return (records.size() + rowsPerPage - 1) / rowsPerPage;
    }
    bool getAllHisAlarm(QList<QStringList> &rows) override
    {
        rows = records;
        return true;
    }
    void closeDataBase() override {}
};

// Builds n alarms, oldest first, with name ids from 100 up. Only the last carries module 3 and the
// rest carry 0, so a test can tell both the order and the module prefix. For n = 3 the last one is
// name 102 on module 3.
QList<QMap<QString, QString> > alarms(int n)
{
    QList<QMap<QString, QString> > rows;
    for (int i = 0; i < n; ++i)
        rows.append({{"devType", "2"}, {"bId", i == n - 1 ? "3" : "0"}, {"nameStrId", QString::number(100 + i)},
                     {"almLevel", "4"}, {"time", "1767225600"}});
    return rows;
}

// A history record has exactly six text fields; historyRows relies on that when it makes one
// shorter and one longer.
QStringList record(int id, int module, int event)
{
    return {QString::number(id), QStringLiteral("1767225600"), QString::number(module), QString::number(event),
            QStringLiteral("1"), QStringLiteral("2")};
}

// The args reach the script as sys.argv[1] onwards. Only standard output is returned, so a script
// that fails before printing yields an empty string, which the caller's first comparison then
// rejects.
QString python(const QString &script, const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(UPS_PYTHON), QStringList{QStringLiteral("-c"), script} + args);
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// sendEvent delivers at once, so the widget has handled the event on return and the event can live
// on the stack.
void send(QWidget *w, int type)
{
    QEvent event{QEvent::Type(type)};
    QCoreApplication::sendEvent(w, &event);
}

} // namespace

class TstAlarmPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void currentPages_data();
    void currentPages();
    void currentRows();
    void currentShrinkClampsThePage();
    void currentDisconnect();
    void currentPollsOncePerTick();

    void formatTime_data();
    void formatTime();
    void historyRows();
    void historyStatusAndPages();

    void exportWorkbook();
    void exportCancelled();
    void exportFailure();
    void exportWithoutLanguage();

private:
    // Fires the timer's signal by name through the meta-object, so directly connected slots have
    // run when this returns and no test waits for a real interval.
    void tick() { QMetaObject::invokeMethod(&m_ctx.pollTimer, "timeout"); }
    // The message the export ends with; busyDown tells whether the busy indicator came down.
    QString exportTo(const QString &path, bool language = true, bool *busyDown = nullptr);

    FakeLanguage m_language;
    FakeCommunicate m_core;
    FakeHistory m_history;
    // Takes the addresses of m_core and m_language, so it stays declared after them and is
    // destroyed before them.
    TestContext m_ctx{&m_core, &m_language};
    QTemporaryDir m_dir;
};

void TstAlarmPage::initTestCase()
{
    setCoreLanguage(&m_language);
    m_ctx.context.database = &m_history;
    // Message boxes need their parent shown.
    m_ctx.window.show();
}

void TstAlarmPage::cleanupTestCase()
{
    // Both settings are global and outlive the views; the language pointer would otherwise dangle
    // once this object is gone.
    ExportFileDialog::setAnswerForTests(nullptr);
    setCoreLanguage(nullptr);
}

void TstAlarmPage::init()
{
    // Assigning a fresh value drops the replies and reads of the previous test while keeping the
    // address the context holds. It also resets repliesOnly, which is why the flag is set
    // afterwards.
    m_core = FakeCommunicate();
    m_core.repliesOnly = true;
    m_history.records.clear();
    m_history.pagesAsked.clear();
    m_history.rowsAsked.clear();
}

void TstAlarmPage::currentPages_data()
{
    QTest::addColumn<int>("alarms");
    QTest::addColumn<int>("pages");
    // Nine alarms fill a page, so the tenth opens a second one, and an empty list still counts as
    // one page.
    QTest::newRow("none") << 0 << 1;
    QTest::newRow("nine") << 9 << 1;
    QTest::newRow("ten") << 10 << 2;
}

void TstAlarmPage::currentPages()
{
    QFETCH(int, alarms);
    QFETCH(int, pages);
    // The fetched number hides the helper of the same name, hence the leading colons.
    m_core.replies.insert(QStringLiteral("1000"), ::alarms(alarms));
    wgtCurrentAlarm view;
    view.show();
    QCOMPARE(view.rows().size(), alarms);
    QCOMPARE(view.pageControl()->getTotalPage(), pages);
    if (alarms == 10) {
        view.pageControl()->setCurrentPage(2);
        emit view.pageControl()->sigCurrentPageChange();
        QCOMPARE(view.table()->currentPage(), 2);
        // Data starts at model row 1. Page 2 holds only the tenth alarm, still numbered across
        // pages, and the row below it is blank.
        QCOMPARE(view.table()->model()->index(1, 0).data().toString().trimmed(), QStringLiteral("10"));
        QCOMPARE(view.table()->model()->index(2, 0).data().toString().trimmed(), QString());
    }
}

void TstAlarmPage::currentRows()
{
    m_core.replies.insert(QStringLiteral("1000"), alarms(3));
    wgtCurrentAlarm view;
    view.show();
    // The newest (last in the list) first, numbered from 1, with its module.
    QCOMPARE(view.rows().first().cells.at(0), QStringLiteral("1"));
    // Module 3 is put before the name as "3#", while module 0 adds nothing, as the next row shows.
    QCOMPARE(view.rows().first().cells.at(2), QStringLiteral("3#en:102"));
    QCOMPARE(view.rows().at(1).cells.at(2), QStringLiteral("en:101"));
    QCOMPARE(view.rows().first().color, QStringLiteral("#FF0000"));
    QCOMPARE(m_core.reads.last().devType, 0);
}

void TstAlarmPage::currentShrinkClampsThePage()
{
    m_core.replies.insert(QStringLiteral("1000"), alarms(10));
    wgtCurrentAlarm view;
    view.show();
    view.pageControl()->setCurrentPage(2);
    emit view.pageControl()->sigCurrentPageChange();
    // Replaces the ten alarms under the same key; the view learns of it at the next tick. The page
    // control and the table each hold a current page, and both must drop from 2 to 1 or the table
    // would show an empty page.
    m_core.replies.insert(QStringLiteral("1000"), alarms(3));
    tick();
    QCOMPARE(view.pageControl()->getTotalPage(), 1);
    QCOMPARE(view.pageControl()->getCurrentPage(), 1);
    QCOMPARE(view.table()->currentPage(), 1);
    QCOMPARE(view.table()->model()->index(1, 0).data().toString().trimmed(), QStringLiteral("1"));
}

void TstAlarmPage::currentDisconnect()
{
    m_core.replies.insert(QStringLiteral("1000"), alarms(10));
    wgtCurrentAlarm view;
    view.show();
    view.pageControl()->setCurrentPage(2);
    emit view.pageControl()->sigCurrentPageChange();
    view.hide();
    // The ten alarms are still in the fake, but a hidden view does not poll, so the rows emptied
    // by this event stay empty.
    send(&view, eEventDevConnect);
    QVERIFY(view.rows().isEmpty());
    QCOMPARE(view.pageControl()->getCurrentPage(), 1);
    QCOMPARE(view.pageControl()->getTotalPage(), 1);
}

void TstAlarmPage::currentPollsOncePerTick()
{
    m_core.replies.insert(QStringLiteral("1000"), alarms(1));
    wgtCurrentAlarm view;
    view.show();
    view.hide();
    view.show();
    // Taken after the last show, since showing reads too. The second show must not add another
    // timer connection, or one tick would read twice.
    const int before = m_core.readsOf(QStringLiteral("1000"));
    tick();
    QCOMPARE(m_core.readsOf(QStringLiteral("1000")), before + 1);
    view.hide();
    tick();
    QCOMPARE(m_core.readsOf(QStringLiteral("1000")), before + 1);
}

void TstAlarmPage::formatTime_data()
{
    QTest::addColumn<quint64>("seconds");
    QTest::addColumn<int>("set");
    QTest::addColumn<QString>("text");
    // Expected dates are built in the local zone, so the rows hold wherever the test runs.
    const auto local = [](quint64 s) {
        return QDateTime::fromSecsSinceEpoch(qint64(s), Qt::UTC).toLocalTime().toString("yyyy/MM/dd hh:mm:ss");
    };
    QTest::newRow("set 3, elapsed zero") << quint64(3155731200ULL) << 3 << "0:0:0";
    // 3725 seconds past the threshold are 1 hour, 2 minutes and 5 seconds, written without leading
    // zeros. One second below the threshold, or with set 1, the same function gives a date
    // instead.
    QTest::newRow("set 3, elapsed 1:2:5") << quint64(3155731200ULL + 3725) << 3 << "1:2:5";
    QTest::newRow("set 3, just before") << quint64(3155731199ULL) << 3 << local(3155731199ULL);
    QTest::newRow("set 1, no elapsed form") << quint64(3155731200ULL + 3725) << 1 << local(3155731200ULL + 3725);
    QTest::newRow("set 2, a date") << quint64(1767225600) << 2 << local(1767225600);
}

void TstAlarmPage::formatTime()
{
    QFETCH(quint64, seconds);
    QFETCH(int, set);
    QFETCH(QString, text);
    QCOMPARE(wgtHistorytAlarm::formatTime(seconds, set), text);
}

void TstAlarmPage::historyRows()
{
    QList<AlmRowStruct> rows;
    QStringList five = record(3, 0, 12);
    five.removeLast();
    QStringList seven = record(4, 0, 12);
    seven.append(QStringLiteral("x"));
    // Records with five or seven fields are skipped and the rest keep their order, so two of the
    // four remain.
    wgtHistorytAlarm::readHisAlarm({record(1, 0, 12), five, record(2, 2, 12), seven}, 2, &rows);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).cells.at(0), QStringLiteral("1"));
    QCOMPARE(rows.at(0).cells.at(2), QStringLiteral("12"));
    QVERIFY(!rows.at(0).cells.at(3).startsWith(QLatin1Char('2')));
    QVERIFY(rows.at(1).cells.at(3).startsWith(QStringLiteral("2#")));
}

void TstAlarmPage::historyStatusAndPages()
{
    // Ids run from 24 down to 1, keeping the newest first as the fake expects.
    for (int i = 24; i > 0; --i)
        m_history.records.append(record(i, 0, 12));
    wgtHistorytAlarm view(2);
    view.show();
    QCOMPARE(view.status(), m_language.getWord(QStringLiteral("strHislogUpdate")));
    m_history.records.prepend(record(25, 0, 12));
    // The first request after a record was added still reports updating; only a repeat that finds
    // the same 25 records reports success.
    view.requestData();
    QCOMPARE(view.status(), m_language.getWord(QStringLiteral("strHislogUpdate")));
    view.requestData();
    QCOMPARE(view.status(), m_language.getWord(QStringLiteral("strHislogUpdateSucc")));
    QCOMPARE(view.pageControl()->getTotalPage(), 3);
    view.pageControl()->setCurrentPage(2);
    emit view.pageControl()->sigCurrentPageChange();
    QCOMPARE(m_history.pagesAsked.last(), 2);
    QCOMPARE(m_history.rowsAsked.last(), 9);
    // Page 2 starts at index 9 of ids 25 down to 1, which is 25 - 9 = 16.
    QCOMPARE(view.rows().first().cells.first(), QStringLiteral("16"));
    // The history shrinks to one page while page 3 is shown.
    view.pageControl()->setCurrentPage(3);
    // Five records make (5 + 8) / 9 = 1 page, so page 3 no longer exists and the view falls back
    // to page 1.
    m_history.records = m_history.records.mid(0, 5);
    view.requestData();
    QCOMPARE(view.pageControl()->getCurrentPage(), 1);
}

QString TstAlarmPage::exportTo(const QString &path, bool language, bool *busyDown)
{
    m_history.records = {record(1, 0, 12), record(2, 3, 13)};
    m_history.records.append({QStringLiteral("=1+1"), QStringLiteral("1767225600"), QStringLiteral("0"),
                              QStringLiteral("12"), QString(), QString()});
    // Cleared before the view is built and put back before returning, since later tests share the
    // context.
    if (!language)
        m_ctx.context.language = nullptr;
    wgtHistorytAlarm view(2);
    view.show();
    // The path is captured by value because the hook stays installed after this function returns.
    ExportFileDialog::setAnswerForTests([path](const QString &) { return path; });
    BoxAnswer answer(&m_ctx.window, QStringLiteral("btnOk"));
    view.findChild<QPushButton *>(QStringLiteral("btnDownload"))->click();
    QElapsedTimer clock;
    clock.start();
    // The export finishes after the click, so events are processed until a message arrives or ten
    // seconds pass. The list is tested rather than the text, so an empty message also ends the
    // wait.
    while (answer.texts.isEmpty() && clock.elapsed() < 10000)
        QTest::qWait(20);
    if (busyDown)
        *busyDown = !view.busy()->isVisible();
    m_ctx.context.language = &m_language;
    // The placeholder keeps a timeout apart from a message that is itself empty, which
    // exportWithoutLanguage expects.
    return answer.texts.value(0, QStringLiteral("<no message>"));
}

void TstAlarmPage::exportWorkbook()
{
    // Given without a suffix; the workbook is then read from the same path with .xlsx added.
    const QString path = m_dir.filePath(QStringLiteral("alarms"));
    bool busyDown = false;
    QCOMPARE(exportTo(path, true, &busyDown), m_language.getWord(QStringLiteral("strLogDownloadSucs")));
    QVERIFY(busyDown);
    const QString read = python(QStringLiteral(R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
for row in ws.iter_rows():
    print("|".join("" if c.value is None else "%s:%s" % (type(c.value).__name__, c.value) for c in row))
c = ws["D3"]
print(c.font.sz, c.font.color.rgb if c.font.color else None, c.alignment.horizontal, c.alignment.vertical)
print(ws["A1"].font.color.rgb if ws["A1"].font.color else None)
)"),
                                {path + QStringLiteral(".xlsx")});
    const QStringList lines = read.split(QLatin1Char('\n'));
    QCOMPARE(lines.at(0), QStringLiteral("str:en:65|str:en:2543|str:en:3924|str:en:66"));
    QVERIFY(lines.at(1).startsWith(QStringLiteral("str:1|str:")));
    QVERIFY(lines.at(2).contains(QStringLiteral("|str:13|str:3#")));
    QVERIFY(lines.at(3).startsWith(QStringLiteral("str:=1+1|")));
    QVERIFY2(lines.at(4).startsWith(QStringLiteral("12.0 ")) && lines.at(4).endsWith(QStringLiteral("left center")),
             qPrintable(lines.at(4)));
}

void TstAlarmPage::exportCancelled()
{
    wgtHistorytAlarm view(2);
    view.show();
    // The busy box waits closed, its spinner at rest.
    QVERIFY(!view.busy()->findChild<QProgressIndicator *>()->isAnimated());
    // An empty path stands for a cancelled dialog.
    ExportFileDialog::setAnswerForTests([](const QString &) { return QString(); });
    BoxAnswer answer(&m_ctx.window, QStringLiteral("btnOk"));
    view.findChild<QPushButton *>(QStringLiteral("btnDownload"))->click();
    // A fixed wait, because the absence of a message or busy box cannot be polled for.
    QTest::qWait(700);
    QVERIFY(!view.busy()->isVisible());
    QVERIFY(answer.texts.isEmpty());
}

void TstAlarmPage::exportFailure()
{
    bool busyDown = false;
    // The folder does not exist, so saving fails; the busy indicator must come down on this path
    // too.
    QCOMPARE(exportTo(QStringLiteral("/nonexistent/folder/alarms.xlsx"), true, &busyDown),
             m_language.getWord(QStringLiteral("strExportFail")));
    QVERIFY(busyDown);
}

void TstAlarmPage::exportWithoutLanguage()
{
    const QString path = m_dir.filePath(QStringLiteral("plain.xlsx"));
    bool busyDown = false;
    // Every word is empty then, the message too; the save result still decides it.
    QCOMPARE(exportTo(path, false, &busyDown), QString());
    QVERIFY(busyDown);
    QVERIFY(QFileInfo::exists(path));
}

// Supplies the application object that widgets need. The moc output is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstAlarmPage)
#include "tst_alarmpage.moc"
