/*
 * Drives the calendar dialog, the date-time field and the slide switch through direct calls and
 * simulated input, then compares dates, cell types, signal counts and pixels with fixed values.
 * initTestCase has to run first: it loads the word plugin, chooses language 1 and shows the window
 * that serves as parent for the calendars and fields. The tests share that window and language, so
 * one that switches the language must put it back. The field tests queue a timer before they open
 * the dialog, because the click that closes it has to arrive while the opening call is still
 * running.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include "Buzzer.h"
#include "LanguageInterface.h"
#include "boxanswer.h"
#include "calendarwidget.h"
#include "switch.h"
#include "testcontext.h"
#include "textfit.h"
#include "zdatetimeedit.h"

namespace {

// Gives the path for a saved picture. UPS_ARTIFACT_DIR has to be a string literal macro, since it
// is joined to "/" at compile time.
QString artifact(const QString &name)
{
    // Saving a pixmap does not create missing folders, so the folder is made here; mkpath also
    // succeeds when it already exists.
    QDir().mkpath(QStringLiteral(UPS_ARTIFACT_DIR));
    return QStringLiteral(UPS_ARTIFACT_DIR "/") + name;
}

// Presses a button of the calendar that opens over the window of the context, once it is visible.
void pressInCalendar(const char *button)
{
    // The delay lets the caller reach the dialog's event loop before the click is made. The lambda
    // keeps the bare pointer, so the button name must outlive the timer, as a string literal does.
    // Hidden calendars under the same parent are passed over.
    QTimer::singleShot(50, [button] {
        for (CalendarWidget *c : AppContext::dialogParent()->findChildren<CalendarWidget *>()) {
            if (c->isVisible())
                c->findChild<QPushButton *>(QString::fromLatin1(button))->click();
        }
    });
}

} // namespace

// The calendar dialog, the date-time field and the slide switch, in a program folder with the
// word file, over the window of an application context.
class TstCalendarWidget : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot once, before the test functions; a failed check in it keeps them
    // from running.
    void initTestCase();

    // Qt Test finds the rows of gridFill by the _data suffix, so the two names must change
    // together.
    void gridFill_data();
    void gridFill();
    void greyCellKeepsTheMonthLength();
    void monthListReducesTheDay();
    void stepsStopAtTheListEnds();
    void sureGivesTheChosenValue();
    void quietWhileBuilt();
    void wordsFit();
    void screenshot();

    void fieldQuitKeeps();
    void fieldSureReplaces();
    void fieldCannotBeTyped();

    void switchStates();
    void switchTapAndReleaseOutside();
    void switchGeometry();
    void switchDisabledColour();
    void switchScreenshot();

private:
    // Null until initTestCase has loaded the plugin; wordsFit switches languages through it.
    LanguageInterface *m_language = nullptr;
    // Constructed together with the test object, before the plugin is loaded, which is why
    // initTestCase fills in the language afterwards.
    TestContext m_app{nullptr, nullptr};
};

void TstCalendarWidget::initTestCase()
{
    // Makes relative paths resolve against the program folder wherever the test was started from,
    // so it comes before the plugin is loaded.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    m_language = programPlugin<LanguageInterface>(QStringLiteral("wordbook"));
    // On a null plugin QVERIFY returns from this function, so the calls through the pointer below
    // are not reached.
    QVERIFY(m_language);
    m_app.context.language = m_language;
    m_app.window.show();
    m_language->setLanguage(1);
}

// The columns are a month of 2024, the index of the cell holding day 1, and the day shown in cell
// 0. A month starting on a Sunday still gets a full leading row of the previous month, so
// September has its day 1 in cell 7 and not in cell 0.
void TstCalendarWidget::gridFill_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("firstCell");
    QTest::addColumn<int>("firstDayShown");
    // September 2024 starts on a Sunday: August 25 to 31 fill the first row.
    QTest::newRow("September 2024") << 9 << 7 << 25;
    // June 2024 starts on a Saturday: May 26 to 31 in cells 0 to 5.
    QTest::newRow("June 2024") << 6 << 6 << 26;
}

// Checks the cells on both sides of each month border. For September, cell 6 is the last of
// August, cell 7 is day 1, cell 37 (7 + 30) is October 1, and cell 41 ends six rows of seven. A
// row needs firstCell of at least 1, because the cell before it is read.
void TstCalendarWidget::gridFill()
{
    QFETCH(int, month);
    QFETCH(int, firstCell);
    QFETCH(int, firstDayShown);
    CalendarWidget calendar(&m_app.window);
    calendar.setDateTime(QDateTime(QDate(2024, month, 1), QTime(8, 0)));
    QCOMPARE(calendar.cell(0)->day(), firstDayShown);
    QCOMPARE(calendar.cell(0)->type(), int(DayLabel::ePrevMonth));
    QCOMPARE(calendar.cell(firstCell - 1)->type(), int(DayLabel::ePrevMonth));
    QCOMPARE(calendar.cell(firstCell)->day(), 1);
    QVERIFY(calendar.cell(firstCell)->type() == DayLabel::eWeekend);   // Sunday or Saturday
    QCOMPARE(calendar.cell(firstCell + 30)->type(), int(DayLabel::eNextMonth));   // both have 30 days
    QCOMPARE(calendar.cell(firstCell + 30)->day(), 1);
    QCOMPARE(calendar.cell(41)->type(), int(DayLabel::eNextMonth));
    QCOMPARE(calendar.selectedCell(), calendar.cell(firstCell));
}

// The day carried over is the selected one, not the clicked one: from March 31 a click on the grey
// 27 leads to February, where 31 is cut to 29 because 2024 is a leap year.
void TstCalendarWidget::greyCellKeepsTheMonthLength()
{
    CalendarWidget calendar(&m_app.window);
    calendar.setDateTime(QDateTime(QDate(2024, 3, 31), QTime(8, 0)));
    calendar.sltDayClicked(DayLabel::ePrevMonth, 27);
    QCOMPARE(calendar.month(), 2);
    QCOMPARE(calendar.day(), 29);
    QCOMPARE(calendar.selectedCell(), calendar.cellOf(29));
    QVERIFY(calendar.selectedCell()->isSelected());
}

void TstCalendarWidget::monthListReducesTheDay()
{
    CalendarWidget calendar(&m_app.window);
    calendar.setDateTime(QDateTime(QDate(2023, 1, 30), QTime(8, 0)));
    calendar.show();
    // List indexes start at 0, so index 1 is February; day 30 then drops to 28 in 2023.
    calendar.findChild<QComboBox *>(QStringLiteral("comboBox_Month"))->setCurrentIndex(1);
    QCOMPARE(calendar.month(), 2);
    QCOMPARE(calendar.day(), 28);
}

// December 2099 and January 2000 are the ends of the range, and a step past either must leave year
// and month as they were. The last step, January to February, shows that moving still works
// afterwards and that the month list follows.
void TstCalendarWidget::stepsStopAtTheListEnds()
{
    CalendarWidget calendar(&m_app.window);
    calendar.setDateTime(QDateTime(QDate(2099, 12, 5), QTime(8, 0)));
    calendar.sltDayClicked(DayLabel::eNextMonth, 1);
    QCOMPARE(calendar.year(), 2099);
    QCOMPARE(calendar.month(), 12);
    calendar.setDateTime(QDateTime(QDate(2000, 1, 5), QTime(8, 0)));
    calendar.sltShowPrevMonth();
    QCOMPARE(calendar.year(), 2000);
    QCOMPARE(calendar.month(), 1);
    calendar.sltShowNextMonth();
    QCOMPARE(calendar.month(), 2);
    QCOMPARE(calendar.findChild<QComboBox *>(QStringLiteral("comboBox_Month"))->currentIndex(), 1);
}

void TstCalendarWidget::sureGivesTheChosenValue()
{
    CalendarWidget calendar(&m_app.window);
    calendar.setDateTime(QDateTime(QDate(2024, 5, 1), QTime(13, 45, 7)));
    calendar.sltDayClicked(DayLabel::eWeekday, 15);
    // Attached after the cell click, so the count of 1 covers just the button press. The time
    // 13:45:07 must come through unchanged although the day was replaced.
    QSignalSpy picked(&calendar, &CalendarWidget::dayClicked);
    calendar.findChild<QPushButton *>(QStringLiteral("btnSure"))->click();
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked.first().first().toDateTime(), QDateTime(QDate(2024, 5, 15), QTime(13, 45, 7)));
}

void TstCalendarWidget::quietWhileBuilt()
{
    Buzzer *buzzer = Buzzer::instance();
    // The buzzer is one shared instance that earlier tests may have sounded, so the count is
    // compared with its earlier value and not with 0.
    const int before = buzzer->beepCount();
    CalendarWidget calendar(&m_app.window);
    calendar.setDateTime(QDateTime(QDate(2024, 9, 1), QTime(8, 0)));
    QCOMPARE(buzzer->beepCount(), before);
    // Guards against silence that comes from a buzzer left switched off after the dialog was
    // built.
    QVERIFY(buzzer->isEnabled());
}

void TstCalendarWidget::wordsFit()
{
    // The month list and the buttons keep the words of the language the dialog was built in,
    // so the dialog is built once per language.
    QStringList clipped;
    for (int language : {0, 1, 2}) {
        m_language->setLanguage(language);
        CalendarWidget calendar(&m_app.window);
        calendar.setDateTime(QDateTime(QDate(2024, 9, 1), QTime(8, 0)));
        calendar.show();
        for (const QString &entry : clippedTexts(&calendar))
            clipped.append(QStringLiteral("language %1: %2").arg(language).arg(entry));
        // Selecting a month changes the text shown in the list box, so the fit is measured again
        // for all twelve.
        for (int month = 0; month < 12; ++month) {
            calendar.findChild<QComboBox *>(QStringLiteral("comboBox_Month"))->setCurrentIndex(month);
            for (const QString &entry : clippedTexts(&calendar))
                clipped.append(QStringLiteral("language %1: %2").arg(language).arg(entry));
        }
    }
    // Restored before the check, because a failing QVERIFY2 returns at once and would leave
    // language 2 set for the tests that follow.
    m_language->setLanguage(1);
    // A text that is clipped throughout would otherwise be listed 13 times per language: once
    // after show() and once per month.
    clipped.removeDuplicates();
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
}

// Compares no pixels; it fails if the window is not exposed or the picture cannot be saved.
void TstCalendarWidget::screenshot()
{
    CalendarWidget calendar(&m_app.window);
    calendar.setDateTime(QDateTime(QDate(2024, 9, 17), QTime(13, 45, 0)));
    calendar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&calendar));
    QVERIFY(calendar.grab().save(artifact(QStringLiteral("calendar_sep2024.png"))));
}

void TstCalendarWidget::fieldQuitKeeps()
{
    ZDateTimeEdit field(&m_app.window);
    const QDateTime stored(QDate(2024, 5, 1), QTime(13, 45, 0));
    field.setDateTime(stored);
    // Queued before the dialog opens, since the next call is expected to return after the dialog
    // has closed.
    pressInCalendar("btnQuit");
    field.showCalendarWidget();
    QCOMPARE(field.getDateTime(), stored);
}

void TstCalendarWidget::fieldSureReplaces()
{
    ZDateTimeEdit field(&m_app.window);
    field.setDisplayFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    field.setDateTime(QDateTime(QDate(2024, 5, 1), QTime(13, 45, 0)));
    // Changes two parts before confirming: the day to 20, and the seconds through list index 9,
    // which stands for second 9. Hour and minute stay, so 13:45:00 becomes 13:45:09.
    QTimer::singleShot(50, [] {
        for (CalendarWidget *c : AppContext::dialogParent()->findChildren<CalendarWidget *>()) {
            if (!c->isVisible())
                continue;
            c->sltDayClicked(DayLabel::eWeekday, 20);
            c->findChild<QComboBox *>(QStringLiteral("comboBox_Sec"))->setCurrentIndex(9);
            c->findChild<QPushButton *>(QStringLiteral("btnSure"))->click();
        }
    });
    field.showCalendarWidget();
    QCOMPARE(field.getDateTime(), QDateTime(QDate(2024, 5, 20), QTime(13, 45, 9)));
    QCOMPARE(field.text(), QStringLiteral("2024-05-20 13:45:09"));
}

// Digits and the Up key would change an ordinary QDateTimeEdit. Here value and text must both
// stay, which leaves the dialog as the way for a user to edit.
void TstCalendarWidget::fieldCannotBeTyped()
{
    ZDateTimeEdit field(&m_app.window);
    field.setDisplayFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    field.setDateTime(QDateTime(QDate(2024, 5, 1), QTime(13, 45, 0)));
    field.show();
    QTest::keyClicks(&field, QStringLiteral("1999"));
    QTest::keyClick(&field, Qt::Key_Up);
    QCOMPARE(field.getDateTime(), QDateTime(QDate(2024, 5, 1), QTime(13, 45, 0)));
    QCOMPARE(field.text(), QStringLiteral("2024-05-01 13:45:00"));
    QCOMPARE(field.buttonSymbols(), QAbstractSpinBox::NoButtons);
}

// btnState reports changes, not calls: setting false on a new switch gives no signal, and setting
// true twice gives one.
void TstCalendarWidget::switchStates()
{
    Switch sw;
    QSignalSpy states(&sw, &Switch::btnState);
    QVERIFY(!sw.getBtnState());
    sw.setBtnState(false);
    QCOMPARE(states.count(), 0);
    sw.setBtnState(true);
    sw.setBtnState(true);
    QCOMPARE(states.count(), 1);
    QCOMPARE(states.first().first().toBool(), true);
    QVERIFY(sw.getBtnState());
}

// A release at (300, 300), outside the 100 by 40 switch, still completes the toggle that the press
// began. The two toggles give two btnState signals and no clicked signal, so users of the switch
// must connect to btnState.
void TstCalendarWidget::switchTapAndReleaseOutside()
{
    Switch sw;
    sw.resize(100, 40);
    sw.show();
    QSignalSpy states(&sw, &Switch::btnState);
    QSignalSpy clicked(&sw, &QPushButton::clicked);
    QTest::mouseClick(&sw, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(sw.getBtnState());
    QTest::mousePress(&sw, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(&sw, Qt::LeftButton, {}, QPoint(300, 300));
    QVERIFY(!sw.getBtnState());
    QCOMPARE(states.count(), 2);
    QCOMPARE(clicked.count(), 0);
}

void TstCalendarWidget::switchGeometry()
{
    Switch sw;
    sw.resize(100, 40);
    sw.show();
    QCOMPARE(sw.knobPos(), QPoint(20, 20));
    QCOMPARE(sw.knobRadius(), 14);
    sw.setBtnState(true);
    // The on position mirrors the off position: 20 pixels from column 0 when off, 20 from column
    // 99 when on.
    QCOMPARE(sw.knobPos(), QPoint(79, 20));
    const QImage on = sw.grab().toImage();
    // With radius 14 the knob covers about x 6 to 34 when off and 65 to 93 when on, so x 50 shows
    // the track colour in both states.
    QCOMPARE(on.pixelColor(50, 20), QColor(0x2D, 0xAC, 0x3A));
    QCOMPARE(on.pixelColor(79, 20), QColor(Qt::white));
    sw.setBtnState(false);
    const QImage off = sw.grab().toImage();
    QCOMPARE(off.pixelColor(50, 20), QColor(0xDA, 0xDA, 0xDA));
    QCOMPARE(off.pixelColor(20, 20), QColor(Qt::white));
}

// Disabling changes the track colour of a switch that is on, but its knob stays white and in the
// on position.
void TstCalendarWidget::switchDisabledColour()
{
    Switch sw;
    sw.resize(100, 40);
    sw.setBtnState(true);
    sw.setEnabled(false);
    const QImage image = sw.grab().toImage();
    QCOMPARE(image.pixelColor(50, 20), QColor(0x62, 0x64, 0x71));
    QCOMPARE(image.pixelColor(79, 20), QColor(Qt::white));
}

void TstCalendarWidget::switchScreenshot()
{
    QWidget strip;
    strip.setStyleSheet(QStringLiteral("background:#F5F5F5;"));
    strip.resize(240, 60);
    // The strip owns both switches and deletes them when it goes out of scope.
    auto *on = new Switch(&strip);
    auto *off = new Switch(&strip);
    on->setGeometry(10, 10, 100, 40);
    off->setGeometry(130, 10, 100, 40);
    on->setBtnState(true);
    strip.show();
    QVERIFY(strip.grab().save(artifact(QStringLiteral("switch_on_off.png"))));
}

// Widgets need the QApplication that this macro creates. The moc file is included after it because
// a Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstCalendarWidget)
#include "tst_calendarwidget.moc"
