/*
 * Exercises a two-column page of parameter rows against a fake request path and a fake word
 * source, so no device is needed. A test fills m_page, builds a grid on its address, calls
 * updateItems() to lay out the rows and sendCmdDatavID() to ask for values. The fake answers at
 * once, and the reply lands both in m_page and in the row labels. Writes start at a row or its
 * editor and first pass a confirmation box, which BoxAnswer answers. The tests share m_app and its
 * fakes, and init() puts these back to a known state before each one.
 */
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include "CustomEventType.h"
#include "boxanswer.h"
#include "comboboxbase.h"
#include "comboboxext.h"
#include "fakelanguage.h"
#include "fakecommunicate.h"
#include "gridwidget.h"
#include "itemwidget.h"
#include "lineeditext.h"
#include "switchbutton.h"
#include "testcontext.h"
#include "wgtmsgbox_h.h"

namespace {

// The id doubles as the name word, so with the fake language the row of id 1 is named "en:1". The
// value is left empty until a read fills it.
ParaStruct para(int varID, int editType, const QList<qint32> &items = {}, float minValue = 0,
                float maxValue = 100)
{
    ParaStruct p;
    p.varID = varID;
    p.nameWord = varID;
    p.editType = editType;
    p.items = items;
    p.minValue = minValue;
    p.maxValue = maxValue;
    return p;
}

// The first number comes back as devType in requests and the third as devId. A third number of -1
// means that there is no device.
const DevStruct kDevice{2, 2, 0};

} // namespace

// Lets a ParaStruct travel through QTest::addColumn() and QFETCH in valueTexts(). The macro has to
// stand at global scope, which is why the unnamed namespace is closed before it and opened again
// after it.
Q_DECLARE_METATYPE(ParaStruct)

namespace {

// A row has more than one label, so the lookup goes by object name. It gives null if the row has
// no label of that name.
QLabel *valueLabel(ItemWidget *row)
{
    return row->findChild<QLabel *>(QStringLiteral("lblCurVal"));
}

} // namespace

class TstGridWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls this before every test function, and again before every row of a data-driven
    // one.
    void init();
    void pageOfFiveInTwelveCells();
    void rowReusedAcrossPages();
    void unknownEditorTypeLeavesItsCellEmpty();
    void longListChangesNothing();
    void readFoldsTheIds();
    void noReadWithoutDevice();
    void readsAndWritesGoThroughTheContext();
    void repliesTakenOrDropped();
    void typedNumberKeptOnlyByPeriodicReads();
    void valueTexts_data();
    void valueTexts();
    void writes_data();
    void writes();
    void editorAfterTheWrite_data();
    void editorAfterTheWrite();
    void languageChangeRefillsTheChoices();

private:
    FakeLanguage m_language;
    FakeCommunicate m_comm;
    // Takes the addresses of the two fakes. Members are built in order of declaration and
    // destroyed in reverse, so both fakes must stay declared above it.
    TestContext m_app{&m_comm, &m_language};
    // Grids work on this list through its address and write the values they read into it. A new
    // list assigned here reaches the rows only with the next updateItems().
    QList<ParaStruct> m_page;
};

void TstGridWidget::initTestCase()
{
    // The "self-closed" row of writes_data() leaves its box to this interval, so a long one would
    // slow the run down.
    WgtMsgBox_H::setSelfCloseInterval(300);
    m_app.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_app.window));
}

// The fake is assigned over and not created anew, because m_app keeps its address. The assignment
// also drops the recorded reads and writes, so the counts a test checks are its own.
void TstGridWidget::init()
{
    // A parameter page's data core: one row per id ("0" for ids it does not hold), every write
    // answered with one row per id.
    m_comm = FakeCommunicate();
    m_comm.byId = true;
    m_comm.unknownAsZero = true;
    m_comm.answerWrites = true;
    m_comm.writeSts = QStringLiteral("1");
    m_page.clear();
    // writes() changes the level, even to -1 for logged out, so it has to be restored here.
    m_app.context.user.auth = 1;
    // A word reads as this prefix and its key: word 20 is "en:20".
    // languageChangeRefillsTheChoices() leaves "ru:" behind.
    m_language.prefix = QStringLiteral("en:");
}

void TstGridWidget::pageOfFiveInTwelveCells()
{
    m_page = {para(1, 3), para(2, 4, {10, 11}), para(3, 6, {0, 1}), para(4, 8), para(5, 2)};
    GridWidget grid(0, 12, &m_page, &m_app.window);
    grid.updateItems(kDevice, 0);
    grid.show();
    for (int i = 0; i < 12; ++i) {
        // Rows run left to right, then down: index 4 sits at row 2, column 0, and index 5 would be
        // beside it. Cells past the end of the list give null.
        ItemWidget *row = grid.rowAt(i / 2, i % 2);
        QCOMPARE(bool(row), i < 5);
        if (row)
            QCOMPARE(row->para().varID, i + 1);
    }
    // Five rows leave seven of the twelve cells free, an odd number, and the second column gets
    // its stretch.
    QCOMPARE(grid.findChild<QGridLayout *>()->columnStretch(1), 1);

    // Twelve minus six is even: the second column is not stretched by this page.
    QList<ParaStruct> six;
    for (int i = 0; i < 6; ++i)
        six << para(i + 1, 3);
    // A grid of its own, so that the stretch set for the five rows cannot carry over into this
    // check.
    GridWidget even(0, 12, &six, &m_app.window);
    even.updateItems(kDevice, 0);
    QCOMPARE(even.findChild<QGridLayout *>()->columnStretch(1), 0);
}

// A row is kept for each editor type a cell has shown. When the type changes the old row is
// hidden, not deleted, and a later page of the same type takes it back with new contents.
void TstGridWidget::rowReusedAcrossPages()
{
    m_page = {para(1, 4, {10, 11})};
    GridWidget grid(0, 12, &m_page, &m_app.window);
    grid.show();
    grid.updateItems(kDevice, 0);
    ItemWidget *list = grid.rowAt(0, 0);
    QVERIFY(list);
    QCOMPARE(list->editType(), 4);

    m_page = {para(2, 3)};
    grid.updateItems(kDevice, 0);
    ItemWidget *number = grid.rowAt(0, 0);
    QVERIFY(number && number != list);
    QCOMPARE(number->editType(), 3);
    QVERIFY(list->isHidden());

    m_page = {para(3, 4, {20, 21})};
    grid.updateItems(kDevice, 0);
    // The very same object as on the first page, so pointers to a row stay good across pages while
    // its parameter changes underneath.
    QCOMPARE(grid.rowAt(0, 0), list);
    QVERIFY(number->isHidden());
    QCOMPARE(list->para().varID, 3);
    // The choices must be replaced and not appended: with leftovers from the first page, entry 0
    // would still be "en:10".
    QCOMPARE(list->findChild<ComboBoxExt *>()->itemText(0), QString("en:20"));
    // Three pages have made only two rows, one for type 4 and one for type 3. The hidden one is
    // still a child and is counted.
    QCOMPARE(grid.findChildren<ItemWidget *>().size(), 2);
}

void TstGridWidget::unknownEditorTypeLeavesItsCellEmpty()
{
    // Type 7 has no editor. The third parameter still goes to its own cell, index 2 at row 1,
    // column 0, and does not move up into the gap.
    m_page = {para(1, 3), para(2, 7), para(3, 3)};
    GridWidget grid(0, 12, &m_page, &m_app.window);
    grid.show();
    grid.updateItems(kDevice, 0);
    QVERIFY(grid.rowAt(0, 0));
    QVERIFY(!grid.rowAt(0, 1));
    QVERIFY(grid.rowAt(1, 0));
}

void TstGridWidget::longListChangesNothing()
{
    m_page = {para(1, 3)};
    GridWidget grid(0, 2, &m_page, &m_app.window);
    grid.show();
    grid.updateItems(kDevice, 0);
    // Three parameters do not fit two cells. updateItems() then keeps the earlier layout whole and
    // does not show the first two, so the row still carries id 1 although the list now starts with
    // 5.
    m_page = {para(5, 4, {1, 2}), para(6, 3), para(7, 3)};
    grid.updateItems(kDevice, 0);
    QCOMPARE(grid.rowAt(0, 0)->para().varID, 1);
    QVERIFY(!grid.rowAt(0, 1));
}

void TstGridWidget::readFoldsTheIds()
{
    m_page = {para(10007, 2), para(10008, 2), para(10009, 2), para(10012, 2), para(10011, 2)};
    GridWidget grid(0, 12, &m_page, &m_app.window);
    grid.updateItems(DevStruct{2, 3, 1}, 0);
    grid.sendCmdDatavID(1300);
    QCOMPARE(m_comm.reads.size(), 1);
    const RequestRecord read = m_comm.reads.first();
    QCOMPARE(read.type, 1);
    QCOMPARE(read.devType, 2);
    QCOMPARE(read.devId, 1);
    // Stays 2 although the second number of this device is 3, so the read bit does not follow that
    // number.
    QCOMPARE(read.readBit, 2);
    QCOMPARE(read.frameId, 1300);
    // Ids are folded in list order, without sorting, and only where each is one above the last.
    // 10007, 10008 and 10009 become one range, 10012 comes after a gap, and 10011 steps down, so
    // both stand alone. Sorting would have given 10011-10012 and upset the match between reply
    // rows and list entries.
    QCOMPARE(read.vIdList, QString("10007-10009,10012,10011"));
    QVERIFY(read.value.isEmpty());
}

void TstGridWidget::noReadWithoutDevice()
{
    m_page = {para(1, 2)};
    GridWidget grid(0, 12, &m_page, &m_app.window);
    // No updateItems() has named a device yet. The second read below has one, but with id -1, and
    // must be dropped as well.
    grid.sendCmdDatavID(1200);
    grid.updateItems(DevStruct{2, 2, -1}, 0);
    grid.sendCmdDatavID(1200);
    QVERIFY(m_comm.reads.isEmpty());
}

// One way to the device: the context's request path at the moment of each read and write.
void TstGridWidget::readsAndWritesGoThroughTheContext()
{
    m_page = {para(1, 3)};
    GridWidget grid(0, 12, &m_page, &m_app.window);
    grid.show();
    grid.updateItems(kDevice, 0);
    FakeCommunicate other;
    other.byId = true;
    other.values = {{1, "7"}};
    other.answerWrites = true;
    other.writeSts = QStringLiteral("1");
    // Swapped after the grid was built and laid out, so a grid that had stored the pointer earlier
    // would still talk to m_comm and fail the checks below.
    m_app.context.communicate = &other;
    grid.sendCmdDatavID(1200);
    {
        BoxAnswer boxes(&m_app.window, "btnOk");
        grid.rowAt(0, 0)->changeVal("42");
        QTRY_VERIFY(!boxes.texts.isEmpty());
    }
    // With no request path the read has to be dropped quietly instead of using the null pointer.
    m_app.context.communicate = nullptr;
    grid.sendCmdDatavID(1200);
    // Restored before the checks, because a failed QCOMPARE returns at once and the context would
    // keep pointing at a local object that is gone.
    m_app.context.communicate = &m_comm;

    QCOMPARE(other.reads.size(), 1);
    QCOMPARE(other.writes.size(), 1);
    QCOMPARE(other.writes.first().value, QString("42"));
    QVERIFY(m_comm.reads.isEmpty());
    QVERIFY(m_comm.writes.isEmpty());
    // The 7 comes from the read. The accepted write of 42 does not touch the list, which changes
    // when a read brings the new value.
    QCOMPARE(m_page.first().value, QString("7"));
}

void TstGridWidget::repliesTakenOrDropped()
{
    m_page = {para(1, 2), para(2, 2)};
    GridWidget grid(0, 12, &m_page, &m_app.window);
    grid.show();
    grid.updateItems(kDevice, 0);
    m_comm.values = {{1, "230"}, {2, "50"}};
    grid.sendCmdDatavID(1300);
    QCOMPARE(valueLabel(grid.rowAt(0, 0))->text(), QString("230"));
    QCOMPARE(m_page.at(1).value, QString("50"));

    // Too few rows: dropped.
    m_comm.values = {{1, "1"}, {2, "2"}};
    // One row for two ids. The reply is dropped whole: even id 1, whose row did come, keeps 230
    // and does not become 1.
    m_comm.readRowCount = 1;
    grid.sendCmdDatavID(1300);
    QCOMPARE(valueLabel(grid.rowAt(0, 0))->text(), QString("230"));
    QCOMPARE(m_page.at(0).value, QString("230"));

    // The frame id of writes is never read as values.
    m_comm.readRowCount = -1;
    // The fake still holds 2 for the second id, so a reply wrongly taken as a read would turn its
    // 50 into 2.
    grid.sendCmdDatavID(1400);
    QCOMPARE(valueLabel(grid.rowAt(0, 1))->text(), QString("50"));
    QCOMPARE(m_page.at(1).value, QString("50"));

    // A row without "0" gives the empty value.
    DataRecv *recv = grid.findChild<DataRecv *>();
    QVERIFY(recv);
    QByteArray rx;
    QList<QMap<QString, QString> > rows{{{"0", "7"}}, {{"sts", "1"}}};
    // Hands a reply straight to the grid's receiver to get a row shape of the test's choosing.
    // These rows carry no ids: the first belongs to the first list entry, the second to the
    // second.
    recv->recvUpdateData(rx, rows, eStsOk, 1300);
    QCOMPARE(m_page.at(0).value, QString("7"));
    QCOMPARE(m_page.at(1).value, QString());
    QCOMPARE(valueLabel(grid.rowAt(0, 1))->text(), QString());
}

void TstGridWidget::typedNumberKeptOnlyByPeriodicReads()
{
    m_page = {para(1, 3)};
    GridWidget grid(0, 12, &m_page, &m_app.window);
    grid.show();
    grid.updateItems(kDevice, 0);
    auto *field = grid.rowAt(0, 0)->findChild<LineEditExt *>();
    field->setText("42");
    // A read with frame id 1300 is a periodic one and leaves the typed text alone, so polling does
    // not wipe a number while the user is entering it.
    grid.sendCmdDatavID(1300);
    QCOMPARE(field->text(), QString("42"));
    // Frame id 1200 does reset the editor. The field becomes empty and does not show the value
    // read, which belongs to the label.
    grid.sendCmdDatavID(1200);
    QCOMPARE(field->text(), QString());
    field->setText("42");
    grid.updateItems(kDevice, 0);
    QCOMPARE(field->text(), QString());
}

void TstGridWidget::valueTexts_data()
{
    QTest::addColumn<ParaStruct>("record");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");

    QTest::newRow("number as read") << para(1, 3) << "12.5" << "12.5";
    // This one reading stands for a missing value and is shown as dashes instead of a number.
    QTest::newRow("no value") << para(1, 3) << "-999.9" << "--";
    QTest::newRow("label") << para(1, 2) << "230" << "230";
    // For lists and switches the value is itself a word id, so the label shows the word and not
    // the number.
    QTest::newRow("list word") << para(1, 4, {2289, 2290}) << "2290" << "en:2290";
    QTest::newRow("switch word") << para(1, 6, {0, 1}) << "1" << "en:1";
    QTest::newRow("time as read") << para(1, 8) << "750" << "750";
    QTest::newRow("set button shows nothing") << para(1, 5, {38}) << "1" << "";
}

void TstGridWidget::valueTexts()
{
    QFETCH(ParaStruct, record);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    m_page = {record};
    GridWidget grid(0, 12, &m_page, &m_app.window);
    grid.show();
    grid.updateItems(kDevice, 0);
    m_comm.values = {{1, value}};
    grid.sendCmdDatavID(1200);
    ItemWidget *row = grid.rowAt(0, 0);
    QCOMPARE(valueLabel(row)->text(), shown);
    // With Qt's automatic format, a value or word that looks like markup would be rendered as rich
    // text instead of shown as it is.
    QCOMPARE(valueLabel(row)->textFormat(), Qt::PlainText);
    QCOMPARE(row->findChild<QLabel *>("lblParaName")->textFormat(), Qt::PlainText);
    // The read moves the editor too. A list selects the entry whose id equals the value, and a
    // switch with items 0 and 1 is on at 1.
    if (record.editType == 4)
        QCOMPARE(row->findChild<ComboBoxExt *>()->currentText(), QString("en:2290"));
    if (record.editType == 6)
        QVERIFY(row->findChild<SwitchButton *>()->isOn());
}

void TstGridWidget::writes_data()
{
    // The user's level must reach the write level: 2 against 2 is sent, 1 against 2 is not, and -1
    // is below even level 0. The confirmation box is expected in every row, but the refusal box
    // only where a write was sent and not accepted.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("auth");
    QTest::addColumn<int>("writeLevel");
    QTest::addColumn<bool>("answerWrites");
    QTest::addColumn<QString>("sts");
    QTest::addColumn<int>("sent");
    QTest::addColumn<bool>("refusedShown");

    QTest::newRow("ok, accepted") << "btnOk" << 1 << 0 << true << "1" << 1 << false;
    QTest::newRow("ok, sts 0") << "btnOk" << 1 << 0 << true << "0" << 1 << true;
    // Silence counts as a refusal, just like a reply with status 0.
    QTest::newRow("ok, no reply") << "btnOk" << 1 << 0 << false << "1" << 1 << true;
    QTest::newRow("ok at the write level") << "btnOk" << 2 << 2 << true << "1" << 1 << false;
    QTest::newRow("cancel") << "btnCancel" << 1 << 0 << true << "1" << 0 << false;
    QTest::newRow("self-closed") << "" << 1 << 0 << true << "1" << 0 << false;
    QTest::newRow("logged out") << "btnOk" << -1 << 0 << true << "1" << 0 << false;
    QTest::newRow("below the write level") << "btnOk" << 1 << 2 << true << "1" << 0 << false;
}

void TstGridWidget::writes()
{
    QFETCH(QString, answer);
    QFETCH(int, auth);
    QFETCH(int, writeLevel);
    QFETCH(bool, answerWrites);
    QFETCH(QString, sts);
    QFETCH(int, sent);
    QFETCH(bool, refusedShown);

    m_page = {para(20100, 3, {}, 0, 100)};
    GridWidget grid(0, 12, &m_page, &m_app.window);
    QCOMPARE(grid.writeLevel(), 0);
    grid.setWriteLevel(writeLevel);
    grid.show();
    grid.updateItems(DevStruct{2, 2, 0}, 0);
    // Set after updateItems(), so the rows that expect no write hold only if the level is looked
    // up later than the layout.
    m_app.context.user.auth = auth;
    m_comm.answerWrites = answerWrites;
    m_comm.writeSts = sts;
    // Stopped here so that the last checks can show the write path starting it again, also after a
    // cancelled or blocked write.
    m_app.pollTimer.stop();

    BoxAnswer boxes(&m_app.window, answer);
    grid.rowAt(0, 0)->changeVal("42");
    QTRY_VERIFY(!boxes.texts.isEmpty());
    // The wait above ends with the first box. This pause gives an unexpected second one time to
    // appear before the texts are compared.
    QTest::qWait(60);

    QCOMPARE(m_comm.writes.size(), sent);
    if (sent) {
        const RequestRecord write = m_comm.writes.first();
        QCOMPARE(write.type, 2);
        QCOMPARE(write.devType, 2);
        QCOMPARE(write.devId, 0);
        QCOMPARE(write.readBit, 2);
        QCOMPARE(write.frameId, 1400);
        QCOMPARE(write.vIdList, QString("20100"));
        QCOMPARE(write.value, QString("42"));
    }
    QStringList expected{"en:strConfirm"};
    if (refusedShown)
        expected << "en:strWriteRefused";
    QCOMPARE(boxes.texts, expected);
    QVERIFY(m_app.pollTimer.isActive());
    // A write's reply is no read: the page shows no value from it.
    QCOMPARE(m_page.first().value, QString());
}

void TstGridWidget::editorAfterTheWrite_data()
{
    QTest::addColumn<int>("editType");
    QTest::addColumn<QString>("answer");   // to both boxes: the list's own question, then the write's
    QTest::addColumn<QString>("sts");
    QTest::addColumn<QString>("shown");    // the editor's text afterwards

    // The device holds 5 (number), word 10 (list) and 01:40 (hour box).
    QTest::newRow("number, cancelled") << 3 << "btnCancel" << "1" << "";
    // A number field goes back to empty and not to 5, since the value held by the device stands in
    // the label beside it.
    QTest::newRow("number, refused") << 3 << "btnOk" << "0" << "";
    QTest::newRow("number, accepted") << 3 << "btnOk" << "1" << "12";
    QTest::newRow("list, refused") << 4 << "btnOk" << "0" << "en:10";
    QTest::newRow("list, accepted") << 4 << "btnOk" << "1" << "en:11";
    QTest::newRow("hour box, cancelled") << 8 << "btnCancel" << "1" << "01";
    QTest::newRow("hour box, refused") << 8 << "btnOk" << "0" << "01";
    QTest::newRow("hour box, accepted") << 8 << "btnOk" << "1" << "03";
}

// A write that does not go through leaves the editor showing what the device holds.
void TstGridWidget::editorAfterTheWrite()
{
    QFETCH(int, editType);
    QFETCH(QString, answer);
    QFETCH(QString, sts);
    QFETCH(QString, shown);
    // Type 8 counts minutes of the day: the top is 23 * 60 + 59 = 1439, and the 100 given below is
    // one hour and forty minutes, hence "01" in the hour box.
    m_page = {para(7, editType, editType == 4 ? QList<qint32>{10, 11} : QList<qint32>{}, 0,
                   editType == 8 ? 1439 : 100)};
    m_comm.values = {{7, editType == 3 ? "5" : editType == 4 ? "10" : "100"}};
    m_comm.writeSts = sts;
    GridWidget grid(0, 12, &m_page, &m_app.window);
    grid.show();
    grid.updateItems(kDevice, 0);
    grid.sendCmdDatavID(1200);
    ItemWidget *row = grid.rowAt(0, 0);
    QVERIFY(row);

    BoxAnswer boxes(&m_app.window, answer);
    QString now;
    if (editType == 3) {
        auto *field = row->findChild<LineEditExt *>();
        field->setText("12");
        // Called by name in place of the keypad's Enter. The boxes are answered within the call,
        // so the text can be read right after it.
        QMetaObject::invokeMethod(field, "sendChangeVal", Q_ARG(QString, "12"));
        now = field->text();
    } else if (editType == 4) {
        auto *list = row->findChild<ComboBoxExt *>();
        list->setCurrentIndex(1);
        now = list->currentText();
    } else {
        auto *hour = row->findChildren<ComboBoxBase *>().first();
        // Only the hour changes, and that alone starts a write. If it fails, the box has to return
        // to 01.
        hour->setCurrentIndex(hour->findText("03"));
        now = hour->currentText();
    }
    QCOMPARE(now, shown);
}

void TstGridWidget::languageChangeRefillsTheChoices()
{
    m_page = {para(1, 4, {10, 11}), para(2, 6, {20, 21}), para(3, 5, {30})};
    GridWidget grid(0, 12, &m_page, &m_app.window);
    grid.show();
    grid.updateItems(kDevice, 0);
    m_comm.values = {{1, "11"}, {2, "21"}};
    grid.sendCmdDatavID(1200);

    m_language.prefix = QStringLiteral("ru:");
    for (ItemWidget *row : grid.findChildren<ItemWidget *>()) {
        QEvent event{QEvent::Type(eEventLanguage)};
        // sendEvent() delivers at once and returns the row's own answer, so this also checks that
        // the row handles the event.
        QVERIFY(QCoreApplication::sendEvent(row, &event));
    }
    QVERIFY(grid.rowAt(0, 0)->findChild<ComboBoxExt *>()->items().isEmpty());
    // The event has only emptied the choices. This call fills them again in the new language and
    // restores the selection from the values already read, without another request.
    grid.refreshItems();

    ComboBoxExt *list = grid.rowAt(0, 0)->findChild<ComboBoxExt *>();
    QCOMPARE(list->itemText(0), QString("ru:10"));
    QCOMPARE(list->currentText(), QString("ru:11"));
    QCOMPARE(valueLabel(grid.rowAt(0, 0))->text(), QString("ru:11"));
    QCOMPARE(grid.rowAt(0, 0)->findChild<QLabel *>("lblParaName")->text(), QString("ru:1"));
    // A switch keeps word ids and not texts, so its items are the same in each language.
    QCOMPARE(grid.rowAt(0, 1)->findChild<SwitchButton *>()->items(), QList<int>({20, 21}));
    QCOMPARE(grid.rowAt(1, 0)->findChild<QPushButton *>()->text(), QString("ru:30"));
}

QTEST_MAIN(TstGridWidget)
#include "tst_gridwidget.moc"
