/*
 * Drives a settings page for two serial ports through its widgets and checks what it asks of a
 * fake data core. A read fills address, protocol and baud-rate fields from seven rows and enables
 * the set button; pressing it brings up a confirmation and then one write of seven values.
 * readInto() loads the core and starts a read, and pressSet() clicks and answers the boxes. Core,
 * words and user live in m_settings, which init() resets before each test. The core replies inside
 * the call, so most results are checked without waiting.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "CustomEventType.h"
#include "boxanswer.h"
#include "customevent.h"
#include "p_keyboard.h"
#include "settingscontext.h"
#include "wgtcommsetting.h"
#include "wgtmsgbox_h.h"

namespace {

const QString kReadIds = QStringLiteral("20031,20033-20036,20038,20039");
const QString kWriteIds = QStringLiteral("20031,20033,20034,20035,20036,20038,20039");
// The order matters: row i of a reply and value i of a write belong to kIds[i]. The first four are
// RS232 address, protocol, baud rate and variant, then come RS485 address, protocol and baud rate.
const QList<int> kIds{20031, 20033, 20034, 20035, 20036, 20038, 20039};

} // namespace

// The communication-port page against a fake data core: the read mapping, the write, and what
// keeps a write from going out.
class TstCommSetting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void readMapping_data();
    void readMapping();
    void repliesIgnored_data();
    void repliesIgnored();
    void write_data();
    void write();
    void noWriteBeforeARead();
    void noWrite_data();
    void noWrite();
    void refusedRowReported();
    void oneReadAfterEachShowing();
    void keypadOnAddressFields();
    void languageRelabelsBaudsKeepingSelection();

private:
    void serve(const QStringList &rows);
    void readInto(wgtcommsetting &page, const QStringList &rows);
    QStringList pressSet(wgtcommsetting &page, const QString &button = QStringLiteral("btnOk"));
    // Matches type and object name and gives null for no match. Callers use the result unchecked,
    // so the names must follow those set in the page.
    template<typename T>
    T *w(wgtcommsetting &page, const char *name) { return page.findChild<T *>(QString::fromLatin1(name)); }

    SettingsContext m_settings;
};

void TstCommSetting::initTestCase()
{
    QVERIFY(m_settings.open());
}

void TstCommSetting::init()
{
    m_settings.reset();
}

void TstCommSetting::serve(const QStringList &rows)
{
    for (int i = 0; i < rows.size() && i < kIds.size(); ++i)
        m_settings.device.values[kIds.at(i)] = rows.at(i);
}

void TstCommSetting::readInto(wgtcommsetting &page, const QStringList &rows)
{
    serve(rows);
    page.requestData();
}

QStringList TstCommSetting::pressSet(wgtcommsetting &page, const QString &button)
{
    // Set up before the click, because click() returns after the boxes are done, with their texts
    // gathered in order.
    BoxAnswer answer(m_settings.window(), button);
    w<QPushButton>(page, "btnOk")->click();
    return answer.texts;
}

void TstCommSetting::readMapping_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("addr232");
    QTest::addColumn<int>("prot232");
    QTest::addColumn<int>("baud232");
    QTest::addColumn<QString>("addr485");
    QTest::addColumn<int>("prot485");
    QTest::addColumn<int>("baud485");

    // 407 and 410 are the second and sixth rates, indexes 1 and 5. 2290 selects entry 2 on RS232
    // but entry 1 on RS485, where the indexes are one lower because entry 0 is not MEGA.
    QTest::newRow("ASCII and RTU") << QStringList{"5", "2290", "407", "2791", "7", "2289", "410"}
                                   << "5" << 2 << 1 << "7" << 0 << 5;
    // 3684 in the fourth row decides for entry 0 on RS232, although the protocol row says 2289,
    // which is entry 1 when the variant is 2791.
    QTest::newRow("MEGA whatever the variant") << QStringList{"1", "2289", "2292", "3684", "2", "2290", "2293"}
                                               << "1" << 0 << 0 << "2" << 1 << 4;
    QTest::newRow("RTU on RS232") << QStringList{"3", "2289", "409", "2791", "4", "2289", "408"}
                                  << "3" << 1 << 3 << "4" << 0 << 2;
    QTest::newRow("MEGA read as raw 0") << QStringList{"1", "0", "408", "3684", "1", "0", "409"}
                                        << "1" << 0 << 2 << "1" << 1 << 3;
    QTest::newRow("baud outside the list") << QStringList{"1", "2289", "9600", "2791", "1", "2289", "0"}
                                           << "1" << 1 << -1 << "1" << 0 << -1;
    // Text that is no number acts as 0: the address shows 0, no rate is selected, and the protocol
    // falls to the entry that 2290 selects, 2 on RS232 and 1 on RS485.
    QTest::newRow("not numbers") << QStringList{"x", "", "", "", "", "", ""} << "0" << 2 << -1 << "0" << 1 << -1;
}

void TstCommSetting::readMapping()
{
    QFETCH(QStringList, rows);
    wgtcommsetting page;
    // Disabled until a valid reply arrives, so values that were never read cannot be written.
    QVERIFY(!w<QPushButton>(page, "btnOk")->isEnabled());
    readInto(page, rows);

    QCOMPARE(m_settings.device.reads.size(), 1);
    QCOMPARE(m_settings.device.reads.first().vIdList, kReadIds);
    QCOMPARE(m_settings.device.reads.first().devType, 2);
    QCOMPARE(m_settings.device.reads.first().readBit, 2);
    QTEST(w<QLineEdit>(page, "lineEditAddr232")->text(), "addr232");
    QTEST(w<QComboBox>(page, "comBoxPro232")->currentIndex(), "prot232");
    QTEST(w<QComboBox>(page, "cmboxBaudRate232")->currentIndex(), "baud232");
    QTEST(w<QLineEdit>(page, "lineEditAddr485")->text(), "addr485");
    QTEST(w<QComboBox>(page, "comBoxPro485")->currentIndex(), "prot485");
    QTEST(w<QComboBox>(page, "cmboxBaudRate485")->currentIndex(), "baud485");
    QVERIFY(w<QPushButton>(page, "btnOk")->isEnabled());
}

void TstCommSetting::repliesIgnored_data()
{
    QTest::addColumn<int>("extraRows");
    QTest::addColumn<int>("frameOffset");

    QTest::newRow("6 rows") << -1 << 0;
    QTest::newRow("8 rows") << 1 << 0;
    QTest::newRow("foreign frame id") << 0 << 1;
}

void TstCommSetting::repliesIgnored()
{
    QFETCH(int, extraRows);
    QFETCH(int, frameOffset);
    // The fake counts rows to drop, so the sign turns: -1 extra drops one of 7 and leaves 6, while
    // 1 extra asks to drop -1, which adds one.
    m_settings.device.dropRows = -extraRows;
    m_settings.device.readFrameOffset = frameOffset;

    wgtcommsetting page;
    readInto(page, {"5", "2290", "407", "2791", "7", "2289", "410"});
    QVERIFY(w<QLineEdit>(page, "lineEditAddr232")->text().isEmpty());
    // Index 0 is the untouched state; the rows served would have selected 2 here and 5 below.
    QCOMPARE(w<QComboBox>(page, "comBoxPro232")->currentIndex(), 0);
    QCOMPARE(w<QComboBox>(page, "cmboxBaudRate485")->currentIndex(), 0);
    QVERIFY(!w<QPushButton>(page, "btnOk")->isEnabled());
}

void TstCommSetting::write_data()
{
    QTest::addColumn<QStringList>("read");
    QTest::addColumn<int>("prot232");
    QTest::addColumn<int>("baud232");   // -1: leave what the read selected
    QTest::addColumn<QString>("addr232");
    QTest::addColumn<int>("prot485");
    QTest::addColumn<int>("baud485");
    QTest::addColumn<QString>("addr485");
    QTest::addColumn<QString>("value");

    // Address 9 is in none of the expected writes, so an edit that does not reach the write shows
    // up.
    const QStringList base{"9", "2289", "2292", "2791", "9", "2289", "2292"};
    QTest::newRow("RTU both, third and fifth rate") << base << 1 << 2 << "1" << 0 << 4 << "2"
                                                   << "1,2289,408,2791,2,2289,2293";
    // Entry 0 writes protocol 0 together with variant 3684, the mark of MEGA, where the other
    // entries write 2791. On RS485 entry 1 becomes 2290.
    QTest::newRow("MEGA and ASCII") << base << 0 << 5 << "12" << 1 << 0 << "255" << "12,0,410,3684,255,2290,2292";
    QTest::newRow("ASCII on RS232") << base << 2 << 3 << "7" << 0 << 1 << "8" << "7,2290,409,2791,8,2289,407";
    // Neither 9600 nor 77 is in the list, so no entry is selected; the page has to keep the number
    // it read and write that back.
    QTest::newRow("rates outside the list written back as read")
        << QStringList{"3", "2289", "9600", "2791", "4", "2289", "77"} << 1 << -1 << "3" << 0 << -1 << "4"
        << "3,2289,9600,2791,4,2289,77";
    QTest::newRow("as read") << QStringList{"5", "2290", "407", "2791", "7", "2289", "410"} << 2 << -1 << "5" << 0
                             << -1 << "7" << "5,2290,407,2791,7,2289,410";
}

void TstCommSetting::write()
{
    QFETCH(QStringList, read);
    QFETCH(int, prot232);
    QFETCH(int, baud232);
    QFETCH(QString, addr232);
    QFETCH(int, prot485);
    QFETCH(int, baud485);
    QFETCH(QString, addr485);
    QFETCH(QString, value);

    wgtcommsetting page;
    readInto(page, read);
    w<QComboBox>(page, "comBoxPro232")->setCurrentIndex(prot232);
    if (baud232 >= 0)
        w<QComboBox>(page, "cmboxBaudRate232")->setCurrentIndex(baud232);
    w<QLineEdit>(page, "lineEditAddr232")->setText(addr232);
    w<QComboBox>(page, "comBoxPro485")->setCurrentIndex(prot485);
    if (baud485 >= 0)
        w<QComboBox>(page, "cmboxBaudRate485")->setCurrentIndex(baud485);
    w<QLineEdit>(page, "lineEditAddr485")->setText(addr485);

    QCOMPARE(pressSet(page), (QStringList{"en:strConfirm", "en:strSetSuc"}));
    QCOMPARE(m_settings.device.writes.size(), 1);
    const RequestRecord &cmd = m_settings.device.writes.first();
    QCOMPARE(cmd.type, 2);
    QCOMPARE(cmd.devType, 2);
    QCOMPARE(cmd.devId, 0);
    QCOMPARE(cmd.readBit, 2);
    QCOMPARE(cmd.vIdList, kWriteIds);
    QCOMPARE(cmd.value, value);
    QCOMPARE(m_settings.device.reads.size(), 1);   // no read follows the write
}

void TstCommSetting::noWriteBeforeARead()
{
    m_settings.device.answerReads = false;
    m_settings.device.answerWrites = false;
    wgtcommsetting page;
    page.requestData();
    QVERIFY(!w<QPushButton>(page, "btnOk")->isEnabled());
    QCOMPARE(pressSet(page), QStringList());
    // Calling the slot directly goes past the disabled button: the page itself must refuse to
    // write before a read.
    page.onBtnOkClicked(false);
    QCOMPARE(m_settings.device.writes.size(), 0);
}

void TstCommSetting::noWrite_data()
{
    QTest::addColumn<QString>("button");   // empty: the box closes itself
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("groupLevel");

    QTest::newRow("Cancel") << "btnCancel" << 2 << 2;
    QTest::newRow("box closes itself") << "" << 2 << 2;
    // In this row and the next the question is answered with OK, so the missing rights alone stop
    // the write: -1 is below 0, and 1 is below 2.
    QTest::newRow("logged out") << "btnOk" << -1 << 0;
    QTest::newRow("below the group's level") << "btnOk" << 1 << 2;
}

void TstCommSetting::noWrite()
{
    QFETCH(QString, button);
    QFETCH(int, level);
    QFETCH(int, groupLevel);
    // Short enough for a box that nobody answers to close during the test; reset() sets 5000
    // again.
    WgtMsgBox_H::setSelfCloseInterval(200);
    m_settings.app.context.user.auth = level;

    wgtcommsetting page;
    page.setWriteLevel(groupLevel);
    readInto(page, {"5", "2290", "407", "2791", "7", "2289", "410"});
    // The question is asked whatever the user's level, and no second box follows when the write is
    // not sent.
    QCOMPARE(pressSet(page, button), QStringList{"en:strConfirm"});
    QCOMPARE(m_settings.device.writes.size(), 0);
}

void TstCommSetting::refusedRowReported()
{
    // Status 0 in the reply means a refused row: the write has gone out and is counted, but the
    // page reports a refusal instead of success.
    m_settings.device.writeSts = QStringLiteral("0");
    wgtcommsetting page;
    readInto(page, {"5", "2290", "407", "2791", "7", "2289", "410"});
    QCOMPARE(pressSet(page), (QStringList{"en:strConfirm", "en:strWriteRefused"}));
    QCOMPARE(m_settings.device.writes.size(), 1);
}

void TstCommSetting::oneReadAfterEachShowing()
{
    serve({"5", "2290", "407", "2791", "7", "2289", "410"});
    wgtcommsetting page;
    page.show();
    // Showing the page schedules the read instead of making it at once, so none has been recorded
    // yet.
    QCOMPARE(m_settings.device.reads.size(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_settings.device.reads.size(), 1, 1000);
    QCOMPARE(w<QLineEdit>(page, "lineEditAddr232")->text(), QStringLiteral("5"));

    // A read scheduled before the page was hidden again still runs, and its reply is shown.
    m_settings.device.values[20031] = QStringLiteral("6");
    page.hide();
    page.show();
    page.hide();
    QTRY_COMPARE_WITH_TIMEOUT(m_settings.device.reads.size(), 2, 1000);
    QCOMPARE(w<QLineEdit>(page, "lineEditAddr232")->text(), QStringLiteral("6"));
    QTest::qWait(300);
    QCOMPARE(m_settings.device.reads.size(), 2);   // no periodic poll
}

void TstCommSetting::keypadOnAddressFields()
{
    wgtcommsetting page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QLineEdit *field = w<QLineEdit>(page, "lineEditAddr485");
    field->setText(QStringLiteral("7"));

    // Entries run in order on the same field, so a refused one shows what the last accepted one
    // left: 1.5, -3, nothing, 0 and 256 all leave 12. 0012 is in range as a number and is kept as
    // typed.
    const struct {
        const char *typed;
        const char *shown;
    } entries[] = {{"12", "12"}, {"1.5", "12"}, {"-3", "12"}, {"", "12"}, {"0", "12"}, {"256", "12"},
                   {"0012", "0012"}, {"255", "255"}, {"1", "1"}, {"200", "200"}};
    for (const auto &entry : entries) {
        QTest::mouseClick(field, Qt::LeftButton);
        P_KeyBoard *keypad = P_KeyBoard::instance();
        QVERIFY(keypad->isVisible());
        QCOMPARE(keypad->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->placeholderText(),
                 QStringLiteral("1-255"));
        keypad->setText(QString::fromLatin1(entry.typed));
        keypad->EnterBtnClicked();
        QVERIFY(!keypad->isVisible());
        QCOMPARE(field->text(), QString::fromLatin1(entry.shown));
    }
    QCOMPARE(w<QLineEdit>(page, "lineEditAddr232")->text(), QString());

    // Cancel leaves the field; a later opening for the other field serves only that one.
    QTest::mouseClick(field, Qt::LeftButton);
    P_KeyBoard::instance()->reject();
    QLineEdit *other = w<QLineEdit>(page, "lineEditAddr232");
    QTest::mouseClick(other, Qt::LeftButton);
    P_KeyBoard::instance()->setText(QStringLiteral("9"));
    P_KeyBoard::instance()->EnterBtnClicked();
    QCOMPARE(other->text(), QStringLiteral("9"));
    QCOMPARE(field->text(), QStringLiteral("200"));
}

void TstCommSetting::languageRelabelsBaudsKeepingSelection()
{
    wgtcommsetting page;
    readInto(page, {"5", "2290", "407", "2791", "7", "2289", "410"});
    auto *baud = w<QComboBox>(page, "cmboxBaudRate232");
    QCOMPARE(baud->currentText(), QStringLiteral("en:407"));
    QCOMPARE(w<QPushButton>(page, "btnOk")->text(), QStringLiteral("en:strSet"));

    // Changes the words alone; the page relabels when the event arrives, and sendCustomEvent()
    // delivers that before it returns.
    m_settings.language.setLanguage(0);
    sendCustomEvent(&page, eEventLanguage);
    // Index 1, the rate 407, has to survive the new labels; refilling the list without restoring
    // it would lose the choice.
    QCOMPARE(baud->currentIndex(), 1);
    QCOMPARE(baud->currentText(), QStringLiteral("lang0:407"));
    QCOMPARE(baud->itemText(5), QStringLiteral("lang0:410"));
    QCOMPARE(w<QComboBox>(page, "cmboxBaudRate485")->currentText(), QStringLiteral("lang0:410"));
    QCOMPARE(w<QPushButton>(page, "btnOk")->text(), QStringLiteral("lang0:strSet"));
    QCOMPARE(w<QLabel>(page, "lblBau")->text(), QStringLiteral("lang0:strBaudrate"));

    // The write still sends the device's numbers.
    QCOMPARE(pressSet(page), (QStringList{"lang0:strConfirm", "lang0:strSetSuc"}));
    QCOMPARE(m_settings.device.writes.first().value, QStringLiteral("5,2290,407,2791,7,2289,410"));
}

QTEST_MAIN(TstCommSetting)
#include "tst_commsetting.moc"
