/*
 * Drives the number pad P_KeyBoard as an input field would and checks its look, editing rules,
 * position and the text it hands back. The helper press clicks the real buttons by object name,
 * and open connects a receiver before placing and showing the pad. The tests then compare the edit
 * line with the strings gathered in the receiver's list. A connection lasts for one showing:
 * Enter, Cancel and Escape are expected to end it, so open has to run again before a receiver
 * hears more.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "p_keyboard.h"

namespace {

// One character per key: digits, '-', '.', '<' backspace, '_' space, 'E' Enter, 'C' Cancel.
void press(P_KeyBoard &pad, const QString &keys)
{
    // The values are the object names of the pad's buttons, so renaming a button in the form means
    // changing this table too.
    static const QHash<QChar, QString> names = {
        {'-', "pushButton_Minus"}, {'.', "pushButton_Point"}, {'<', "pushButton_Clear"},
        {'_', "pushButton_space"}, {'E', "pushButton_Enter"}, {'C', "pushButton_Cancel"},
        {'0', "pushButton_Zero"}, {'1', "pushButton_One"}, {'2', "pushButton_Two"},
        {'3', "pushButton_Three"}, {'4', "pushButton_Four"}, {'5', "pushButton_Five"},
        {'6', "pushButton_Six"}, {'7', "pushButton_Seven"}, {'8', "pushButton_Eight"},
        {'9', "pushButton_Nine"}};
    for (const QChar key : keys) {
        auto *button = pad.findChild<QPushButton *>(names.value(key));
        QVERIFY2(button, qPrintable(QString("no key for %1").arg(key)));
        button->click();
    }
}

QLineEdit *line(P_KeyBoard &pad)
{
    return pad.findChild<QLineEdit *>("lineEdit");
}

// Opens the keypad the way every field does.
void open(P_KeyBoard &pad, QObject *receiver, QStringList *got)
{
    // The lambda keeps a raw pointer, so the list has to outlive the connection. With receiver as
    // context object, Qt also ends the connection when the receiver is destroyed.
    QObject::connect(&pad, &P_KeyBoard::sendInputBufferAreaText, receiver,
                     [got](const QString &text) { got->append(text); });
    pad.setShowPos(QPoint(100, 100), 154, 42);
    pad.setEchoMode(QLineEdit::Normal);
    pad.show();
}

} // namespace

// Qt Test runs the private slots in the order declared here and pairs each test with its _data
// slot by name.
class TstKeyBoard : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void keys_data();
    void keys();
    void cursorEditing();
    void hardwareKeys();
    void placement_data();
    void placement();
    void placeNear_data();
    void placeNear();
    void sharedKeypadServesOneOpenerAtATime();
};

void TstKeyBoard::form()
{
    P_KeyBoard pad;
    QCOMPARE(pad.size(), QSize(290, 325));
    QCOMPARE(pad.windowTitle(), QString::fromUtf8("数字键盘"));
    QVERIFY(pad.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(pad.isModal());
    const QList<QPushButton *> buttons = pad.findChildren<QPushButton *>();
    QCOMPARE(buttons.size(), 16);
    QString texts;
    for (QPushButton *b : buttons) {
        QCOMPARE(b->size(), QSize(65, 60));
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        texts += b->text();
        QVERIFY(!b->text().isEmpty() || !b->icon().isNull());
    }
    // Ten digits, minus and point give 12 single characters. A key without text passes the loop
    // above only by having an icon.
    QCOMPARE(texts.size(), 12);
    QCOMPARE(line(pad)->font().pixelSize(), 18);
    // Saving a pixmap doesn't create directories, so the folder has to exist first.
    QDir().mkpath(UPS_ARTIFACT_DIR);
    QVERIFY(pad.grab().save(UPS_ARTIFACT_DIR "/keyboard.png"));
}

void TstKeyBoard::keys_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("lineText");
    QTest::addColumn<QStringList>("emitted");

    QTest::newRow("digits") << "125" << "125" << QStringList{};
    QTest::newRow("first point selects, second inserts") << ".." << "." << QStringList{};
    // The first point leaves nothing in the result: the 5 takes its place, then point and 5 are
    // appended, giving 5.5 and not .5.5.
    QTest::newRow("first point then digit replaces") << ".5.5" << "5.5" << QStringList{};
    QTest::newRow("first minus") << "-" << "-" << QStringList{};
    QTest::newRow("minus toggles the sign") << "12.5-" << "-12.5" << QStringList{};
    QTest::newRow("second minus restores") << "12.5--" << "12.5" << QStringList{};
    // The line goes from "1 2" to "1 " and "1" with the two backspaces, then 3 makes it "13"; the
    // space counts as one character.
    QTest::newRow("space and backspace") << "1_2<<3" << "13" << QStringList{};
    QTest::newRow("enter empty") << "E" << "" << QStringList{""};
    // A lone minus is still emitted and the line cleared, but the dialog must finish as Rejected,
    // which keys() checks for this row.
    QTest::newRow("enter minus alone") << "-E" << "" << QStringList{"-"};
    QTest::newRow("enter number") << "42E" << "" << QStringList{"42"};
    // Unlike Enter, Cancel leaves the text in the line; it is gone only after the next open.
    QTest::newRow("cancel emits nothing") << "42C" << "42" << QStringList{};
}

void TstKeyBoard::keys()
{
    QFETCH(QString, keys);
    QFETCH(QString, lineText);
    QFETCH(QStringList, emitted);

    P_KeyBoard pad;
    QObject receiver;
    QStringList got;
    open(pad, &receiver, &got);
    press(pad, keys);
    QCOMPARE(line(pad)->text(), lineText);
    QCOMPARE(got, emitted);
    if (keys.endsWith('E') || keys.endsWith('C'))
        QVERIFY(!pad.isVisible());
    if (keys == "-E")
        QCOMPARE(pad.result(), int(QDialog::Rejected));
}

void TstKeyBoard::cursorEditing()
{
    P_KeyBoard pad;
    QObject receiver;
    QStringList got;
    open(pad, &receiver, &got);
    press(pad, "125");
    // Digits go in at the cursor, not at the end: 9 after the first character turns 125 into 1925.
    line(pad)->setCursorPosition(1);
    press(pad, "9");
    QCOMPARE(line(pad)->text(), QString("1925"));
    // The cursor now stands after the 9, yet the minus has to land in front of the whole number.
    press(pad, "-");
    QCOMPARE(line(pad)->text(), QString("-1925"));
}

void TstKeyBoard::hardwareKeys()
{
    P_KeyBoard pad;
    QObject receiver;
    QStringList got;
    open(pad, &receiver, &got);
    press(pad, "7");
    // The event goes to the dialog itself, not to the edit line, so this checks the pad's own key
    // handling.
    QKeyEvent minus(QEvent::KeyPress, Qt::Key_Minus, Qt::NoModifier, "-");
    QCoreApplication::sendEvent(&pad, &minus);
    QCOMPARE(line(pad)->text(), QString("-7"));

    QTest::keyClick(&pad, Qt::Key_Escape);
    QVERIFY(!pad.isVisible());
    QVERIFY(got.isEmpty());
    // Escape dropped the receiver like Cancel does.
    pad.show();
    // The pad is shown again without open, so no new connection exists. Enter would reach the list
    // only if the old connection had survived Escape.
    press(pad, "1E");
    QVERIFY(got.isEmpty());
}

void TstKeyBoard::placement_data()
{
    QTest::addColumn<QPoint>("field");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("at");

    // The pad is 290 x 325 and goes to the field's lower right corner: 100 + 154 = 254 and 100 +
    // 42 = 142.
    QTest::newRow("right and below") << QPoint(100, 100) << QSize(154, 42) << QPoint(254, 142);
    // The right side would end at 800 + 290 = 1090, so the pad moves to the left of the field: 700
    // - 290 = 410.
    QTest::newRow("too far right goes left") << QPoint(700, 100) << QSize(100, 40) << QPoint(410, 140);
    QTest::newRow("left edge is 0") << QPoint(200, 100) << QSize(600, 40) << QPoint(0, 140);
    QTest::newRow("exactly 290 from the left is 0") << QPoint(290, 100) << QSize(600, 40) << QPoint(0, 140);
    // 600 + 134 + 290 = 1024 already counts as too wide, while the next row ends at 1023 and stays
    // on the right.
    QTest::newRow("right edge touched counts") << QPoint(600, 0) << QSize(134, 40) << QPoint(310, 40);
    QTest::newRow("one pixel short fits") << QPoint(600, 0) << QSize(133, 40) << QPoint(733, 40);
    // Below the field the pad would reach 440 + 325 = 765, so its top goes to 400 - 325 = 75. In
    // the next row 300 - 325 is negative and is held at 0.
    QTest::newRow("too low goes above") << QPoint(100, 400) << QSize(154, 40) << QPoint(254, 75);
    QTest::newRow("top edge is 0") << QPoint(100, 300) << QSize(154, 40) << QPoint(254, 0);
}

void TstKeyBoard::placement()
{
    QFETCH(QPoint, field);
    QFETCH(QSize, size);
    QFETCH(QPoint, at);
    P_KeyBoard pad;
    pad.setShowPos(field, size.width(), size.height());
    QCOMPARE(pad.pos(), at);
}

void TstKeyBoard::placeNear_data()
{
    QTest::addColumn<QPoint>("near");
    QTest::addColumn<QPoint>("at");

    // placeNear takes a point instead of a field: the pad starts 30 to the right of x with its top
    // at y.
    QTest::newRow("right of x, at y") << QPoint(100, 100) << QPoint(130, 100);
    QTest::newRow("past the right edge") << QPoint(1024, 100) << QPoint(724, 100);
    QTest::newRow("low goes above") << QPoint(100, 400) << QPoint(130, 75);
    // Below, the pad would end at 625; above, it would start at -25. The expected top is then 150,
    // not the 0 that setShowPos gives.
    QTest::newRow("neither fits") << QPoint(100, 300) << QPoint(130, 150);
}

void TstKeyBoard::placeNear()
{
    QFETCH(QPoint, near);
    QFETCH(QPoint, at);
    P_KeyBoard pad;
    pad.placeNear(near.x(), near.y());
    QCOMPARE(pad.pos(), at);
}

void TstKeyBoard::sharedKeypadServesOneOpenerAtATime()
{
    // The pads built on the stack by the earlier tests must not have registered themselves as the
    // shared one.
    QVERIFY(!g_keyBoard);
    P_KeyBoard *pad = P_KeyBoard::instance();
    QCOMPARE(g_keyBoard, pad);
    QCOMPARE(P_KeyBoard::instance(), pad);
    QVERIFY(!pad->parent());

    QObject first;
    QObject second;
    QObject third;
    QStringList firstGot;
    QStringList secondGot;
    QStringList thirdGot;

    open(*pad, &first, &firstGot);
    pad->setPlaceholderText("0-100");
    press(*pad, "12");
    press(*pad, "C");
    // The placeholder belongs to the opener that set it, so Cancel has to clear it for the next
    // field.
    QVERIFY(line(*pad)->placeholderText().isEmpty());

    // The next field finds an empty line, not the cancelled "12".
    open(*pad, &second, &secondGot);
    QCOMPARE(line(*pad)->text(), QString());
    press(*pad, "3E");
    QCOMPARE(secondGot, QStringList{"3"});

    // Had Enter left the second connection in place, the 4 would also arrive in secondGot, which
    // is compared again below.
    open(*pad, &third, &thirdGot);
    press(*pad, "4E");
    QCOMPARE(thirdGot, QStringList{"4"});
    QVERIFY(firstGot.isEmpty());
    QCOMPARE(secondGot, QStringList{"3"});
    // The shared pad has no parent to delete it. Resetting the pointer keeps it from dangling
    // after the delete.
    delete g_keyBoard;
    g_keyBoard = nullptr;
}

QTEST_MAIN(TstKeyBoard)
#include "tst_keyboard.moc"
