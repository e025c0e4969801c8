/*
 * Drives the identity page through its own buttons against fakes, and checks what reaches the
 * device, what the user is told and what stays in the fields. init() gives each test a fresh data
 * core with known values and a level 3 user. A test then builds a wgtShowSet for one page set,
 * adjusts the fake's answers and usually presses a button through press(), which answers the boxes
 * that open and returns their texts. For workbooks a Python script writes and reads the files, so
 * the page's export and import are checked from outside. The file dialog is replaced by m_chosen,
 * which has to be set before the press.
 */
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "CustomEventType.h"
#include "ProtocolInterface.h"
#include "boxanswer.h"
#include "customevent.h"
#include "fakecommunicate.h"
#include "fakelanguage.h"
#include "exportfiledialog.h"
#include "lineeditext.h"
#include "numberrule.h"
#include "testcontext.h"
#include "wgtmsgbox_h.h"
#include "wgtshowset.h"
#include "wgtwait.h"
#include "xlsxdocument.h"

namespace {

// The "set" groups of one page set; the test user (level 3) sees all but the level-5 group.
class FakeGroups : public ProtocolInterface
{
public:
    // Nothing is loaded. The tests fill the public map directly, and getAllProtocol() hands out
    // that same map by reference, so a change is seen at the next lookup.
    bool loadProtocol(QSet<DevProtoKey> &, QSqlDatabase *, int) override { return true; }
    ProtocolMap &getAllProtocol() override { return map; }
    ProtocolMap map;
};

// Builds a parameter with just the fields these tests need. The decimals set the step of a number:
// 0 allows whole numbers, 1 steps of 0.1 and 2 steps of 0.01.
ParaStruct para(int id, int editType, float min = 0, float max = 0, QList<qint32> items = {}, int decimals = 0)
{
    ParaStruct p;
    p.auxInt4 = decimals;
    p.varID = id;
    // Gives each parameter a name of its own that can be predicted: 30001 gets word 1, which the
    // fake language shows as "en:1".
    p.nameWord = id - 30000;
    p.editType = editType;
    p.minValue = min;
    p.maxValue = max;
    p.items = items;
    return p;
}

// f9 is the level a user needs for the group. f4 decides whether its parameters go into the
// workbook: at level 3 the groups with f4 of 3 are exported and the one with 0 is not.
GroupStruct group(int f4, int f9, QList<ParaStruct> paras)
{
    GroupStruct g;
    g.f1 = 100 + f9;
    g.f4 = f4;
    g.f9 = f9;
    g.paras = paras;
    return g;
}

// 30010 and 30020 have values too, although they must not be exported; a group wrongly let through
// would then appear in the workbook instead of failing for lack of a value.
const QMap<int, QString> kDeviceValues{{30001, "12.5"}, {30002, "11"}, {30003, "7"}, {30010, "2"},
                                       {30020, "1"}, {30030, "90"}, {30031, "22"}, {30032, "0"}};

using Cells = QList<QPair<QVariant, QVariant> >;   // columns B and C from row 2 on

} // namespace

// The identity page against a fake data core, fake words and fake groups: what it reads per
// page set, which replies it takes, what it writes and when it writes nothing, and the
// configuration workbook both ways (checked with openpyxl).
class TstShowSet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void readsPerSet_data();
    void readsPerSet();
    void repliesTaken();
    void serialShown();
    void moduleListRefilled();
    void rightsFollowLogin();
    void writes_data();
    void writes();
    void noWrite_data();
    void noWrite();
    void refusedWriteReported();
    void oneRegisterRefusedByTheDevice_data();
    void oneRegisterRefusedByTheDevice();
    void serialRefused();
    void moduleCommand();
    void exportWorkbook();
    void exportFailures_data();
    void exportFailures();
    void roundTrip();
    void openpyxlWorkbook();
    void hostileWorkbooks_data();
    void hostileWorkbooks();
    void importAnswers_data();
    void importAnswers();
    void importProgress();
    void importRights_data();
    void importRights();
    void keypadAndImportAgree_data();
    void keypadAndImportAgree();
    void workbookWithoutProtocol();

private:
    // Presses a button, gives each box that opens the same answer, and returns the texts of the
    // boxes in the order they appeared.
    QStringList press(QPushButton *button, const QString &answer = QStringLiteral("btnOk"));
    QString exportTo(wgtShowSet &page, const QString &name);
    QJsonArray dump(const QString &file);
    QString make(const QJsonObject &layout);
    // Describes one sheet for the Python script: ids go into column B and values into column C,
    // one pair a row. An invalid QVariant leaves its cell out altogether.
    QJsonObject sheet(const QString &name, const Cells &cells, int firstRow = 2);
    QStringList import(wgtShowSet &page, const QString &file, const QString &answer = QStringLiteral("btnOk"));
    template<typename T>
    T *w(wgtShowSet &page, const char *name) { return page.findChild<T *>(QString::fromLatin1(name)); }

    // The fakes stand before m_app, which keeps their addresses, so they are constructed earlier
    // and destroyed later.
    FakeCommunicate m_device;
    FakeLanguage m_language;
    FakeGroups m_groups;
    TestContext m_app{&m_device, &m_language};
    // Holds every workbook of the run; QTemporaryDir removes the folder with its contents when the
    // test object goes.
    QTemporaryDir m_dir;
    QString m_chosen;
};

void TstShowSet::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_app.context.protocol = &m_groups;
    // The page's boxes are looked for under this window, so it has to be on screen before a test
    // presses a button.
    m_app.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_app.window));
    // Six parameters can be exported at level 3: 30001 to 30003 and 30030 to 30032. Of these,
    // 30003 and 30032 are exported but skipped on import, while 30010 and 30020 are left out both
    // ways, the first for its group's f4 and the second for its group's level.
    const QList<GroupStruct> groups{
        group(3, 0, {para(30001, 3, 0, 100, {}, 1), para(30002, 4, 0, 0, {11, 12}), para(30003, 2)}),
        group(0, 0, {para(30010, 3, 0, 10)}),
        group(1, 5, {para(30020, 3, 0, 10)}),
        group(3, 3, {para(30030, 8), para(30031, 6, 0, 0, {21, 22}), para(30032, 5)})};
    // The key is device type 2 with the page set as its second part, so these groups belong to
    // wgtShowSet page(2).
    m_groups.map[DevProtoKey{2, 2}][QStringLiteral("set")] = groups;
    // Page set 3: number parameters of the three steps, for the keypad and the import alike.
    m_groups.map[DevProtoKey{2, 3}][QStringLiteral("set")] = {group(3, 0, {para(30040, 3, 0, 60),
                                                                           para(30041, 3, -5, 5, {}, 1),
                                                                           para(30042, 3, 1.6f, 2.4f, {}, 2)})};
    // The lambda reads m_chosen when the dialog would open, not now, so each test can name its own
    // file.
    ExportFileDialog::setAnswerForTests([this](const QString &) { return m_chosen; });
}

void TstShowSet::init()
{
    // A fresh object drops the recorded reads and writes as well as the answers, offsets and
    // missing rows a test has set. The address stays the same, so m_app still points to it.
    m_device = FakeCommunicate();
    m_device.byId = true;
    m_device.answerWrites = true;
    m_device.writeSts = QStringLiteral("1");
    for (auto it = kDeviceValues.cbegin(); it != kDeviceValues.cend(); ++it)
        m_device.values.insert(it.key(), it.value());
    m_app.context.user.auth = 3;
    m_chosen.clear();
    // noWrite() shortens this to 100 ms in some rows. Without the reset, later boxes could close
    // before they are answered.
    WgtMsgBox_H::setSelfCloseInterval(5000);
}

QStringList TstShowSet::press(QPushButton *button, const QString &answer)
{
    // Has to exist before click(), because the boxes open and are answered inside that call.
    BoxAnswer answers(&m_app.window, answer);
    button->click();
    return answers.texts;
}

void TstShowSet::readsPerSet_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<QStringList>("reads");

    // Set 0 reads the module mask, the serial number and the texts; set 1 has no module mask. Sets
    // 2 to 4 read only the thirteen text registers, which start at 20050 there and at 20062 in
    // sets 0 and 1.
    QTest::newRow("set 0") << 0 << QStringList{"10017", "20075,20076,20077", "20062-20074"};
    QTest::newRow("set 1") << 1 << QStringList{"20075,20076,20077", "20062-20074"};
    QTest::newRow("set 2") << 2 << QStringList{"20050-20062"};
    QTest::newRow("set 3") << 3 << QStringList{"20050-20062"};
    QTest::newRow("set 4") << 4 << QStringList{"20050-20062"};
}

void TstShowSet::readsPerSet()
{
    QFETCH(int, set);
    QFETCH(QStringList, reads);
    wgtShowSet page(set);
    page.show();
    QCOMPARE(m_device.reads.size(), 0);   // nothing until the next tick
    page.getVal();
    QStringList sent;
    // The order of the requests is checked too, since they are collected as they were sent and
    // compared as one list.
    for (const RequestRecord &r : qAsConst(m_device.reads)) {
        QCOMPARE(r.type, 1);
        QCOMPARE(r.devType, 2);
        sent.append(r.vIdList);
    }
    QCOMPARE(sent, reads);
}

void TstShowSet::repliesTaken()
{
    wgtShowSet page(2);
    // "TL3000" and "Orvane Power", two characters a register.
    const QList<int> model{21580, 13104, 12336, 0, 0};
    // The high byte holds the first character: 20338 is 79 * 256 + 114, which is "Or". Registers
    // of 0 fill up the rest and must not appear in the label.
    const QList<int> company{20338, 30305, 28261, 8272, 28535, 25970, 0, 0};
    for (int i = 0; i < 13; ++i)
        m_device.values[20050 + i] = QString::number(i < 5 ? model.at(i) : company.at(i - 5));

    // The two bad replies come first, while the label is still empty. After a good reply, an
    // ignored one and one wrongly taken would leave the same text.
    m_device.readFrameOffset = 1;   // an older read's reply
    page.getVal();
    QCOMPARE(w<QLabel>(page, "label_2")->text(), QString());
    m_device.readFrameOffset = 0;
    // One row short means the thirteen registers cannot be matched, and the page must take none of
    // them rather than part of a text.
    m_device.dropRows = 1;    // 12 rows
    page.getVal();
    QCOMPARE(w<QLabel>(page, "label_2")->text(), QString());
    m_device.dropRows = 0;
    page.getVal();
    QCOMPARE(w<QLabel>(page, "label_2")->text(), QStringLiteral("TL3000"));
    QCOMPARE(w<QLabel>(page, "lblCurCompanyVal")->text(), QStringLiteral("Orvane Power"));
    // Plain text makes the labels show device texts character by character, even if they look like
    // markup.
    for (const char *name : {"label_2", "lblCurCompanyVal", "lblCurSNVal"})
        QCOMPARE(w<QLabel>(page, name)->textFormat(), Qt::PlainText);
}

void TstShowSet::serialShown()
{
    wgtShowSet page(1);
    // Each register holds four hexadecimal digits: 291 is 0x0123, 17767 is 0x4567 and 35243 is
    // 0x89AB.
    m_device.values[20075] = "291";
    m_device.values[20076] = "17767";
    m_device.values[20077] = "35243";
    page.getVal();
    QCOMPARE(w<QLabel>(page, "lblCurSNVal")->text(), QStringLiteral("0123456789AB"));
    // A reply of zeros must not overwrite the serial number already on display.
    m_device.values[20075] = m_device.values[20076] = m_device.values[20077] = "0";
    page.getVal();
    QCOMPARE(w<QLabel>(page, "lblCurSNVal")->text(), QStringLiteral("0123456789AB"));
}

void TstShowSet::moduleListRefilled()
{
    wgtShowSet page(0);
    auto *modules = w<QComboBox>(page, "comboBoxModeId");
    const auto items = [modules] {
        QStringList texts;
        for (int i = 0; i < modules->count(); ++i)
            texts.append(modules->itemText(i));
        return texts;
    };
    // Bit n of the mask stands for module n + 1: 5 is binary 101, so modules 1 and 3 are listed.
    m_device.values[10017] = "5";
    page.getVal();
    QCOMPARE(items(), (QStringList{"1", "3"}));
    modules->setCurrentIndex(1);
    // 6 is binary 110, so module 1 goes and module 2 comes. The chosen module 3 is in both masks
    // and has to stay chosen through the refill.
    m_device.values[10017] = "6";
    page.getVal();
    QCOMPARE(items(), (QStringList{"2", "3"}));
    QCOMPARE(modules->currentText(), QStringLiteral("3"));
}

void TstShowSet::rightsFollowLogin()
{
    m_app.context.user.auth = -1;
    wgtShowSet page(0);
    wgtShowSet other(2);
    // Neither page is shown in this test, so isVisible() would be false throughout; isHidden()
    // gives the widget's own state.
    QVERIFY(w<QWidget>(page, "widget_4")->isHidden());
    m_app.context.user.auth = 3;
    sendCustomEvent(&page, eEventLogin);
    QVERIFY(!w<QWidget>(page, "widget_4")->isHidden());
    m_app.context.user.auth = 2;
    sendCustomEvent(&page, eEventLogin);
    QVERIFY(w<QWidget>(page, "widget_4")->isHidden());
    QVERIFY(!w<QWidget>(page, "widget_6")->isHidden());
    // The other page was built logged out and gets no event, so these two results follow from page
    // set 2 and not from a login.
    QVERIFY(w<QWidget>(other, "widget_6")->isHidden());
    QVERIFY(!w<QWidget>(other, "widget_5")->isHidden());
}

void TstShowSet::writes_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ids");
    QTest::addColumn<QString>("value");

    // "AB" packs to 65 * 256 + 66 = 16706. The odd "C" goes into a high byte, 67 * 256 = 17152.
    // Zeros fill the remaining registers, so no part of a longer old text survives.
    QTest::newRow("model, set 2") << 2 << "lineEdit" << "pushButton" << "ABC" << "20050-20054" << "16706,17152,0,0,0";
    QTest::newRow("model, set 0") << 0 << "lineEdit" << "pushButton" << "ABC" << "20062-20066" << "16706,17152,0,0,0";
    // The company takes eight registers after the five of the model: from 20055 in sets 2 and 3,
    // and from 20067 in sets 0 and 1.
    QTest::newRow("company, set 3") << 3 << "lineEditCompany" << "btnSet" << "Orvane" << "20055-20062"
                                    << "20338,30305,28261,0,0,0,0,0";
    QTest::newRow("company, set 1") << 1 << "lineEditCompany" << "btnSet" << "Orvane" << "20067-20074"
                                    << "20338,30305,28261,0,0,0,0,0";
    // Small letters are accepted: "89ab" gives 35243, the same as "89AB".
    QTest::newRow("serial number") << 2 << "lineEditSN" << "btnSnSet" << "0123456789ab" << "20075,20076,20077"
                                   << "291,17767,35243";
}

void TstShowSet::writes()
{
    QFETCH(int, set);
    QFETCH(QString, edit);
    QFETCH(QString, button);
    QFETCH(QString, text);
    QFETCH(QString, ids);
    QFETCH(QString, value);
    wgtShowSet page(set);
    page.setWriteLevel(3);
    auto *line = page.findChild<QLineEdit *>(edit);
    line->setText(text);
    QCOMPARE(press(page.findChild<QPushButton *>(button)), (QStringList{"en:strConfirm", "en:strChgSuc"}));
    QCOMPARE(m_device.writes.size(), 1);
    QCOMPARE(m_device.writes.first().vIdList, ids);
    QCOMPARE(m_device.writes.first().value, value);
    QCOMPARE(m_device.writes.first().devType, 2);
    // The field is emptied only once the write has succeeded; refusedWriteReported() checks that
    // it keeps its text otherwise.
    QCOMPARE(line->text(), QString());
}

void TstShowSet::noWrite_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("logoutInBox");
    QTest::addColumn<int>("level");

    // Each of the five buttons goes through the same four reasons for not writing, so a new write
    // button belongs in this list.
    for (const char *button : {"pushButton", "btnSet", "btnSnSet", "btnSetTime", "btnSetCmd"}) {
        QTest::addRow("%s cancelled", button) << button << "btnCancel" << false << 3;
        QTest::addRow("%s box closed itself", button) << button << "" << false << 3;
        QTest::addRow("%s logout during the box", button) << button << "btnOk" << true << 3;
        QTest::addRow("%s level below the group's", button) << button << "btnOk" << false << 2;
    }
}

void TstShowSet::noWrite()
{
    QFETCH(QString, button);
    QFETCH(QString, answer);
    QFETCH(bool, logoutInBox);
    QFETCH(int, level);
    if (answer.isEmpty())
        WgtMsgBox_H::setSelfCloseInterval(100);
    // Lists module 1, so the command button does not stop merely because there is no module to
    // address.
    m_device.values[10017] = "1";
    wgtShowSet page(0);
    page.setWriteLevel(3);
    page.getVal();
    m_app.context.user.auth = level;
    // All the fields get valid input whichever button is pressed, so that bad input cannot be the
    // reason nothing is written.
    w<QLineEdit>(page, "lineEdit")->setText("ABC");
    w<QLineEdit>(page, "lineEditCompany")->setText("ABC");
    w<QLineEdit>(page, "lineEditSN")->setText("0123456789AB");
    BoxAnswer answers(&m_app.window, answer);
    // The logout happens after the box has opened and before OK is given, so a rights check made
    // only at the press would let the write through.
    if (logoutInBox)
        answers.beforeAnswer = [this] { m_app.context.user.auth = -1; };
    page.findChild<QPushButton *>(button)->click();
    // In these rows the box closes by its own timer. Waiting for its text also proves that a box
    // was opened at all.
    if (answer.isEmpty())
        QTRY_COMPARE(answers.texts.size(), 1);
    QCOMPARE(m_device.writes.size(), 0);
}

void TstShowSet::refusedWriteReported()
{
    // The data core itself turns the write down here. The typed text must remain so the user can
    // try again.
    m_device.writeSts = "0";
    wgtShowSet page(2);
    page.setWriteLevel(3);
    w<QLineEdit>(page, "lineEditCompany")->setText("X");
    QCOMPARE(press(w<QPushButton>(page, "btnSet")), (QStringList{"en:strConfirm", "en:strWriteRefused"}));
    QCOMPARE(w<QLineEdit>(page, "lineEditCompany")->text(), QStringLiteral("X"));
    // Now no answer to the write comes at all, and the user gets the same message as for a
    // refusal.
    m_device.answerWrites = false;
    QCOMPARE(press(w<QPushButton>(page, "btnSetTime")), (QStringList{"en:strConfirm", "en:strWriteRefused"}));
    QCOMPARE(m_device.writes.last().vIdList, QStringLiteral("20024-20029"));
    // The clock value differs from run to run, so only the count is compared: six registers need
    // six values.
    QCOMPARE(m_device.writes.last().value.split(',').size(), 6);
}

void TstShowSet::oneRegisterRefusedByTheDevice_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("refusedId");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("success");

    // For "ABC" the register 20054 holds only filling, and its refusal still counts as a failed
    // write.
    QTest::newRow("model, last register refused") << "pushButton" << "lineEdit" << "ABC" << 20054 << "refused"
                                                  << "en:strChgSuc";
    QTest::newRow("company, one register unanswered") << "btnSet" << "lineEditCompany" << "Acme" << 20058
                                                      << "unanswered" << "en:strChgSuc";
    QTest::newRow("serial number, middle register refused") << "btnSnSet" << "lineEditSN" << "0123456789AB"
                                                            << 20076 << "refused" << "en:strChgSuc";
    // The clock reports success with a text of its own, which is why the success text is a column.
    // It has no input field, so field and typed are empty.
    QTest::newRow("clock, year refused") << "btnSetTime" << "" << "" << 20029 << "refused" << "en:strMpltSuc";
}

// Texts and the clock go to the device one register at a time: one register it did not take
// is a failed write, and the typed text stays for another try.
void TstShowSet::oneRegisterRefusedByTheDevice()
{
    QFETCH(QString, button);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(int, refusedId);
    QFETCH(QString, answer);
    QFETCH(QString, success);
    wgtShowSet page(2);
    page.setWriteLevel(3);
    auto *set = w<QPushButton>(page, button.toLatin1());
    // The first pass has the device accept everything and proves that the same input works. The
    // second differs in one register's answer alone, so the failure can only come from that
    // register. The text is typed again because success emptied the field.
    for (const bool refused : {false, true}) {
        if (refused)
            m_device.answers.insert(refusedId, answer);
        if (!field.isEmpty())
            w<QLineEdit>(page, field.toLatin1())->setText(typed);
        QCOMPARE(press(set), (QStringList{"en:strConfirm", refused ? QStringLiteral("en:strWriteRefused") : success}));
    }
    if (!field.isEmpty())
        QCOMPARE(w<QLineEdit>(page, field.toLatin1())->text(), typed);
}

void TstShowSet::serialRefused()
{
    wgtShowSet page(2);
    // In turn: nothing, too few digits, a space inside twelve characters, and a letter that is not
    // hexadecimal. The single text expected shows that the input is refused before any
    // confirmation is asked.
    for (const char *typed : {"", "1234", "12345 6789AB", "0123456789AZ"}) {
        w<QLineEdit>(page, "lineEditSN")->setText(QString::fromLatin1(typed));
        const QStringList texts = press(w<QPushButton>(page, "btnSnSet"));
        QCOMPARE(texts.join("|"), QStringLiteral("en:strSnInvalid"));
    }
    QCOMPARE(m_device.writes.size(), 0);
}

void TstShowSet::moduleCommand()
{
    wgtShowSet page(0);
    auto *actions = w<QComboBox>(page, "comboBoxAction");
    QCOMPARE(actions->count(), 9);
    QCOMPARE(actions->itemText(1), QString::fromUtf8("开整流"));
    // No mask has been read yet, so the module list is empty. This is found only after the
    // confirmation, so two boxes appear and nothing is written.
    QCOMPARE(press(w<QPushButton>(page, "btnSetCmd")), (QStringList{"en:strConfirmOp", "en:strNoModule"}));
    QCOMPARE(m_device.writes.size(), 0);

    m_device.values[10017] = QString::number(1u << 9);   // module 10
    page.getVal();
    actions->setCurrentIndex(1);
    QCOMPARE(press(w<QPushButton>(page, "btnSetCmd")), (QStringList{"en:strConfirmOp", "en:strSetSuc"}));
    QCOMPARE(m_device.writes.size(), 1);
    QCOMPARE(m_device.writes.first().vIdList, QStringLiteral("20013"));
    // The module number is in the high byte and the action in the low byte: 10 * 256 + 1 = 2561.
    QCOMPARE(m_device.writes.first().value, QStringLiteral("2561"));

    // The module left the mask while the box was open.
    BoxAnswer answers(&m_app.window, QStringLiteral("btnOk"));
    // The new mask of 1 leaves module 1 only. The command was confirmed for module 10, so it must
    // neither be sent there nor turned to module 1, and the count stays at one.
    answers.beforeAnswer = [&] {
        m_device.values[10017] = "1";
        page.getVal();
    };
    w<QPushButton>(page, "btnSetCmd")->click();
    QCOMPARE(m_device.writes.size(), 1);
}

// --- configuration workbook

QString TstShowSet::exportTo(wgtShowSet &page, const QString &name)
{
    m_chosen = name;
    const QStringList texts = press(w<QPushButton>(page, "pushButton_2"));
    return texts.join('|');
}

// Reads a workbook back through the Python script and returns its sheets with each cell's value,
// type and format. A failed run logs the script's error output and gives an empty array, which the
// caller's size check then reports.
QJsonArray TstShowSet::dump(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral(UPS_PYTHON),
            {QStringLiteral(UPS_SOURCE_DIR "/tests/sysSettings/cfg_workbook.py"), QStringLiteral("dump"), file});
    // The limit of 60 s leaves room for a slow start of Python and keeps a hung script from
    // blocking the run.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning() << p.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object().value("sheets").toArray();
}

// Has the Python script build a workbook from the layout, passed as compact JSON in one argument,
// and returns its path. A failed run is only logged; the path comes back all the same.
QString TstShowSet::make(const QJsonObject &layout)
{
    // Static, so each call gets a new name and no test meets a workbook made for another.
    static int count = 0;
    const QString file = m_dir.filePath(QStringLiteral("made%1.xlsx").arg(++count));
    QProcess p;
    p.start(QStringLiteral(UPS_PYTHON), {QStringLiteral(UPS_SOURCE_DIR "/tests/sysSettings/cfg_workbook.py"),
                                         QStringLiteral("make"), file,
                                         QString::fromUtf8(QJsonDocument(layout).toJson(QJsonDocument::Compact))});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        qWarning() << p.readAllStandardError();
    return file;
}

QJsonObject TstShowSet::sheet(const QString &name, const Cells &cells, int firstRow)
{
    QJsonObject refs{{"A1", "Name"}, {"B1", "vId"}, {"C1", "Value"}};
    // A first row other than 2 drops the header as well, so the used range of the sheet begins
    // further down than row 1.
    if (firstRow > 2)
        refs = {};
    int row = firstRow;
    for (const auto &cell : cells) {
        if (cell.first.isValid())
            refs.insert(QStringLiteral("B%1").arg(row), QJsonValue::fromVariant(cell.first));
        if (cell.second.isValid())
            refs.insert(QStringLiteral("C%1").arg(row), QJsonValue::fromVariant(cell.second));
        // The row advances even when both cells are left out, so an invalid pair makes a blank row
        // in the middle of the sheet.
        ++row;
    }
    return {{"name", name}, {"cells", refs}};
}

QStringList TstShowSet::import(wgtShowSet &page, const QString &file, const QString &answer)
{
    m_chosen = file;
    return press(w<QPushButton>(page, "pushButton_3"), answer);
}

void TstShowSet::exportWorkbook()
{
    wgtShowSet page(2);
    // The name is given without a suffix, and the file is looked for below as cfg.xlsx.
    QCOMPARE(exportTo(page, m_dir.filePath("cfg")), QStringLiteral("en:strOutputCfgSuccess"));
    QCOMPARE(m_device.reads.size(), 1);
    // One request covers all six parameters. 30010 and 30020 are absent already here, not just in
    // the file.
    QCOMPARE(m_device.reads.first().vIdList, QStringLiteral("30001-30003,30030-30032"));

    const QJsonArray sheets = dump(m_dir.filePath("cfg.xlsx"));
    QCOMPARE(sheets.size(), 1);
    QCOMPARE(sheets.at(0)["name"].toString(), QStringLiteral("set"));
    const QJsonObject cells = sheets.at(0)["cells"].toObject();
    QCOMPARE(cells["A1"]["value"].toString(), QStringLiteral("en:2411"));
    QCOMPARE(cells["B1"]["value"].toString(), QStringLiteral("vId"));
    QCOMPARE(cells["C1"]["value"].toString(), QStringLiteral("en:2114"));
    const QList<int> ids{30001, 30002, 30003, 30030, 30031, 30032};
    // Three header cells and three cells for each of the six parameters make 21, so an additional
    // row or a stray cell fails here.
    QCOMPARE(cells.size(), 3 + 3 * ids.size());
    for (int i = 0; i < ids.size(); ++i) {
        const QString row = QString::number(i + 2);
        QCOMPARE(cells["A" + row]["value"].toString(), QStringLiteral("en:%1").arg(ids.at(i) - 30000));
        // Ids are stored as numbers and values as text. Text keeps a value exactly as the device
        // gave it, for example "12.5".
        QCOMPARE(cells["B" + row]["type"].toString(), QStringLiteral("n"));
        QCOMPARE(cells["B" + row]["value"].toInt(), ids.at(i));
        QCOMPARE(cells["C" + row]["type"].toString(), QStringLiteral("s"));
        QCOMPARE(cells["C" + row]["value"].toString(), kDeviceValues.value(ids.at(i)));
        for (const char *column : {"A", "B", "C"}) {
            const QJsonObject cell = cells[column + row].toObject();
            QCOMPARE(cell["size"].toDouble(), 12.0);
            QCOMPARE(cell["h"].toString(), QStringLiteral("left"));
            QCOMPARE(cell["v"].toString(), QStringLiteral("center"));
        }
    }
}

void TstShowSet::exportFailures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("rowsMissing");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("texts");

    // Each row breaks one step: saving, the reply, its length, the choice of a file, and the
    // rights. The first three must report a failure, while the last two end without any box.
    QTest::newRow("save fails") << "no/such/folder/cfg.xlsx" << true << 0 << 3 << "en:strExportFail";
    QTest::newRow("no reply") << "cfg_noreply.xlsx" << false << 0 << 3 << "en:strExportFail";
    QTest::newRow("reply too short") << "cfg_short.xlsx" << true << 1 << 3 << "en:strExportFail";
    QTest::newRow("dialog cancelled") << "" << true << 0 << 3 << "";
    QTest::newRow("level 2 at the press") << "cfg_level.xlsx" << true << 0 << 2 << "";
}

void TstShowSet::exportFailures()
{
    QFETCH(QString, name);
    QFETCH(bool, answer);
    QFETCH(int, rowsMissing);
    QFETCH(int, level);
    QFETCH(QString, texts);
    wgtShowSet page(2);
    // Lowered after the page was built at level 3, so it is the check made at the press that has
    // to stop the export.
    m_app.context.user.auth = level;
    m_device.answerReads = answer;
    m_device.dropRows = rowsMissing;
    QCOMPARE(exportTo(page, name.isEmpty() ? name : m_dir.filePath(name)), texts);
    if (!name.isEmpty())
        QVERIFY(!QFile::exists(m_dir.filePath(name)));
}

void TstShowSet::roundTrip()
{
    wgtShowSet page(2);
    page.setWriteLevel(3);
    QCOMPARE(exportTo(page, m_dir.filePath("trip.xlsx")), QStringLiteral("en:strOutputCfgSuccess"));
    // Of the six exported rows four are written; 30003 and 30032 are skipped without making the
    // import fail. Summary and result are two separate boxes, and the second counts the rows
    // accepted.
    QCOMPARE(import(page, m_dir.filePath("trip.xlsx")),
             (QStringList{"en:strInputCfgWrite: 4\nen:strInputCfgSkipped: 2\nen:strConfirm",
                          "en:strInputCfgSuccess\nen:strCfgAccepted: 4 / 4"}));
    QCOMPARE(m_device.writes.size(), 1);
    // The four values go out in one request, with ids and values in the same order, that of the
    // rows.
    QCOMPARE(m_device.writes.first().vIdList, QStringLiteral("30001,30002,30030,30031"));
    QCOMPARE(m_device.writes.first().value, QStringLiteral("12.5,11,90,22"));

    // Cancel at the summary, or a logout during it, writes nothing.
    import(page, m_dir.filePath("trip.xlsx"), QStringLiteral("btnCancel"));
    // Set up without press() because the level has to change while the summary box is open.
    BoxAnswer answers(&m_app.window, QStringLiteral("btnOk"));
    answers.beforeAnswer = [this] { m_app.context.user.auth = -1; };
    m_chosen = m_dir.filePath("trip.xlsx");
    w<QPushButton>(page, "pushButton_3")->click();
    QCOMPARE(m_device.writes.size(), 1);
}

void TstShowSet::openpyxlWorkbook()
{
    wgtShowSet page(2);
    page.setWriteLevel(3);
    // Mixes numbers with text and has a blank row in the middle. 1439 is the last minute of a day
    // and still allowed.
    const Cells cells{{30001, 0.1}, {30002, 12}, {30030, "1439"}, {QVariant(), QVariant()}, {30031, 21.0}};
    const QString file = make({{"sheets", QJsonArray{sheet("set", cells)}}, {"inline", true}});
    QCOMPARE(import(page, file).size(), 2);
    QCOMPARE(m_device.writes.size(), 1);
    QCOMPARE(m_device.writes.first().vIdList, QStringLiteral("30001,30002,30030,30031"));
    // A number cell must come out in its short form, so 0.1 is written without stray digits and
    // 21.0 as 21. The blank row leaves neither an id nor an empty value behind.
    QCOMPARE(m_device.writes.first().value, QStringLiteral("0.1,12,1439,21"));
}

void TstShowSet::hostileWorkbooks_data()
{
    QTest::addColumn<QJsonObject>("layout");
    QTest::addColumn<QString>("bytes");     // a file that is not what openpyxl wrote
    QTest::addColumn<QString>("why");       // the message's last line

    const auto one = [this](const Cells &cells, int firstRow = 2) {
        return QJsonObject{{"sheets", QJsonArray{sheet("set", cells, firstRow)}}};
    };
    const auto row = [](int n, const QString &what) { return QStringLiteral("en:strCfgRow %1: en:%2").arg(n).arg(what); };
    // These two sound rows fill rows 2 and 3, so whatever is added to them lands in row 4, the row
    // the messages name.
    const Cells good{{30001, "5"}, {30002, "11"}};
    QTest::newRow("unknown id") << one(good + Cells{{39999, "1"}}) << "" << row(4, "strUnknownPara");
    // A parameter the user may not see gets the same answer as one that does not exist.
    QTest::newRow("id of a hidden group") << one(good + Cells{{30020, "1"}}) << "" << row(4, "strUnknownPara");
    QTest::newRow("id of a group without parameters") << one(good + Cells{{30010, "1"}}) << "" << row(4, "strUnknownPara");
    // The second mention is the one reported, even though its value of 6 would be valid by itself.
    QTest::newRow("id given twice") << one(good + Cells{{30001, "6"}}) << "" << row(4, "strRepeatedPara");
    QTest::newRow("id not whole") << one(good + Cells{{30030.5, "6"}}) << "" << row(4, "strUnknownPara");
    // The limits are printed with the parameter's own decimals, one for 30001, hence 0.0-100.0.
    QTest::newRow("value above its limit") << one(Cells{{30001, "100.5"}, {30002, "11"}}) << ""
                                           << row(2, "strOutOfRange 0.0-100.0");
    QTest::newRow("value finer than its step") << one(Cells{{30001, "12.25"}, {30002, "11"}}) << ""
                                               << row(2, "strTooFine 0.1");
    QTest::newRow("value not finite") << one(Cells{{30001, "nan"}, {30002, "11"}}) << "" << row(2, "strNotNumber");
    QTest::newRow("minutes past a day") << one(good + Cells{{30030, 1440}}) << "" << row(4, "strOutOfRange 00:00-23:59");
    QTest::newRow("minutes not whole") << one(good + Cells{{30030, 90.5}}) << "" << row(4, "strNotNumber");
    QTest::newRow("item not in the list") << one(Cells{{30001, "5"}, {30002, "13"}}) << "" << row(3, "strNotChoice");
    // 2^32 + 11 and 2^32 + 21: their low 32 bits name a choice, the number does not.
    QTest::newRow("item past 32 bits, text") << one(Cells{{30001, "5"}, {30002, "4294967307"}}) << ""
                                             << row(3, "strNotChoice");
    QTest::newRow("switch item past 32 bits, number") << one(good + Cells{{30031, 4294967317.0}}) << ""
                                                      << row(4, "strNotChoice");
    // Commas separate the values in a write request, so "1,5" would become two values and shift
    // those that follow.
    QTest::newRow("comma inside a value") << one(Cells{{30001, "1,5"}, {30002, "11"}}) << "" << row(2, "strNotNumber");
    QTest::newRow("missing value cell") << one(Cells{{30001, QVariant()}, {30002, "11"}}) << "" << row(2, "strNoValue");
    QTest::newRow("missing id cell") << one(Cells{{30001, "5"}, {QVariant(), "11"}}) << "" << row(3, "strUnknownPara");
    // The three pairs fill rows 3 to 5. The message must name row 5 of the sheet, not the third
    // row of the used range.
    QTest::newRow("range from row 3, bad last row") << one(Cells{{30001, "5"}, {30002, "11"}, {39999, "1"}}, 3)
                                                    << "" << row(5, "strUnknownPara");
    // The chart sheet has the right name but no cells. The page must not fall back to the other
    // sheet, although its rows are valid.
    QTest::newRow("chart sheet named set")
        << QJsonObject{{"sheets", QJsonArray{QJsonObject{{"name", "set"}, {"chart", true}}, sheet("other", good)}}}
        << "" << "en:strCfgNoSheet";
    QTest::newRow("Set only") << QJsonObject{{"sheets", QJsonArray{sheet("Set", good)}}} << "" << "en:strCfgNoSheet";
    QTest::newRow("only the header") << one(Cells{}) << "" << "en:strInputCfgRows: 0";
    QTest::newRow("truncated file") << one(good) << "truncate" << "en:strCfgUnreadable";
    QTest::newRow("not a zip") << QJsonObject() << "not a workbook" << "en:strCfgUnreadable";
    QTest::newRow("no such file") << QJsonObject() << "" << "en:strCfgUnreadable";
}

void TstShowSet::hostileWorkbooks()
{
    QFETCH(QJsonObject, layout);
    QFETCH(QString, bytes);
    QFETCH(QString, why);
    wgtShowSet page(2);
    page.setWriteLevel(3);
    // Without a layout the script is not run: the file is either never created or, further down,
    // written with the given bytes.
    QString file = layout.isEmpty() ? m_dir.filePath(bytes.isEmpty() ? "missing.xlsx" : "text.xlsx") : make(layout);
    if (bytes == QLatin1String("truncate")) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // A zip archive keeps its directory at the end, so half a file begins correctly but can no
        // longer be opened as an archive.
        QVERIFY(f.resize(f.size() / 2));
    } else if (!bytes.isEmpty()) {
        // The QFile goes out of scope at the end of this block, which flushes and closes the file
        // before the page reads it.
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes.toUtf8());
    }
    const QStringList texts = import(page, file);
    QCOMPARE(m_device.writes.size(), 0);
    // The single box shows that the refusal comes before the summary. One bad row stops the sound
    // rows as well, so an import never begins with part of the sheet.
    QCOMPARE(texts.size(), 1);
    QCOMPARE(texts.first(), QStringLiteral("en:strInputCfgFail\n") + why);
}

void TstShowSet::importAnswers_data()
{
    QTest::addColumn<QString>("coreSts");        // the data core's row verdict
    QTest::addColumn<QString>("answer30001");    // the device's answer for the row 2 parameter
    QTest::addColumn<QString>("answer30002");    // and for row 3
    QTest::addColumn<QString>("message");

    QTest::newRow("all accepted") << "1" << "accepted" << "accepted"
                                  << "en:strInputCfgSuccess\nen:strCfgAccepted: 2 / 2";
    // When the data core refuses the write, both rows count as refused, whatever the device would
    // have said.
    QTest::newRow("the data core refuses") << "0" << "accepted" << "accepted"
                                           << "en:strInputCfgFail\nen:strCfgAccepted: 0 / 2\nen:strInputCfgRefused: 2, 3";
    QTest::newRow("the device refuses one") << "1" << "accepted" << "refused"
                                            << "en:strInputCfgFail\nen:strCfgAccepted: 1 / 2\nen:strInputCfgRefused: 3";
    QTest::newRow("one given up") << "1" << "unanswered" << "accepted"
                                  << "en:strInputCfgFail\nen:strCfgAccepted: 1 / 2\nen:strCfgUnanswered: 2";
    // The message gives the rows of the sheet, 2 for 30001 and 3 for 30002, and lists refused rows
    // apart from unanswered ones.
    QTest::newRow("refused and given up") << "1" << "unanswered" << "refused"
                                          << "en:strInputCfgFail\nen:strCfgAccepted: 0 / 2\nen:strInputCfgRefused: 3"
                                             "\nen:strCfgUnanswered: 2";
}

void TstShowSet::importAnswers()
{
    QFETCH(QString, coreSts);
    QFETCH(QString, answer30001);
    QFETCH(QString, answer30002);
    QFETCH(QString, message);
    wgtShowSet page(2);
    page.setWriteLevel(3);
    m_device.writeSts = coreSts;
    m_device.answers = {{30001, answer30001}, {30002, answer30002}};
    const QString file = make({{"sheets", QJsonArray{sheet("set", Cells{{30001, "5"}, {30002, "11"}})}}});
    const QStringList texts = import(page, file);
    QCOMPARE(m_device.writes.size(), 1);
    // The last text is the result; the summary comes before it.
    QCOMPARE(texts.last(), message);
    // The device's word was asked for only where the data core had taken the write.
    QCOMPARE(m_device.answerAsks > 0, coreSts == QLatin1String("1"));
}

void TstShowSet::importProgress()
{
    wgtShowSet page(2);
    page.setWriteLevel(3);
    // Applies to each parameter without an entry of its own in answers, so both rows start out
    // pending.
    m_device.deviceAnswer = QStringLiteral("waiting");
    const QString file = make({{"sheets", QJsonArray{sheet("set", Cells{{30001, "5"}, {30002, "11"}})}}});
    QStringList progress;
    bool reportedEarly = false;
    // The device answers one row, then the other, while the busy box is up.
    const auto busyBox = [this]() -> wgtWait * {
        const auto boxes = m_app.window.findChildren<wgtWait *>();
        for (wgtWait *box : boxes) {
            if (box->isVisible())
                return box;
        }
        return nullptr;
    };
    // The import keeps running events until it is done, so this timer can play the device
    // meanwhile. It is declared after the variables its lambda refers to and is destroyed before
    // them.
    QTimer step;
    connect(&step, &QTimer::timeout, [&] {
        wgtWait *box = busyBox();
        if (!box)
            return;
        // Many ticks see the same text, so only a change is kept. Recording comes before the first
        // answer is given, so "0 / 2" is seen before the count can move.
        if (progress.isEmpty() || progress.last() != box->text())
            progress.append(box->text());
        const auto boxes = m_app.window.findChildren<WgtMsgBox_H *>();
        // Looks for a message box that is visible together with the busy box once the count has
        // moved, which would mean that the result was reported before the second row was answered.
        for (WgtMsgBox_H *shown : boxes)
            reportedEarly = reportedEarly || (shown->isVisible() && progress.size() > 1);
        // The first answer is given on the first tick with the busy box up. The second waits until
        // more than ten questions have been asked, so the box stays at "1 / 2" for a while.
        if (m_device.answers.isEmpty())
            m_device.answers.insert(30001, QStringLiteral("accepted"));
        else if (m_device.answerAsks > 10)
            m_device.answers.insert(30002, QStringLiteral("accepted"));
    });
    step.start(30);
    const QStringList texts = import(page, file);
    QCOMPARE(texts.last(), QStringLiteral("en:strInputCfgSuccess\nen:strCfgAccepted: 2 / 2"));
    QCOMPARE(progress, (QStringList{"en:strCfgWriting\n0 / 2", "en:strCfgWriting\n1 / 2"}));
    QVERIFY(!reportedEarly);
    QVERIFY(!busyBox());
}

void TstShowSet::importRights_data()
{
    QTest::addColumn<int>("writeLevel");
    QTest::addColumn<int>("atPress");
    QTest::addColumn<int>("atOk");
    QTest::addColumn<int>("writes");
    QTest::newRow("rights kept") << 4 << 4 << 4 << 1;
    QTest::newRow("logout while the box is open") << 3 << 3 << -1 << 0;
    // Level 3 is still enough for the group of 30001, so it is the page's write level of 4 that
    // has to stop this import.
    QTest::newRow("rights lowered while the box is open") << 4 << 4 << 3 << 0;
    QTest::newRow("below the group's level at the press") << 4 << 3 << 3 << 0;
}

void TstShowSet::importRights()
{
    QFETCH(int, writeLevel);
    QFETCH(int, atPress);
    QFETCH(int, atOk);
    QFETCH(int, writes);
    wgtShowSet page(2);
    page.setWriteLevel(writeLevel);
    m_app.context.user.auth = atPress;
    m_chosen = make({{"sheets", QJsonArray{sheet("set", Cells{{30001, "5"}})}}});
    // The level changes while the summary is open, which press() does not offer. Where the press
    // itself is refused, the count of writes is still compared.
    BoxAnswer answers(&m_app.window, QStringLiteral("btnOk"));
    answers.beforeAnswer = [&] { m_app.context.user.auth = atOk; };
    w<QPushButton>(page, "pushButton_3")->click();
    QCOMPARE(m_device.writes.size(), writes);
}

void TstShowSet::keypadAndImportAgree_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("written");
    // 30040: 0-60 whole; 30041: -5.0-5.0 in 0.1; 30042: 1.60-2.40 in 0.01.
    QTest::newRow("whole: upper limit") << 30040 << "60" << true;
    QTest::newRow("whole: above") << 30040 << "61" << false;
    // A value finer than the step is refused, not rounded to 2 or 3, because the user would
    // otherwise get a value nobody entered.
    QTest::newRow("whole: 2.5 not rounded") << 30040 << "2.5" << false;
    QTest::newRow("whole: 2.0") << 30040 << "2.0" << true;
    QTest::newRow("0.1: negative") << 30041 << "-4.2" << true;
    QTest::newRow("0.1: lower limit") << 30041 << "-5" << true;
    QTest::newRow("0.1: below") << 30041 << "-5.1" << false;
    QTest::newRow("0.1: -4.25 not rounded") << 30041 << "-4.25" << false;
    // Neither 1.81 nor 0.01 has an exact binary form, so the step check has to allow for that to
    // accept this value.
    QTest::newRow("0.01: 1.81") << 30042 << "1.81" << true;
    QTest::newRow("0.01: 1.805 not rounded") << 30042 << "1.805" << false;
    QTest::newRow("0.01: 2.40 at the limit") << 30042 << "2.40" << true;
    QTest::newRow("0.01: 2.401") << 30042 << "2.401" << false;
    // 2e0 is 2.00, which lies within the limits and on a step; the form in which a number is
    // written is no reason to refuse it.
    QTest::newRow("0.01: exponent form") << 30042 << "2e0" << true;
    QTest::newRow("nan") << 30042 << "nan" << false;
    QTest::newRow("inf") << 30040 << "inf" << false;
    QTest::newRow("empty") << 30040 << "" << false;
}

// One rule for a typed and an imported number: the keypad takes what the import writes.
void TstShowSet::keypadAndImportAgree()
{
    QFETCH(int, id);
    QFETCH(QString, text);
    QFETCH(bool, written);
    ParaStruct number;
    // Takes the rule from the same parameter the import will look up, so both sides work with the
    // same limits and decimals.
    for (const ParaStruct &p : m_groups.map[DevProtoKey{2, 3}][QStringLiteral("set")].first().paras) {
        if (p.varID == id)
            number = p;
    }
    LineEditExt field;
    field.setRule(NumberRule::of(number));
    QCOMPARE(field.accepts(text), written);

    wgtShowSet page(3);
    page.setWriteLevel(3);
    // Empty text becomes an invalid QVariant, for which sheet() writes no cell, so the import
    // meets a missing value.
    const QVariant cell = text.isEmpty() ? QVariant() : QVariant(text);
    import(page, make({{"sheets", QJsonArray{sheet("set", Cells{{id, cell}})}}}));
    QCOMPARE(m_device.writes.size(), written ? 1 : 0);
    // The text goes out as it was entered: "2.40" keeps its zero and "2e0" its exponent.
    if (written)
        QCOMPARE(m_device.writes.first().value, text);
}

void TstShowSet::workbookWithoutProtocol()
{
    wgtShowSet page(2);
    page.setWriteLevel(3);
    const QString file = make({{"sheets", QJsonArray{sheet("set", Cells{{30001, "5"}})}}});
    // Cleared after the page and the workbook exist, so both buttons meet the missing protocol at
    // the press. The export must fail before it reads anything, and the import gives one box
    // without a row or a reason.
    m_app.context.protocol = nullptr;
    QCOMPARE(exportTo(page, m_dir.filePath("noprotocol.xlsx")), QStringLiteral("en:strExportFail"));
    QCOMPARE(import(page, file), QStringList{"en:strInputCfgFail"});
    // init() does not restore this pointer, so it has to be put back here.
    m_app.context.protocol = &m_groups;
    QCOMPARE(m_device.reads.size(), 0);
    QCOMPARE(m_device.writes.size(), 0);
    QVERIFY(!QFile::exists(m_dir.filePath("noprotocol.xlsx")));
}

QTEST_MAIN(TstShowSet)
#include "tst_showset.moc"
