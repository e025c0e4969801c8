/*
 * Drives the parameter table widget directly and compares its pages, grid rows and recorded device
 * requests with worked-out values. A settings context shared by the tests stands in for the
 * running program and is reset before each one. Polls are triggered by hand, so the order and
 * number of reads can be checked exactly. Tests hand a group to the table, change page, language,
 * login or visibility, then look at what reached the fake device's read and write lists.
 */
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest>

#include "CustomEventType.h"
#include "datatabwidget.h"
#include "fakeprotocolmap.h"
#include "gridwidget.h"
#include "itemwidget.h"
#include "settingscontext.h"
#include "wgtmsgbox_h.h"
#include "wgtpagecontrol.h"

namespace {

// Requests made for this device are expected to carry devType 2 and devId 0.
const DevStruct kDevice{2, 1, 0};

using Ids = QList<int>;

Ids idsOf(const QList<ParaStruct> &paras)
{
    Ids ids;
    for (const ParaStruct &p : paras)
        ids.append(p.varID);
    return ids;
}

Ids range(int first, int count)
{
    Ids ids;
    for (int i = 0; i < count; ++i)
        ids.append(first + i);
    return ids;
}

// Emits the poll timer's timeout signal at once, so a poll step runs without a wait for the real
// interval. The connected slots have run when this returns, and takeReads can follow directly.
void tick()
{
    QMetaObject::invokeMethod(AppContext::current()->pollTimer, "timeout");
}

} // namespace

// The paged parameter table over the kit's grid, against a fake data core.
class TstDataTab : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void pages_data();
    void pages();
    void readSequence();
    void pageChangeReads();
    void languageRefreshesKeepingPage();
    void editRefusedAfterLogoutWhileAsking();
    void groupLevelReachesTheGridAndClearingForgets();

private:
    // The frame ids of the table's reads since the last call.
    Ids takeReads();
    QString pageLabel(DataTabWidget &table)
    {
        return table.findChild<wgtPageControl *>()->findChild<QLabel *>(QStringLiteral("lblPage"))->text();
    }

    // One context serves the whole run. Anything a test changes in it, such as the login or the
    // language, is left to the reset in init.
    SettingsContext m_settings;
};

void TstDataTab::initTestCase()
{
    QVERIFY(m_settings.open());
}

// The timer is stopped as well as the context reset, so a poll started by an earlier test cannot
// add reads to the next one.
void TstDataTab::init()
{
    m_settings.reset();
    m_settings.app.pollTimer.stop();
}

// Returns the frame ids in the order the requests were made and leaves other frames out. The
// record is then cleared completely, so requests with other frame ids are dropped too and the next
// call starts from nothing.
Ids TstDataTab::takeReads()
{
    Ids frames;
    for (const RequestRecord &r : qAsConst(m_settings.device.reads)) {
        if (r.frameId == DataTabWidget::kShowFrameId || r.frameId == DataTabWidget::kPollFrameId)
            frames.append(r.frameId);
    }
    m_settings.device.reads.clear();
    return frames;
}

// The usable count is the smaller of f4 and the listed parameters, and not below zero; pages hold
// twelve. With f4 40 and 25 listed, 25 remain, which gives 12 + 12 + 1, so three pages and only
// 30024 on the last.
void TstDataTab::pages_data()
{
    QTest::addColumn<int>("f4");
    QTest::addColumn<int>("listed");
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<Ids>("lastPage");

    QTest::newRow("f4 0") << 0 << 5 << 0 << Ids{};
    QTest::newRow("f4 12") << 12 << 12 << 1 << range(30000, 12);
    QTest::newRow("f4 13") << 13 << 13 << 2 << Ids{30012};
    QTest::newRow("f4 25") << 25 << 25 << 3 << Ids{30024};
    QTest::newRow("f4 beyond the list") << 40 << 25 << 3 << Ids{30024};
    QTest::newRow("list beyond f4") << 5 << 12 << 1 << range(30000, 5);
    QTest::newRow("negative f4") << -3 << 4 << 0 << Ids{};
}

void TstDataTab::pages()
{
    QFETCH(int, f4);
    QFETCH(int, listed);
    QFETCH(int, pageCount);
    QFETCH(Ids, lastPage);
    GroupStruct group = makeGroup(4357, 2, listed);
    // Set after makeGroup, so that f4 can disagree with the length of the parameter list.
    group.f4 = f4;

    DataTabWidget table(1, GroupStruct(), 12);
    table.updateTabWidget(group, kDevice);
    QCOMPARE(table.pageCount(), pageCount);
    // An empty table reports page 0 of 0, yet its label still reads 1/1.
    QCOMPARE(table.currentPage(), pageCount ? 1 : 0);
    QCOMPARE(pageLabel(table), QStringLiteral("1/%1").arg(qMax(pageCount, 1)));
    if (pageCount > 1)
        QCOMPARE(idsOf(table.pageParas()), range(30000, 12));

    // For an empty group this asks for page 0, which has to leave the page without parameters.
    table.setCurPage(pageCount);
    QCOMPARE(idsOf(table.pageParas()), lastPage);
    auto *grid = table.findChild<GridWidget *>();
    for (int cell = 0; cell < 12; ++cell) {
        // Cells run left to right in two columns: cell 5 is row 2, column 1.
        ItemWidget *row = grid->rowAt(cell / 2, cell % 2);
        if (cell < lastPage.size()) {
            // The table itself is never shown here, so isVisible would be false for each row.
            // isVisibleTo asks whether the row would appear if the table did.
            QVERIFY(row && row->isVisibleTo(&table));
            QCOMPARE(row->para().varID, lastPage.at(cell));
        } else {
            // A cell past the page's parameters may have no row yet or a hidden one; both count as
            // empty.
            QVERIFY(!row || !row->isVisibleTo(&table));
        }
    }
    // Beyond the last page is the last page.
    table.setCurPage(pageCount + 5);
    QCOMPARE(idsOf(table.pageParas()), lastPage);
}

// Follows the reads through showing, hiding, a change of group and ticks. Frame 1200 comes from
// showing the table, 1300 from a tick or from handing over a group. Each of the first and last
// kind asks twice, a tick once.
void TstDataTab::readSequence()
{
    // The stack owns both pages once they are added, so neither is deleted here. Switching its
    // current widget is what shows and hides the table.
    QStackedWidget stack;
    auto *other = new QWidget;
    auto *table = new DataTabWidget(1, GroupStruct(), 12);
    stack.addWidget(other);
    stack.addWidget(table);
    stack.show();
    QVERIFY(QTest::qWaitForWindowExposed(&stack));

    // Shown before any group: nothing to read.
    stack.setCurrentWidget(table);
    tick();
    QCOMPARE(takeReads(), Ids{});
    // init stopped the timer, so a running one shows that it was started again since, with no
    // group chosen yet.
    QVERIFY(m_settings.app.pollTimer.isActive());
    QCOMPARE(m_settings.app.pollTimer.interval(), 1000);
    stack.setCurrentWidget(other);

    // A group chosen while another page is shown: the menu switches first, then hands it over.
    table->updateTabWidget(makeGroup(4356, 2, 5, 30100), kDevice);
    // Handing over a group reads even while the table is hidden.
    QCOMPARE(takeReads(), (Ids{1300, 1300}));
    stack.setCurrentWidget(table);
    table->updateTabWidget(makeGroup(4357, 2, 26, 30200), kDevice);
    // The first pair comes from the switch to the table, still with the old group; the second from
    // the new group.
    QCOMPARE(takeReads(), (Ids{1200, 1200, 1300, 1300}));
    tick();
    QCOMPARE(takeReads(), Ids{1300});
    tick();
    tick();
    QCOMPARE(takeReads(), (Ids{1300, 1300}));
    // takeReads has just emptied the record, so the request examined below can only come from the
    // next tick.
    QCOMPARE(m_settings.device.reads.size(), 0);

    // Each read asks for the shown page, folded into a range.
    tick();
    QCOMPARE(m_settings.device.reads.last().vIdList, QStringLiteral("30200-30211"));
    QCOMPARE(m_settings.device.reads.last().devType, 2);
    QCOMPARE(m_settings.device.reads.last().devId, 0);
    takeReads();

    stack.setCurrentWidget(other);
    tick();
    // A hidden table leaves the tick unused, although its group is kept.
    QCOMPARE(takeReads(), Ids{});
    // Shown again: once connected, one read per tick.
    stack.setCurrentWidget(table);
    QCOMPARE(takeReads(), (Ids{1200, 1200}));
    tick();
    QCOMPARE(takeReads(), Ids{1300});
}

void TstDataTab::pageChangeReads()
{
    DataTabWidget table(1, GroupStruct(), 12);
    table.updateTabWidget(makeGroup(4357, 2, 26, 30200), kDevice);
    m_settings.device.reads.clear();
    auto *pager = table.findChild<wgtPageControl *>();

    pager->setCurrentPage(3);
    QCOMPARE(pageLabel(table), QStringLiteral("3/3"));
    // 26 parameters fill two pages of twelve and leave two, 30224 and 30225, for page 3.
    QCOMPARE(idsOf(table.pageParas()), (Ids{30224, 30225}));
    QCOMPARE(m_settings.device.reads.size(), 1);
    QCOMPARE(m_settings.device.reads.last().frameId, 1300);
    QCOMPARE(m_settings.device.reads.last().vIdList, QStringLiteral("30224-30225"));

    // The pager's up arrow on page 1 lays out and reads page 1 again.
    pager->setCurrentPage(1);
    // Going back to page 1 made a read of its own; it is dropped so that only the click is
    // counted.
    m_settings.device.reads.clear();
    QTest::mouseClick(pager->findChild<QWidget *>(QStringLiteral("btnUp")), Qt::LeftButton);
    QCOMPARE(table.currentPage(), 1);
    QCOMPARE(m_settings.device.reads.size(), 1);
    QCOMPARE(m_settings.device.reads.last().vIdList, QStringLiteral("30200-30211"));
}

void TstDataTab::languageRefreshesKeepingPage()
{
    GroupStruct group = makeGroup(4357, 2, 26, 30200);
    // Index 12 is the first parameter of page 2, so it lands in cell 0 once that page is chosen.
    // Edit type 4 gives its row a combo box whose entries are the words 10 and 11.
    group.paras[12].editType = 4;
    group.paras[12].items = {10, 11};
    DataTabWidget table(1, GroupStruct(), 12);
    table.updateTabWidget(group, kDevice);
    table.setCurPage(2);
    // The label and the list are fetched once and read again after the switch, so the refresh has
    // to update these widgets in place.
    ItemWidget *row = table.findChild<GridWidget *>()->rowAt(0, 0);
    auto *name = row->findChild<QLabel *>(QStringLiteral("lblParaName"));
    auto *list = row->findChild<QComboBox *>();
    QCOMPARE(name->text(), QStringLiteral("en:4012"));
    QCOMPARE(list->itemText(1), QStringLiteral("en:11"));

    // The shell posts the event to every widget; the table may hear it before its rows do.
    m_settings.language.setLanguage(0);
    // Each receiver gets an event of its own, because Qt deletes a posted event after delivery.
    // Nothing is delivered until QTRY_COMPARE runs the event loop.
    QCoreApplication::postEvent(&table, new QEvent(QEvent::Type(eEventLanguage)));
    for (QWidget *w : table.findChildren<QWidget *>())
        QCoreApplication::postEvent(w, new QEvent(QEvent::Type(eEventLanguage)));
    QTRY_COMPARE(name->text(), QStringLiteral("lang0:4012"));
    QCOMPARE(list->itemText(1), QStringLiteral("lang0:11"));
    QCOMPARE(table.currentPage(), 2);
    QCOMPARE(idsOf(table.pageParas()).first(), 30212);
}

void TstDataTab::editRefusedAfterLogoutWhileAsking()
{
    GroupStruct group = makeGroup(4355, 1, 1, 30300);
    group.paras[0].editType = 3;
    // The value typed below, 42, stays under this limit, so the upper bound is not what stops the
    // write.
    group.paras[0].maxValue = 100;
    DataTabWidget table(1, GroupStruct(), 12);
    table.show();
    table.updateTabWidget(group, kDevice);
    ItemWidget *row = table.findChild<GridWidget *>()->rowAt(0, 0);
    QCOMPARE(row->editType(), 3);

    // The operator confirms, but the user was logged out while the box stood open.
    bool asked = false;
    QTimer watcher;
    // Runs from the event loop, so it finds the box even if changeVal does not return before the
    // box is answered. The flag limits it to one box, and the logout comes before the click, so
    // the confirmation arrives without a user.
    connect(&watcher, &QTimer::timeout, [&] {
        for (WgtMsgBox_H *box : m_settings.window()->findChildren<WgtMsgBox_H *>()) {
            if (!box->isVisible() || asked)
                continue;
            asked = true;
            m_settings.app.logOut();
            box->findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
        }
    });
    watcher.start(20);
    row->changeVal(QStringLiteral("42"));
    QTRY_VERIFY(asked);
    QCoreApplication::processEvents();
    // Pending events have been handled by now, so a write queued by the click would be in the
    // list.
    QCOMPARE(m_settings.device.writes.size(), 0);
}

void TstDataTab::groupLevelReachesTheGridAndClearingForgets()
{
    GroupStruct group = makeGroup(4358, 3, 1, 30400);
    group.paras[0].editType = 3;
    group.paras[0].maxValue = 100;
    DataTabWidget table(1, GroupStruct(), 12);
    table.updateTabWidget(group, kDevice);
    auto *grid = table.findChild<GridWidget *>();
    QCOMPARE(grid->writeLevel(), 3);
    // Clearing takes the write level back to 0 and the device to type -1. After that neither a
    // page change nor a direct send from the grid may produce a read.
    table.clearGroup();
    QCOMPARE(grid->writeLevel(), 0);
    QCOMPARE(table.dev().devType, -1);
    m_settings.device.reads.clear();
    table.setCurPage(1);
    grid->sendCmdDatavID(1300);
    QCOMPARE(m_settings.device.reads.size(), 0);
}

QTEST_MAIN(TstDataTab)
#include "tst_datatab.moc"
