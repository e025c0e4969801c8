/*
 * Drives the touch editors the way a user would and checks what they show, ask, beep and emit: a
 * push button, a combo box, a number field with its keypad, a time box and a switch. A spy on
 * sendChangeVal records what an editor reports, while setting a value from the program has to stay
 * silent. Questions are answered by a BoxAnswer, which must exist before the tap that raises the
 * box. The language, the window, the keypad and the beep counter outlive a single test, so tests
 * put back what they change and count beeps from a starting value.
 */
#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "Buzzer.h"
#include "boxanswer.h"
#include "button.h"
#include "comboboxbase.h"
#include "comboboxext.h"
#include "fakelanguage.h"
#include "lineeditext.h"
#include "numberrule.h"
#include "p_keyboard.h"
#include "switchbutton.h"
#include "testcontext.h"
#include "timebox.h"
#include "wgtmsgbox_h.h"

namespace {

// A full tap at one point close to the top left corner, which lies inside the widgets tested here.
void release(QWidget *widget)
{
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

// Keypad text typed and entered for the field the keypad was opened for.
void enterOnKeypad(const QString &text)
{
    // Stops here when no keypad is open, before the pointer is used. The keypad is a global shared
    // by the number fields.
    QVERIFY(g_keyBoard && g_keyBoard->isVisible());
    // The inner widgets are looked up by object name, so renaming them in the keypad breaks these
    // tests.
    g_keyBoard->findChild<QLineEdit *>("lineEdit")->setText(text);
    g_keyBoard->findChild<QPushButton *>("pushButton_Enter")->click();
}

} // namespace

class TstEditors : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void buttonOffersItsFirstChoice_data();
    void buttonOffersItsFirstChoice();
    void buttonWithoutItems();
    void comboBoxLooksAndPopup();
    void comboBoxChoice_data();
    void comboBoxChoice();
    void comboBoxSelectsByPosition();
    void comboBoxUnknownValue();
    void numberField_data();
    void numberField();
    void numberFieldHint_data();
    void numberFieldHint();
    void timeBoxShows_data();
    void timeBoxShows();
    void timeBoxEmits();
    void timeBoxRange_data();
    void timeBoxRange();
    void switchStates_data();
    void switchStates();
    void switchGeometryAndTaps();
    void switchWithoutTwoItems();
    void switchPaintsDisabledTrack();

private:
    FakeLanguage m_language;
    // No communicator is given: the tests look at the editors' signals and never at a device.
    TestContext m_app{nullptr, &m_language};
};

void TstEditors::initTestCase()
{
    // Rows with an empty answer leave the box alone until it closes itself, so this interval sets
    // how long they take.
    WgtMsgBox_H::setSelfCloseInterval(300);
    m_app.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_app.window));
}

void TstEditors::cleanupTestCase()
{
    // Deleted while the application still exists, as widgets must be, and cleared so that no
    // dangling pointer is left. If no number field was tapped in this run, the pointer may be
    // null, which delete accepts.
    delete g_keyBoard;
    g_keyBoard = nullptr;
}

void TstEditors::buttonOffersItsFirstChoice_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("emitted");
    QTest::newRow("ok") << "btnOk" << QStringList{"38"};
    QTest::newRow("cancel") << "btnCancel" << QStringList{};
    // An empty answer presses nothing; a box that closes itself has to count as a refusal, like
    // cancel.
    QTest::newRow("self-closed") << "" << QStringList{};
}

void TstEditors::buttonOffersItsFirstChoice()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, emitted);
    Button button(&m_app.window);
    button.setItems({38, 39});
    // The caption is the word of the first item; 39 is never offered.
    QCOMPARE(button.text(), QString("en:38"));
    QSignalSpy changes(&button, &Button::sendChangeVal);
    QSignalSpy clicks(&button, &QPushButton::clicked);
    const int beeps = Buzzer::instance()->beepCount();
    // Set up before the tap, because the question has been asked and answered by the time
    // release() returns.
    BoxAnswer boxes(&m_app.window, answer);
    release(&button);
    // The question is built from the translated strSet, a colon, the word of the choice and a
    // question mark.
    QCOMPARE(boxes.texts, QStringList{"en:strSet:en:38?"});
    QStringList got;
    for (const auto &args : changes)
        got << args.at(0).toString();
    QCOMPARE(got, emitted);
    // The tap is reported through sendChangeVal alone. A slot connected to clicked() would not
    // run, not even after ok.
    QCOMPARE(clicks.count(), 0);
    // One beep for the tap, whatever the answer was.
    QCOMPARE(Buzzer::instance()->beepCount(), beeps + 1);
}

void TstEditors::buttonWithoutItems()
{
    Button button(&m_app.window);
    button.setItems({});
    QVERIFY(button.text().isEmpty());
    QSignalSpy changes(&button, &Button::sendChangeVal);
    const int beeps = Buzzer::instance()->beepCount();
    BoxAnswer boxes(&m_app.window, "btnOk");
    release(&button);
    // Gives a box that opens late the time to show up before its absence is checked.
    QTest::qWait(60);
    QVERIFY(boxes.texts.isEmpty());
    QCOMPARE(changes.count(), 0);
    // The beep belongs to the tap and not to the question, so it sounds here as well.
    QCOMPARE(Buzzer::instance()->beepCount(), beeps + 1);
}

void TstEditors::comboBoxLooksAndPopup()
{
    ComboBoxExt box(&m_app.window);
    box.setFixedSize(154, 42);
    box.setItems({2289, 2290});
    QCOMPARE(box.count(), 2);
    QCOMPARE(box.itemText(1), QString("en:2290"));
    // Rows of the popup are 45 pixels high; the width of 0 leaves the width to the view.
    QCOMPARE(box.itemData(0, Qt::SizeHintRole).toSize(), QSize(0, 45));
    QCOMPARE(box.font().pixelSize(), 18);
    QCOMPARE(box.view()->font().pixelSize(), 18);
    // Short words: the popup is as wide as the box.
    QCOMPARE(box.view()->minimumWidth(), 154);

    // A prefix of forty wide letters makes the word far wider than the box, so the popup has to
    // follow the text, not the 154 pixels.
    m_language.prefix = QString(40, 'W');
    box.setItems({1});
    const int widest = QFontMetrics(box.view()->font()).horizontalAdvance(box.itemText(0));
    // The product is cut to an int, not rounded, so the widget has to do the same to match.
    QCOMPARE(box.view()->minimumWidth(), int(1.6 * widest));
    // The language is shared by all tests, so the prefix is put back.
    m_language.prefix = "en:";
}

void TstEditors::comboBoxChoice_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QStringList>("emitted");
    QTest::newRow("ok keeps the choice") << "btnOk" << 2 << QStringList{"12"};
    QTest::newRow("cancel restores") << "btnCancel" << 0 << QStringList{};
    QTest::newRow("self-close restores") << "" << 0 << QStringList{};
}

void TstEditors::comboBoxChoice()
{
    QFETCH(QString, answer);
    QFETCH(int, shown);
    QFETCH(QStringList, emitted);
    ComboBoxExt box(&m_app.window);
    box.setItems({10, 11, 12});
    // Confirms index 0, which is the entry that a refusal has to bring back.
    box.setCurrVal("10");
    QSignalSpy changes(&box, &ComboBoxExt::sendChangeVal);
    BoxAnswer boxes(&m_app.window, answer);
    // Returns after the question is closed, so the index and the signals can be compared at once.
    box.setCurrentIndex(2);
    QCOMPARE(boxes.texts, QStringList{"en:strSet:en:12?"});
    QCOMPARE(box.currentIndex(), shown);
    QStringList got;
    for (const auto &args : changes)
        got << args.at(0).toString();
    QCOMPARE(got, emitted);
    // No second question after a restore.
    QTest::qWait(60);
    QCOMPARE(boxes.texts.size(), 1);
}

void TstEditors::comboBoxSelectsByPosition()
{
    // Without a language every word is empty: only the position can tell the entries apart.
    m_app.context.language = nullptr;
    ComboBoxExt box(&m_app.window);
    box.setItems({0, 5, 9});
    QSignalSpy changes(&box, &ComboBoxExt::sendChangeVal);
    box.setCurrVal("9");
    QCOMPARE(box.currentIndex(), 2);
    QCOMPARE(box.confirmedIndex(), 2);
    box.setCurrVal("5");
    QCOMPARE(box.currentIndex(), 1);
    QCOMPARE(changes.count(), 0);
    m_app.context.language = &m_language;
}

void TstEditors::comboBoxUnknownValue()
{
    ComboBoxExt box(&m_app.window);
    box.setItems({10, 11, 12});
    box.setCurrVal("11");
    // 99 is not among the items: the box goes on showing index 1, but nothing counts as confirmed
    // any more.
    box.setCurrVal("99");
    QCOMPARE(box.currentIndex(), 1);
    QCOMPARE(box.confirmedIndex(), -1);
    BoxAnswer boxes(&m_app.window, "btnCancel");
    box.setCurrentIndex(2);
    QCOMPARE(boxes.texts.size(), 1);
    // Nothing confirmed to go back to: the new entry stays.
    QCOMPARE(box.currentIndex(), 2);
}

void TstEditors::numberField_data()
{
    QTest::addColumn<float>("lower");
    QTest::addColumn<float>("upper");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");

    // Both limits belong to the range, as this row and the two limit rows below show.
    QTest::newRow("upper limit") << 0.f << 50.f << 0 << "50" << true;
    QTest::newRow("inside 0.1") << 0.f << 50.f << 1 << "12.5" << true;
    // The float 0.1f is slightly more than the decimal 0.1, so comparing the typed number with the
    // limit in double precision would refuse the limit itself.
    QTest::newRow("lower limit 0.1") << 0.1f << 50.f << 1 << "0.1" << true;
    QTest::newRow("negative limit") << -10.f << 10.f << 0 << "-10" << true;
    QTest::newRow("above") << 0.f << 50.f << 1 << "50.5" << false;
    QTest::newRow("below") << 0.f << 50.f << 0 << "-1" << false;
    QTest::newRow("empty") << 0.f << 50.f << 0 << "" << false;
    QTest::newRow("minus alone") << 0.f << 50.f << 0 << "-" << false;
    QTest::newRow("point alone") << 0.f << 50.f << 0 << "." << false;
    QTest::newRow("two points") << 0.f << 50.f << 0 << "1.2.3" << false;
    QTest::newRow("inner blank") << 0.f << 50.f << 0 << "12 3" << false;
    // The very wide range keeps the limits from deciding for the special values. A NaN compares
    // false with both limits, so it has to be refused as not being a usable number; 1e400 does not
    // fit a double.
    QTest::newRow("overflow") << -1e30f << 1e30f << 0 << "1e400" << false;
    QTest::newRow("nan") << -1e30f << 1e30f << 0 << "nan" << false;
    QTest::newRow("inf") << -1e30f << 1e30f << 0 << "inf" << false;
    QTest::newRow("-inf") << -1e30f << 1e30f << 0 << "-inf" << false;
    QTest::newRow("upper 0 takes 0") << 0.f << 0.f << 0 << "0" << true;
    QTest::newRow("upper 0 refuses no number") << 0.f << 0.f << 0 << "abc" << false;
    // Finer than the parameter holds: refused, never rounded.
    QTest::newRow("whole refuses 2.5") << 0.f << 60.f << 0 << "2.5" << false;
    // What counts is the value, not the digits typed: 2.0 is a whole number and is passed on as
    // "2.0".
    QTest::newRow("whole takes 2.0") << 0.f << 60.f << 0 << "2.0" << true;
    // With two decimals the value must be a whole number of hundredths: 1.805 is 180.5 of them and
    // is refused, 1.81 is 181 and passes. Numbers like 2.26 have no exact binary form, so the
    // check has to bear a tiny error without letting 2.255 through.
    QTest::newRow("0.01 refuses 1.805") << 1.6f << 2.4f << 2 << "1.805" << false;
    QTest::newRow("0.01 takes 1.81") << 1.6f << 2.4f << 2 << "1.81" << true;
    QTest::newRow("0.01 takes 2.26") << 2.2f << 2.3f << 2 << "2.26" << true;
    QTest::newRow("0.01 refuses 2.255") << 2.2f << 2.3f << 2 << "2.255" << false;
    QTest::newRow("0.1 negative refuses -4.25") << -5.f << 5.f << 1 << "-4.25" << false;
    QTest::newRow("0.1 negative takes -4.2") << -5.f << 5.f << 1 << "-4.2" << true;
}

void TstEditors::numberField()
{
    QFETCH(float, lower);
    QFETCH(float, upper);
    QFETCH(int, decimals);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);

    LineEditExt field(&m_app.window);
    // The rule takes the upper limit first, the reverse of the order of the data columns.
    field.setRule(NumberRule{upper, lower, decimals});
    // The old value, which has to survive a refused entry.
    field.setText("7");
    QSignalSpy changes(&field, &LineEditExt::sendChangeVal);
    release(&field);
    enterOnKeypad(typed);
    QCOMPARE(changes.count(), accepted ? 1 : 0);
    // An accepted entry is shown exactly as typed, without being reformatted.
    QCOMPARE(field.text(), accepted ? typed : QString("7"));
    if (accepted) {
        QCOMPARE(changes.at(0).at(0).toString(), typed);
        // Leaves time for a keypad that reopens, as it does after a refused entry, to do so before
        // it is checked to be hidden.
        QTest::qWait(20);
        QVERIFY(!g_keyBoard->isVisible());
        return;
    }
    // Refused: the keypad comes back, empty, with the allowed range.
    QTRY_VERIFY(g_keyBoard->isVisible());
    auto *line = g_keyBoard->findChild<QLineEdit *>("lineEdit");
    QCOMPARE(line->text(), QString());
    QCOMPARE(line->placeholderText(), field.rangeHint());
    // Closes the shared keypad, so that the next row starts with it hidden; cancelling emits
    // nothing.
    g_keyBoard->findChild<QPushButton *>("pushButton_Cancel")->click();
    QCOMPARE(changes.count(), 0);
}

void TstEditors::numberFieldHint_data()
{
    QTest::addColumn<float>("lower");
    QTest::addColumn<float>("upper");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("hint");

    QTest::newRow("whole") << 0.f << 100.f << 0 << "0-100";
    // Limits are written with as many digits as the parameter has decimals, followed by the step.
    // Whole numbers leave the step out.
    QTest::newRow("0.01") << 1.6f << 2.4f << 2 << "1.60-2.40, 0.01";
    QTest::newRow("0.1 negative") << -1.5f << 50.5f << 1 << "-1.5-50.5, 0.1";
    // An upper limit of 0 stands for no stated range, so there is nothing to hint at, even with a
    // lower limit of -5.
    QTest::newRow("upper 0") << -5.f << 0.f << 1 << "";
}

void TstEditors::numberFieldHint()
{
    QFETCH(float, lower);
    QFETCH(float, upper);
    QFETCH(int, decimals);
    QFETCH(QString, hint);
    LineEditExt field(&m_app.window);
    field.setRule(NumberRule{upper, lower, decimals});
    QCOMPARE(field.rangeHint(), hint);
    // The tap opens the keypad, which has to carry the hint from the start and not just after a
    // refusal.
    release(&field);
    QCOMPARE(g_keyBoard->findChild<QLineEdit *>("lineEdit")->placeholderText(), hint);
    g_keyBoard->findChild<QPushButton *>("pushButton_Cancel")->click();
}

void TstEditors::timeBoxShows_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("minute");
    // Minutes since midnight: 750 = 12 * 60 + 30.
    QTest::newRow("750") << 750 << "12" << "30";
    // 1499 = 24 * 60 + 59. The hour list ends at 23, so the hour stays where it was and only the
    // minute moves.
    QTest::newRow("1499: no hour 24, the hour stays") << 1499 << "03" << "59";
    QTest::newRow("1439") << 1439 << "23" << "59";
    QTest::newRow("1500 keeps the hour") << 1500 << "03" << "00";
    QTest::newRow("0") << 0 << "00" << "00";
}

void TstEditors::timeBoxShows()
{
    QFETCH(int, value);
    QFETCH(QString, hour);
    QFETCH(QString, minute);
    TimeBox box(&m_app.window);
    const auto boxes = box.findChildren<ComboBoxBase *>();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes.at(0)->count(), 24);
    QCOMPARE(boxes.at(1)->count(), 60);
    QSignalSpy changes(&box, &TimeBox::sendChangeVal);
    // Starts at 03:05, so that an hour left alone shows as 03 and cannot be mistaken for the 00 of
    // a new box.
    box.setCurrVal(185);
    box.setCurrVal(value);
    QCOMPARE(boxes.at(0)->currentText(), hour);
    QCOMPARE(boxes.at(1)->currentText(), minute);
    QCOMPARE(changes.count(), 0);
}

void TstEditors::timeBoxEmits()
{
    TimeBox box(&m_app.window);
    const auto boxes = box.findChildren<ComboBoxBase *>();
    QSignalSpy changes(&box, &TimeBox::sendChangeVal);
    // Either box emits on its own with the time as it then stands: 12 * 60 = 720 first, 750 once
    // the minute follows.
    boxes.at(0)->setCurrentIndex(12);
    boxes.at(1)->setCurrentIndex(30);
    QCOMPARE(changes.count(), 2);
    QCOMPARE(changes.at(0).at(0).toString(), QString("720"));
    QCOMPARE(changes.at(1).at(0).toString(), QString("750"));
}

void TstEditors::timeBoxRange_data()
{
    QTest::addColumn<float>("lower");
    QTest::addColumn<float>("upper");
    QTest::addColumn<QString>("firstHour");
    QTest::addColumn<QString>("lastHour");
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("minute");
    QTest::addColumn<QString>("sent");   // empty: refused, the box back at 05:15

    QTest::newRow("whole day") << 0.f << 1439.f << "00" << "23" << "23" << "59" << "1439";
    QTest::newRow("upper 0: whole day") << 0.f << 0.f << "00" << "23" << "00" << "00" << "0";
    // The hour list is cut to the hours of the range, 60 / 60 = 1 to 600 / 60 = 10. The minutes
    // are not cut to match, so 10:30 can be picked and, being 630, has to be refused.
    QTest::newRow("01:00-10:00 takes 10:00") << 60.f << 600.f << "01" << "10" << "10" << "00" << "600";
    QTest::newRow("01:00-10:00 refuses 10:30") << 60.f << 600.f << "01" << "10" << "10" << "30" << "";
    QTest::newRow("00:30-23:59 refuses 00:10") << 30.f << 1439.f << "00" << "23" << "00" << "10" << "";
}

void TstEditors::timeBoxRange()
{
    QFETCH(float, lower);
    QFETCH(float, upper);
    QFETCH(QString, firstHour);
    QFETCH(QString, lastHour);
    QFETCH(QString, hour);
    QFETCH(QString, minute);
    QFETCH(QString, sent);
    ParaStruct para;
    para.editType = 8;
    para.minValue = lower;
    para.maxValue = upper;
    TimeBox box(&m_app.window);
    box.setRange(MinuteRange::of(para));
    // 315 minutes, a time inside the range of each row, is the accepted value to go back to.
    box.setCurrVal(5 * 60 + 15);
    const auto boxes = box.findChildren<ComboBoxBase *>();
    QCOMPARE(boxes.at(0)->itemText(0), firstHour);
    QCOMPARE(boxes.at(0)->itemText(boxes.at(0)->count() - 1), lastHour);
    QSignalSpy changes(&box, &TimeBox::sendChangeVal);
    {
        // The hour is set silently so that the pair is judged once, when the minute changes.
        // Otherwise 10:15 = 615 would be refused on the way to an allowed 10:00 and the hour would
        // jump back to 05.
        const QSignalBlocker quiet(boxes.at(0));
        // Looked up by text, because a cut list shifts the positions: "10" is at index 9 when the
        // list starts with "01".
        boxes.at(0)->setCurrentIndex(boxes.at(0)->findText(hour));
    }
    boxes.at(1)->setCurrentIndex(boxes.at(1)->findText(minute));
    if (sent.isEmpty()) {
        QCOMPARE(changes.count(), 0);
        QCOMPARE(boxes.at(0)->currentText(), QString("05"));
        QCOMPARE(boxes.at(1)->currentText(), QString("15"));
    } else {
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).toString(), sent);
    }
}

void TstEditors::switchStates_data()
{
    QTest::addColumn<QList<int>>("items");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("on");
    // The second item means on and the first means off; other values count as off.
    QTest::newRow("1 of {0,1} is on") << QList<int>{0, 1} << 1 << true;
    QTest::newRow("0 of {0,1} is off") << QList<int>{0, 1} << 0 << false;
    QTest::newRow("2 of {0,1} is off") << QList<int>{0, 1} << 2 << false;
    QTest::newRow("-1 of {0,1} is off") << QList<int>{0, 1} << -1 << false;
    // Both items match here, and the off item wins.
    QTest::newRow("{5,5} is always off") << QList<int>{5, 5} << 5 << false;
    QTest::newRow("no items is off") << QList<int>{} << 1 << false;
}

void TstEditors::switchStates()
{
    QFETCH(QList<int>, items);
    QFETCH(int, value);
    QFETCH(bool, on);
    SwitchButton sw(&m_app.window);
    sw.setFixedSize(154, 42);
    sw.show();
    sw.setItems(items);
    QSignalSpy changes(&sw, &SwitchButton::sendChangeVal);
    // Switched on first where the items allow it, so that an off result shows a real change. With
    // no items the fallback value 1 is used.
    sw.setCurrVal(items.value(1, 1));
    sw.setCurrVal(value);
    QCOMPARE(sw.isOn(), on);
    // The knob centre is 21 pixels from either end: half the height of 42 on the left, 153 - 21 =
    // 132 on the right.
    QCOMPARE(sw.knobX(), on ? 132 : 21);
    QCOMPARE(changes.count(), 0);
}

void TstEditors::switchGeometryAndTaps()
{
    SwitchButton sw(&m_app.window);
    sw.setFixedSize(154, 42);
    sw.show();
    sw.setItems({4320, 4321});
    QCOMPARE(sw.knobX(), 21);
    QCOMPARE(sw.knobY(), 21);
    QCOMPARE(sw.knobRadius(), 15);
    // The text keeps to the side away from the knob. When on, it ends at 91 and the knob begins at
    // 132 - 15 = 117; when off, the knob ends at 36 and the text begins at 65.
    QCOMPARE(sw.textRect(true), QRect(QPoint(5, 0), QPoint(91, 41)));
    QCOMPARE(sw.textRect(false), QRect(QPoint(65, 0), QPoint(151, 41)));

    QSignalSpy changes(&sw, &SwitchButton::sendChangeVal);
    const int beeps = Buzzer::instance()->beepCount();
    // A switch asks no question: a tap flips it and emits at once, with the value of the item it
    // moved to.
    release(&sw);
    QVERIFY(sw.isOn());
    QCOMPARE(sw.knobX(), 132);
    release(&sw);
    QVERIFY(!sw.isOn());
    QCOMPARE(changes.count(), 2);
    QCOMPARE(changes.at(0).at(0).toString(), QString("4321"));
    QCOMPARE(changes.at(1).at(0).toString(), QString("4320"));
    QCOMPARE(Buzzer::instance()->beepCount(), beeps + 2);
}

void TstEditors::switchWithoutTwoItems()
{
    SwitchButton sw(&m_app.window);
    sw.setFixedSize(154, 42);
    sw.show();
    // Anything but two items is dropped as a whole, which leaves a switch that taps cannot move.
    sw.setItems({1, 2, 3});
    QVERIFY(sw.items().isEmpty());
    QSignalSpy changes(&sw, &SwitchButton::sendChangeVal);
    release(&sw);
    QVERIFY(!sw.isOn());
    QCOMPARE(sw.knobX(), 21);
    QCOMPARE(changes.count(), 0);
}

void TstEditors::switchPaintsDisabledTrack()
{
    SwitchButton sw(&m_app.window);
    sw.setFixedSize(154, 42);
    sw.setItems({0, 1});
    sw.setCurrVal(1);
    // A point of bare track: the knob reaches down to 21 + 15 = 36 and, when on, starts at x =
    // 117.
    const QPoint track(70, 38);
    QCOMPARE(sw.grab().toImage().pixelColor(track), QColor("#6BAF63"));
    sw.setEnabled(false);
    QCOMPARE(sw.grab().toImage().pixelColor(track), QColor("#626471"));
}

QTEST_MAIN(TstEditors)
#include "tst_editors.moc"
