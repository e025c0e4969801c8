/*
 * Lets the user pick a date and time from drop-down lists and a six-week grid of days. m_year,
 * m_month, m_day and the time fields hold the choice; lists and cells show it. A change in a list
 * runs a slot that copies the list into the fields, while the setters go the other way and keep
 * that slot from running. After a new year or month, refreshDays() refills the cells and
 * updateSelection() then marks the chosen one; both count from firstCell(). slotPushBtnOk() hands
 * the choice out through dayClicked().
 */
#include "calendarwidget.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopWidget>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "Buzzer.h"
#include "CustomEventType.h"
#include "datecommoninfo.h"
#include "dropdownstyle.h"
#include "formdialogbg_h.h"
#include "wgtbackground.h"
#include "words.h"

namespace {

const char *const kButtonStyle =
    "background:#2DAC3A;color: #FFFFFF;border:0px solid #68CBF2;border-radius:5px;";

// Indexed by month - 1, which is also the index in the month list.
const char *const kMonthWords[12] = {"strJanuary", "strFebruary", "strMarch", "strApril", "strMay", "strJune",
                                     "strJuly", "strAugust", "strSeptember", "strOctober", "strNovember",
                                     "strDecember"};
// Sunday comes first, matching column 0 of the day grid.
const char *const kWeekWords[7] = {"strSUN", "strMON", "strTUE", "strWED", "strTHU", "strFRI", "strSAT"};

// Six rows of seven days. This holds any month: firstCell() is at most 7 and a month has at most
// 31 days, so 38 cells are the most needed.
constexpr int kCells = 42;

QFont pixelFont(int pixels)
{
    QFont font;
    font.setPixelSize(pixels);
    return font;
}

} // namespace

DayLabel::DayLabel(QWidget *parent)
    : QLabel(parent)
{
    setFixedSize(50, 50);
}

void DayLabel::setDay(int day, const QString &cellText)
{
    // The cell paints only the day number; the Chinese text stays the calendar's.
    Q_UNUSED(cellText)
    m_day = day;
    // There is no repaint here; refreshDays() calls setType() right after, and that one updates
    // the cell.
    m_text = QString::number(day);
}

// The type is kept in a dynamic property, not in a field; type() reads 0 until it is first set.
void DayLabel::setType(int type)
{
    setProperty("type", type);
    update();
}

int DayLabel::type() const
{
    return property("type").toInt();
}

void DayLabel::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void DayLabel::mousePressEvent(QMouseEvent *event)
{
    // The connected slot can refill the whole grid, this cell included, before emit returns, so
    // code after it must not count on the old type or day.
    emit signalClicked(type(), m_day);
    QLabel::mousePressEvent(event);
}

void DayLabel::enterEvent(QEvent *event)
{
    const int t = type();
    // Days of the neighbouring months do not light up under the pointer.
    if (t == eWeekday || t == eWeekend || t == eToday) {
        m_hovered = true;
        update();
    }
    QLabel::enterEvent(event);
}

void DayLabel::leaveEvent(QEvent *event)
{
    // Cleared without looking at the type, so a cell whose type changed under the pointer loses
    // its highlight too.
    m_hovered = false;
    update();
    QLabel::leaveEvent(event);
}

// Paints the cell alone, without QLabel's own painting: the number comes from m_text, not from the
// label's text.
void DayLabel::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int cx = (width() - 1) / 2;
    const int cy = (height() - 1) / 2;
    // Both corners belong to the rectangle: in a 50 pixel cell cx is 24, so it runs from 4 to 43
    // and is 40 pixels wide.
    const QRect circle(QPoint(cx - 20, cy - 20), QPoint(cx + 19, cy + 19));
    const QColor green(0x6B, 0xAF, 0x63);
    QColor text;
    // Highlight goes before type, so a selected or hovered today shows the filled circle in place
    // of its ring.
    if (m_hovered || m_selected) {
        painter.setPen(QPen(green, 1));
        painter.setBrush(green);
        painter.drawEllipse(circle);
        text = QColor(0xff, 0xff, 0xff);
    } else {
        switch (type()) {
        case eToday:
            painter.setPen(QPen(green, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(circle);
            text = QColor(0, 0, 0);
            break;
        case ePrevMonth:
        case eNextMonth:
            text = QColor(0xA0, 0xA2, 0xAA);
            break;
        case eWeekday:
            text = QColor(0, 0, 0);
            break;
        case eWeekend:
            text = QColor(0x5A, 0x62, 0x74);
            break;
        // A cell whose type is none of these stays empty.
        default:
            return;
        }
    }
    painter.setPen(text);
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}

CalendarWidget::CalendarWidget(QWidget *parent)
    : QDialog(parent)
    , m_bg(new Ui::FormDialogBg_H)
{
    m_bg->setupUi(this);
    m_bg->Bodywidget->setMinimumSize(520, 480);
    setObjectName(QStringLiteral("widgetCalendar"));
    // These flags replace those of QDialog, the window type included. With a parent the dialog is
    // thus a child widget inside it, and showEvent() relies on that when it moves in the parent's
    // coordinates.
    setWindowFlags(Qt::FramelessWindowHint);

    const QDate today = QDate::currentDate();
    m_year = today.year();
    m_month = today.month();
    m_day = today.day();
    m_minDateTime = QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0));
    m_maxDateTime = QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59));

    // The list changes made while the dialog is built must not beep.
    Buzzer *buzzer = Buzzer::instance();
    // The former state is kept and put back at the end, so a buzzer that was switched off stays
    // off.
    const bool wasEnabled = buzzer->isEnabled();
    buzzer->setBuzzerEnable(false);
    // Order matters: refreshDays() needs the cells and fillYears() the lists that initWidgets()
    // creates.
    initWidgets();
    refreshDays();
    fillYears();
    buzzer->setBuzzerEnable(wasEnabled);
}

CalendarWidget::~CalendarWidget()
{
    delete m_bg;
}

QComboBox *CalendarWidget::makeList(const QString &name, int width)
{
    // Made without a parent; the title row's layout gives it one when the list is added.
    auto *list = new QComboBox;
    list->setObjectName(name);
    list->setFixedSize(width, 40);
    list->setView(new QListView(list));
    list->setMaxVisibleItems(10);
    list->setFont(pixelFont(18));
    list->view()->setFont(pixelFont(18));
    list->setStyleSheet(dropDownStyle());
    return list;
}

QPushButton *CalendarWidget::makeButton(const char *wordKey)
{
    auto *button = new QPushButton(word(wordKey));
    button->setFixedSize(75, 30);
    button->setFont(pixelFont(18));
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QString::fromLatin1(kButtonStyle));
    return button;
}

// Builds the dialog from top to bottom: lists, week-day header, day grid, buttons. The signals are
// connected last, after the lists have their entries.
void CalendarWidget::initWidgets()
{
    auto *bodyLayout = new QGridLayout(m_bg->Bodywidget);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    auto *panel = new wgtBackground(m_bg->Bodywidget);
    panel->setBgColor(QColor(245, 245, 245, 255));
    bodyLayout->addWidget(panel);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setSpacing(0);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    auto *base = new QWidget(panel);
    base->setObjectName(QStringLiteral("baseWidget"));
    base->setMinimumSize(490, 460);
    panelLayout->addWidget(base);
    auto *baseLayout = new QVBoxLayout(base);
    baseLayout->setContentsMargins(20, 25, 20, 10);

    // Title row: the five lists.
    auto *title = new QWidget(base);
    title->setObjectName(QStringLiteral("widgetTitle"));
    title->setMinimumHeight(40);
    auto *titleLayout = new QHBoxLayout(title);
    titleLayout->setContentsMargins(14, 0, 14, 10);
    titleLayout->setSpacing(0);
    m_yearList = makeList(QStringLiteral("comboBox_Year"), 100);
    m_monthList = makeList(QStringLiteral("comboBox_Month"), 120);
    m_hourList = makeList(QStringLiteral("comboBox_Hour"), 80);
    m_minuteList = makeList(QStringLiteral("comboBox_Min"), 80);
    m_secondList = makeList(QStringLiteral("comboBox_Sec"), 80);
    // The first colon stands between hours and minutes, the second between minutes and seconds;
    // setFormat() shows and hides them by this order.
    for (int i = 0; i < 2; ++i) {
        auto *colon = new QLabel(QObject::tr(":"));
        colon->setMinimumWidth(4);
        colon->setStyleSheet(QStringLiteral("color:#cadfff; font-size:16px;"));
        m_colons.append(colon);
    }
    m_colons.first()->setObjectName(QStringLiteral("label_splite"));
    titleLayout->addWidget(m_yearList);
    titleLayout->addStretch(1);
    titleLayout->addWidget(m_monthList);
    titleLayout->addStretch(1);
    titleLayout->addWidget(m_hourList);
    titleLayout->addWidget(m_colons.at(0));
    titleLayout->addWidget(m_minuteList);
    titleLayout->addWidget(m_colons.at(1));
    titleLayout->addWidget(m_secondList);
    titleLayout->addStretch(1);
    baseLayout->addWidget(title);

    // The order of the entries carries the values: the month is the index plus 1, and hours,
    // minutes and seconds are the index itself. The slots and setters convert this way, so nothing
    // may be put in front.
    for (const char *key : kMonthWords)
        m_monthList->addItem(word(key));
    for (int i = 0; i < 24; ++i)
        m_hourList->addItem(QString::asprintf("%02d", i));
    for (int i = 0; i < 60; ++i) {
        m_minuteList->addItem(QString::asprintf("%02d", i));
        m_secondList->addItem(QString::asprintf("%02d", i));
    }

    // Week-day header, Sunday first.
    m_weekRow = new QWidget(base);
    m_weekRow->setObjectName(QStringLiteral("widgetWeek"));
    auto *weekLayout = new QHBoxLayout(m_weekRow);
    weekLayout->setContentsMargins(0, 0, 0, 0);
    weekLayout->setSpacing(0);
    for (int i = 0; i < 7; ++i) {
        auto *label = new QLabel(word(kWeekWords[i]), m_weekRow);
        label->setObjectName(QStringLiteral("labelWeek"));
        label->setFixedSize(90, 35);
        label->setFont(pixelFont(18));
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("QLabel{color:#83A0E0; font-size:16px;}"));
        // The first and last columns are the weekend. The object name has to change with the
        // style, as its selector matches labelWeekend only.
        if (i == 0 || i == 6) {
            label->setProperty("weekend", true);
            label->setObjectName(QStringLiteral("labelWeekend"));
            label->setStyleSheet(QStringLiteral("QLabel#labelWeekend{color:#718BC1;}"));
        }
        // Kept in the order of kWeekWords, so that retranslateWeek() can use the same index for
        // both.
        m_weekLabels.append(label);
        weekLayout->addWidget(label);
    }
    baseLayout->addWidget(m_weekRow);

    m_dayGrid = new QWidget(base);
    m_dayGrid->setMinimumSize(490, 300);
    auto *grid = new QGridLayout(m_dayGrid);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < kCells; ++i) {
        auto *cell = new DayLabel(m_dayGrid);
        cell->setObjectName(QStringLiteral("labelDay"));
        cell->setAlignment(Qt::AlignCenter);
        cell->setFont(pixelFont(18));
        if (i % 7 == 0 || i % 7 == 6)
            cell->setProperty("weekend", true);
        // Cells fill row by row: cell 16 lies in row 2, column 2. The column is the week day, and
        // refreshDays() uses the same i % 7 to tell weekends.
        grid->addWidget(cell, i / 7, i % 7);
        connect(cell, &DayLabel::signalClicked, this, &CalendarWidget::sltDayClicked);
        m_dayCells.append(cell);
    }
    baseLayout->addWidget(m_dayGrid, 1);

    auto *buttons = new QWidget(base);
    buttons->setFixedSize(490, 80);
    auto *buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->setContentsMargins(25, 20, 0, 10);
    buttonLayout->addItem(new QSpacerItem(200, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_btnNow = makeButton("strNow");
    m_btnSure = makeButton("strSure");
    m_btnQuit = makeButton("strQuit");
    m_btnNow->setObjectName(QStringLiteral("btnNow"));
    m_btnSure->setObjectName(QStringLiteral("btnSure"));
    m_btnQuit->setObjectName(QStringLiteral("btnQuit"));
    buttonLayout->addWidget(m_btnNow);
    buttonLayout->addSpacing(50);
    buttonLayout->addWidget(m_btnSure);
    buttonLayout->addSpacing(50);
    buttonLayout->addWidget(m_btnQuit);
    baseLayout->addWidget(buttons);

    // Connected after the month and time lists were filled, because the first entry added to an
    // empty list changes its current index and would run the slot.
    connect(m_yearList, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CalendarWidget::sltComboBoxDateChange);
    connect(m_monthList, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CalendarWidget::sltComboBoxDateChange);
    for (QComboBox *list : {m_hourList, m_minuteList, m_secondList})
        connect(list, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &CalendarWidget::sltComboBoxTimeChange);
    connect(m_btnNow, &QPushButton::clicked, this, &CalendarWidget::slotPushBtnRtn);
    connect(m_btnSure, &QPushButton::clicked, this, &CalendarWidget::slotPushBtnOk);
    connect(m_btnQuit, &QPushButton::clicked, this, &CalendarWidget::slotPushBtnEsc);
}

void CalendarWidget::fillYears()
{
    // Clearing and filling change the current index. With signals on, the slot would beep and, on
    // a visible dialog, overwrite m_year with a passing entry.
    m_yearList->blockSignals(true);
    m_yearList->clear();
    for (int y = m_minDateTime.date().year(); y <= m_maxDateTime.date().year(); ++y)
        m_yearList->addItem(QString::number(y));
    m_yearList->setCurrentIndex(m_yearList->findText(QString::number(m_year)));
    m_yearList->blockSignals(false);
    // Brings the month list in line with m_month; after initWidgets() it still stands on its first
    // entry.
    setMonth(m_month);
}

int CalendarWidget::firstCell() const
{
    // A month starting on a Sunday starts in the second row.
    const int w = DateCommonInfo::weekdayOfFirst(m_year, m_month);
    // The result is 1 to 7, so at least one day of the previous month leads the grid, and its
    // cells offer a way back by a click.
    return w == 0 ? 7 : w;
}

// Fills the cells in three runs: the end of the previous month, the shown month, the start of the
// next. It sets numbers and types but leaves the selection alone, so callers follow it with
// updateSelection() when the chosen day may have moved.
void CalendarWidget::refreshDays()
{
    const int s = firstCell();
    const int n = DateCommonInfo::daysInMonth(m_year, m_month);
    // January borrows from December of the year before, and December from January of the year
    // after.
    const int prevYear = m_month == 1 ? m_year - 1 : m_year;
    const int prevMonth = m_month == 1 ? 12 : m_month - 1;
    const int nextYear = m_month == 12 ? m_year + 1 : m_year;
    const int nextMonth = m_month == 12 ? 1 : m_month + 1;
    const int p = DateCommonInfo::daysInMonth(prevYear, prevMonth);
    for (int i = 0; i < kCells; ++i) {
        DayLabel *cell = m_dayCells.at(i);
        if (i < s) {
            // Counts up to the last day p of the previous month: with p = 28 and s = 3 the cells
            // 0, 1 and 2 get 26, 27 and 28.
            const int day = p - s + 1 + i;
            cell->setDay(day, DateCommonInfo::dayCellText(prevYear, prevMonth, day));
            cell->setType(DayLabel::ePrevMonth);
        } else if (i < s + n) {
            // Cell s is day 1 of the shown month.
            const int day = i - s + 1;
            cell->setDay(day, DateCommonInfo::dayCellText(m_year, m_month, day));
            cell->setType(i % 7 == 0 || i % 7 == 6 ? DayLabel::eWeekend : DayLabel::eWeekday);
        } else {
            // Starts again at 1 in the first cell after the month: with s = 3 and n = 31 that is
            // cell 34.
            const int day = i - s - n + 1;
            cell->setDay(day, DateCommonInfo::dayCellText(nextYear, nextMonth, day));
            cell->setType(DayLabel::eNextMonth);
        }
    }
    const QDate today = QDate::currentDate();
    // Done after the loop, because today replaces the weekday or weekend type set there. The cell
    // is found as in cellOf(): with s = 3, the 10th is cell 12.
    if (today.year() == m_year && today.month() == m_month)
        m_dayCells.at(s + today.day() - 1)->setType(DayLabel::eToday);
}

void CalendarWidget::updateSelection()
{
    // value() gives null for an index outside the grid; the old mark is then removed and none is
    // set.
    DayLabel *cell = m_dayCells.value(firstCell() + m_day - 1);
    if (m_selectedCell && m_selectedCell != cell)
        m_selectedCell->setSelected(false);
    m_selectedCell = cell;
    if (cell)
        cell->setSelected(true);
}

DayLabel *CalendarWidget::cellOf(int day) const
{
    return m_dayCells.value(firstCell() + day - 1);
}

void CalendarWidget::setListIndex(QComboBox *list, int index, bool dateList)
{
    // A value set by the program runs no slot and makes no sound.
    const auto slot = dateList ? &CalendarWidget::sltComboBoxDateChange : &CalendarWidget::sltComboBoxTimeChange;
    // The slot must be the one initWidgets() connected to this list. With the wrong dateList the
    // disconnect would find nothing, and the connect would add a second slot.
    disconnect(list, QOverload<int>::of(&QComboBox::currentIndexChanged), this, slot);
    list->setCurrentIndex(index);
    connect(list, QOverload<int>::of(&QComboBox::currentIndexChanged), this, slot);
}

void CalendarWidget::setYear(int year)
{
    m_year = year;
    setListIndex(m_yearList, m_yearList->findText(QString::number(year)), true);
}

void CalendarWidget::setMonth(int month)
{
    m_month = month;
    // Months count from 1, list entries from 0.
    setListIndex(m_monthList, month - 1, true);
}

void CalendarWidget::setHour(int hour)
{
    m_hour = hour;
    setListIndex(m_hourList, hour, false);
}

void CalendarWidget::setMinute(int minute)
{
    m_minute = minute;
    setListIndex(m_minuteList, minute, false);
}

void CalendarWidget::setSecond(int second)
{
    m_second = second;
    setListIndex(m_secondList, second, false);
}

// Sets all fields before the grid is drawn: refreshDays() needs the year and month, and
// updateSelection() also the day. The setters run no slot, so no half-changed date is shown in
// between.
void CalendarWidget::setDateTime(const QDateTime &dateTime)
{
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    setYear(date.year());
    setMonth(date.month());
    m_day = date.day();
    setHour(time.hour());
    setMinute(time.minute());
    setSecond(time.second());
    refreshDays();
    updateSelection();
}

void CalendarWidget::showMonth(int year, int month)
{
    // The steps stop at the ends of the year list, the years the device clock can hold.
    const QDate first(year, month, 1);
    // Compares first days of months, so with the default range December 2099 is still shown and
    // January 2100 is refused. On a refusal year, month and day stay as they were.
    if (first < QDate(m_minDateTime.date().year(), 1, 1) || first > QDate(m_maxDateTime.date().year(), 12, 1))
        return;
    setYear(year);
    setMonth(month);
    // Keeps the day valid in a shorter month: from 31 January a step forward gives 28 or 29
    // February.
    m_day = qMin(m_day, DateCommonInfo::daysInMonth(year, month));
    refreshDays();
}

void CalendarWidget::sltDayClicked(int type, int day)
{
    Buzzer::instance()->beep();
    // A day of a neighbouring month turns the page but is not chosen itself: m_day keeps its
    // number, cut to the length of the new month. The cells have been refilled by the time
    // updateSelection() runs.
    if (type == DayLabel::ePrevMonth)
        sltShowPrevMonth();
    else if (type == DayLabel::eNextMonth)
        sltShowNextMonth();
    else if (type == DayLabel::eWeekday || type == DayLabel::eWeekend || type == DayLabel::eToday)
        m_day = day;
    updateSelection();
}

void CalendarWidget::sltShowPrevMonth()
{
    Buzzer::instance()->beep();
    showMonth(m_month == 1 ? m_year - 1 : m_year, m_month == 1 ? 12 : m_month - 1);
}

void CalendarWidget::sltShowNextMonth()
{
    Buzzer::instance()->beep();
    showMonth(m_month == 12 ? m_year + 1 : m_year, m_month == 12 ? 1 : m_month + 1);
}

void CalendarWidget::sltComboBoxDateChange(int index)
{
    Q_UNUSED(index)
    Buzzer::instance()->beep();
    // isVisible() is also false while the dialog itself is not shown, so the fields then keep
    // their values. One visible list is enough to go on, for formats with a year or a month alone.
    if (!m_yearList->isVisible() && !m_monthList->isVisible())
        return;
    m_year = m_yearList->currentText().toInt();
    m_month = m_monthList->currentIndex() + 1;
    // Done before the grid is redrawn, so the selection cannot land on a day of the next month.
    m_day = qMin(m_day, DateCommonInfo::daysInMonth(m_year, m_month));
    refreshDays();
    updateSelection();
}

void CalendarWidget::sltComboBoxTimeChange(int index)
{
    Q_UNUSED(index)
    Buzzer::instance()->beep();
    // Same guard as for the date lists: changes are ignored while none of the three lists can be
    // seen.
    if (!m_hourList->isVisible() && !m_minuteList->isVisible() && !m_secondList->isVisible())
        return;
    m_hour = m_hourList->currentIndex();
    m_minute = m_minuteList->currentIndex();
    m_second = m_secondList->currentIndex();
}

// Connected to btnNow: takes over the present date and time and leaves the dialog open, so the
// choice must still be confirmed.
void CalendarWidget::slotPushBtnRtn()
{
    Buzzer::instance()->beep();
    setDateTime(QDateTime::currentDateTime());
}

void CalendarWidget::slotPushBtnNow()
{
    Buzzer::instance()->beep();
    slotPushBtnRtn();
}

void CalendarWidget::slotPushBtnOk()
{
    Buzzer::instance()->beep();
    // Uses all the fields, also those whose lists setFormat() has hidden; milliseconds are 0.
    emit dayClicked(QDateTime(QDate(m_year, m_month, m_day), QTime(m_hour, m_minute, m_second, 0)));
    close();
}

// Leaves without dayClicked(), so the listener learns of the closing but gets no date.
void CalendarWidget::slotPushBtnEsc()
{
    Buzzer::instance()->beep();
    emit wgtClose();
    close();
}

// Shows the parts whose letters occur in the format. Case matters: 'M' is the month, 'm' the
// minute. "yyyy-MM" leaves the year and month lists, "hh:mm" the hours, the first colon and the
// minutes. Hidden parts keep their values.
void CalendarWidget::setFormat(const QString &format)
{
    m_format = format;
    const bool y = format.contains(QLatin1Char('y'));
    const bool mo = format.contains(QLatin1Char('M'));
    const bool d = format.contains(QLatin1Char('d'));
    const bool h = format.contains(QLatin1Char('h')) || format.contains(QLatin1Char('H'));
    const bool mi = format.contains(QLatin1Char('m'));
    const bool s = format.contains(QLatin1Char('s'));
    m_yearList->setVisible(y);
    m_monthList->setVisible(mo);
    m_weekRow->setVisible(d);
    m_dayGrid->setVisible(d);
    m_hourList->setVisible(h);
    m_colons.at(0)->setVisible(h);
    m_minuteList->setVisible(mi);
    m_secondList->setVisible(s);
    m_colons.at(1)->setVisible(s);
    // For a format of time alone this button is hidden.
    m_btnNow->setVisible(y || mo || d);
}

void CalendarWidget::setDateRange(const QDateTime &min, const QDateTime &max)
{
    // A range that is empty or reversed is ignored and the old one stays. showMonth() follows new
    // limits at once, the year list when fillYears() runs.
    if (min < max) {
        m_minDateTime = min;
        m_maxDateTime = max;
    }
}

void CalendarWidget::getDateRange(QDateTime *min, QDateTime *max) const
{
    *min = m_minDateTime;
    *max = m_maxDateTime;
}

void CalendarWidget::setTranslucent()
{
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
}

void CalendarWidget::retranslateWeek()
{
    for (int i = 0; i < m_weekLabels.size(); ++i)
        m_weekLabels.at(i)->setText(word(kWeekWords[i]));
}

bool CalendarWidget::event(QEvent *event)
{
    // The language event ends here after the week-day names are read again; other events go on to
    // QDialog.
    if (event->type() == QEvent::Type(eEventLanguage)) {
        retranslateWeek();
        return true;
    }
    return QDialog::event(event);
}

// Centres the dialog each time it is shown, in its parent or, without one, on the primary screen.
void CalendarWidget::showEvent(QShowEvent *event)
{
    const int w = width();
    const int h = height();
    if (QWidget *p = parentWidget()) {
        // In a parent 800 wide, a dialog 520 wide starts at 399 - 259 = 140, which leaves 140 on
        // both sides.
        move((p->width() - 1) / 2 - (w - 1) / 2, (p->height() - 1) / 2 - (h - 1) / 2);
    } else if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect g = screen->geometry();
        // right() and bottom() are the last pixels inside, so the halved sums give the middle also
        // for a screen that does not start at 0.
        move((g.left() + g.right()) / 2 - (w - 1) / 2, (g.top() + g.bottom()) / 2 - (h - 1) / 2);
    }
    QDialog::showEvent(event);
}
