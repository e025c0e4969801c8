/*
 * Checks a table that shows parameter names and values side by side, with a fake communicator and
 * a fake language standing in for the device and the translations. A test fills the list that the
 * table was given at construction, calls updateTableData to take the rows over, then
 * sendCmdDatavID to read their values. The fake's answer is in the table by the time that call
 * returns, so results are compared straight away. The fakes and the list are shared between the
 * tests, and init() resets them before every run.
 */
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

#include "datatable.h"
#include "fakecommunicate.h"
#include "fakelanguage.h"
#include "testcontext.h"

namespace {

// Without items a reply is shown as it came; with items it is shown as the word for the value (see
// valueTexts).
ParaStruct para(qint32 varID, qint32 nameWord, const QList<qint32> &items = {})
{
    ParaStruct p;
    p.varID = varID;
    p.nameWord = nameWord;
    p.items = items;
    p.editType = 2;
    return p;
}

// Ids and name words count up together: row 2 of paras(10010, 3) has id 10012 and name word 502.
QList<ParaStruct> paras(qint32 firstId, int count)
{
    QList<ParaStruct> list;
    for (int i = 0; i < count; ++i)
        list.append(para(firstId + i, 500 + i));
    return list;
}

} // namespace

class TstDataTable : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void keepsTheCallersList();
    void oneReadForTheShownIds();
    void valueTexts();
    void badRepliesIgnored_data();
    void badRepliesIgnored();
    void nothingSentWithoutDeviceOrRows_data();
    void nothingSentWithoutDeviceOrRows();
    void twoParametersToARow();
    void wordsFollowTheLanguage();
    void columnsStayInTheRoomShown();

private:
    FakeLanguage m_language;
    FakeCommunicate m_image;
    // Takes the addresses of the two fakes, so it has to stay declared after them: members are
    // built in this order and destroyed in reverse.
    TestContext m_app{&m_image, &m_language};
    QList<ParaStruct> m_list;
};

void TstDataTable::init()
{
    // Assigned in place, so the pointer that m_app already holds stays good.
    m_image = FakeCommunicate();
    m_image.byId = true;
    m_language.prefix = QStringLiteral("en:");
    m_list.clear();
    // Each id answers with its last two digits and no leading zero: 10148 gives "48", 10001 gives
    // "1".
    for (int id = 10000; id < 10200; ++id)
        m_image.values.insert(id, QString::number(id % 100));
}

void TstDataTable::keepsTheCallersList()
{
    DataTable table(&m_image, 10, m_list, &m_language, 1094);
    m_list = paras(10050, 2);
    table.updateTableData({2, 3, 0});
    QCOMPARE(table.shownCount(), 2);
    QCOMPARE(table.nameText(1), QString("en:501"));

    // Refilled in place, as the pages do on a page change.
    m_list.clear();
    m_list << para(10060, 700) << para(10061, 701) << para(10062, 702);
    // The names still come from the rows taken over by the last updateTableData; refilling the
    // list does not change them by itself.
    QCOMPARE(table.nameText(0), QString("en:500"));
    table.updateTableData({2, 3, 0});
    QCOMPARE(table.shownCount(), 3);
    QCOMPARE(table.nameText(2), QString("en:702"));
    // Row 2 is new and stays without a value until the next read.
    QCOMPARE(table.valueText(2), QString());
    table.sendCmdDatavID();
    QCOMPARE(table.valueText(2), QString("62"));

    // A shorter page leaves no stale row behind.
    m_list = paras(10070, 1);
    table.updateTableData({2, 3, 0});
    QCOMPARE(table.nameText(1), QString());
    QCOMPARE(table.valueText(1), QString());
}

void TstDataTable::oneReadForTheShownIds()
{
    DataTable table(&m_image, 10, m_list, &m_language, 1094);
    // Three consecutive ids between two loose ones: the request joins them as 10148-10150 and
    // keeps the order of the list instead of sorting it.
    m_list << para(10050, 1) << para(10148, 2) << para(10149, 3) << para(10150, 4) << para(10001, 5);
    table.updateTableData({2, 3, 0});
    QVERIFY(m_image.reads.isEmpty());

    table.sendCmdDatavID();
    QCOMPARE(m_image.reads.size(), 1);
    // A copy, because the second read below adds to m_image.reads while this record is still
    // needed.
    const RequestRecord cmd = m_image.reads.first();
    QCOMPARE(cmd.type, 1);
    QCOMPARE(cmd.devType, 2);
    QCOMPARE(cmd.devId, 0);
    QCOMPARE(cmd.readBit, 2);
    QCOMPARE(cmd.vIdList, QString("10050,10148-10150,10001"));
    QVERIFY(cmd.value.isEmpty());
    QVERIFY(cmd.frameId != 0);
    QCOMPARE(table.valueText(0), QString("50"));
    QCOMPARE(table.valueText(1), QString("48"));
    QCOMPARE(table.valueText(4), QString("1"));

    // A repeated read needs a new frame id, since the id is what tells a reply to another request
    // apart (see badRepliesIgnored).
    table.sendCmdDatavID();
    QCOMPARE(m_image.reads.size(), 2);
    QVERIFY(m_image.reads.at(1).frameId != cmd.frameId);
}

void TstDataTable::valueTexts()
{
    DataTable table(&m_image, 16, m_list, &m_language, 1080);
    // One parameter for each way to show a reply: plain text, the word for a value with items, and
    // "--" for -999.9.
    m_list << para(10001, 1) << para(10002, 2, {2289, 2290}) << para(10003, 3);
    m_image.values[10001] = QStringLiteral("TL<b>3kVA</b>");
    m_image.values[10002] = QStringLiteral("2290");
    m_image.values[10003] = QStringLiteral("-999.9");
    table.updateTableData({2, 2, 0});
    table.sendCmdDatavID();
    QCOMPARE(table.valueText(0), QString("TL<b>3kVA</b>"));
    QCOMPARE(table.valueText(1), QString("en:2290"));
    QCOMPARE(table.valueText(2), QString("--"));
    // Device text is shown as it stands: the view paints plain text, never markup.
    QCOMPARE(table.view()->model()->index(0, 1).data(Qt::DisplayRole).toString(), QString("TL<b>3kVA</b>"));
}

void TstDataTable::badRepliesIgnored_data()
{
    QTest::addColumn<int>("frameShift");
    QTest::addColumn<int>("dropRows");
    QTest::newRow("another frame id") << 1 << 0;
    // Three parameters are asked for, so dropping one row leaves two and dropping three leaves
    // none.
    QTest::newRow("a row missing") << 0 << 1;
    QTest::newRow("no rows") << 0 << 3;
}

void TstDataTable::badRepliesIgnored()
{
    QFETCH(int, frameShift);
    QFETCH(int, dropRows);
    DataTable table(&m_image, 10, m_list, &m_language, 1094);
    m_list = paras(10010, 3);
    table.updateTableData({2, 2, 0});
    table.sendCmdDatavID();
    // A good read comes first, so that there is an old value to keep. A table that took the bad
    // reply over could show 99 instead, and one that cleared its values would lose the 12.
    QCOMPARE(table.valueText(2), QString("12"));

    m_image.values[10012] = QStringLiteral("99");
    m_image.replyFrameOffset = frameShift;
    m_image.dropRows = dropRows;
    table.sendCmdDatavID();
    QCOMPARE(table.valueText(2), QString("12"));
}

void TstDataTable::nothingSentWithoutDeviceOrRows_data()
{
    QTest::addColumn<int>("devType");
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("count");
    QTest::newRow("negative device type") << -1 << 2 << 3;
    QTest::newRow("negative model") << 2 << -1 << 3;
    QTest::newRow("empty list") << 2 << 2 << 0;
}

void TstDataTable::nothingSentWithoutDeviceOrRows()
{
    QFETCH(int, devType);
    QFETCH(int, model);
    QFETCH(int, count);
    DataTable table(&m_image, 10, m_list, &m_language, 1094);
    table.sendCmdDatavID();   // before any updateTableData
    m_list = paras(10010, count);
    table.updateTableData({devType, model, 0});
    table.sendCmdDatavID();
    QVERIFY(m_image.reads.isEmpty());

    // Without a communicator there is no record to look at: the check is that both calls return.
    DataTable noCore(nullptr, 10, m_list, &m_language, 1094);
    noCore.updateTableData({2, 2, 0});
    noCore.sendCmdDatavID();
}

void TstDataTable::twoParametersToARow()
{
    DataTable table(&m_image, 10, m_list, &m_language, 1094);
    table.setFixedSize(1094, 280);
    table.setTabHeight(56);
    m_list = paras(10020, 10);
    table.updateTableData({2, 2, 0});
    table.sendCmdDatavID();

    // Ten parameters make five rows of name, value, name, value. Index 3 lands in row 3 / 2 = 1 as
    // the second pair, with name word 503 and id 10023, hence the value 23.
    const QAbstractItemModel *model = table.view()->model();
    QCOMPARE(model->rowCount(), 5);
    QCOMPARE(model->columnCount(), 4);
    // Parameter 4 (from 1) is the second of row 1: columns 2 and 3.
    QCOMPARE(model->index(1, 2).data().toString(), QString("en:503"));
    QCOMPARE(model->index(1, 3).data().toString(), QString("23"));
    QCOMPARE(table.view()->rowHeight(4), 56);
    int width = 0;
    for (int column = 0; column < 4; ++column)
        width += table.view()->columnWidth(column);
    QVERIFY(width <= 1094);
    // Five rows of 56 fill the 280 pixels exactly.
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    // The bottom of a QRect is its last pixel row, so an exact fit ends at 279.
    QVERIFY(table.view()->visualRect(model->index(4, 3)).bottom() < 280);
}

void TstDataTable::wordsFollowTheLanguage()
{
    DataTable table(&m_image, 10, m_list, &m_language, 1094);
    m_list << para(10002, 7, {2289, 2290});
    m_image.values[10002] = QStringLiteral("2289");
    table.updateTableData({2, 2, 0});
    table.sendCmdDatavID();
    // The test sends no second read, so the new word has to come from the reply 2289 that the
    // table already holds.
    m_language.prefix = QStringLiteral("ru:");
    table.retranslateUi();
    QCOMPARE(table.nameText(0), QString("ru:7"));
    QCOMPARE(table.valueText(0), QString("ru:2289"));
}

void TstDataTable::columnsStayInTheRoomShown()
{
    // The battery view fixes its table at 1094 pixels in a body 1060 wide, 3 from its left edge.
    QWidget body;
    body.resize(1060, 300);
    auto *table = new DataTable(&m_image, 10, m_list, &m_language, 1094, &body);
    table->setFixedSize(1094, 280);
    table->move(3, 0);
    body.show();
    QVERIFY(QTest::qWaitForWindowExposed(&body));
    int width = 0;
    for (int column = 0; column < 4; ++column)
        width += table->view()->columnWidth(column);
    // The body leaves 1060 - 3 = 1057 pixels. The columns have to use nearly all of that, 1050 to
    // 1055, and not the 1094 of the table itself.
    QVERIFY2(width <= 1057 - 2 && width >= 1050, qPrintable(QString::number(width)));

    // Only the body is resized, so the table has to follow its parent's size. With room for all
    // 1094 pixels, two of the four columns take (1094 - 2) / 2 = 546. The comparison is retried
    // because the columns may settle after resize() returns.
    body.resize(1200, 300);
    QTRY_COMPARE(table->view()->columnWidth(0) + table->view()->columnWidth(1), 546);
}

// The test class is declared in a source file, so its moc output has to be included here for the
// signals and slots to link.
QTEST_MAIN(TstDataTable)
#include "tst_datatable.moc"
