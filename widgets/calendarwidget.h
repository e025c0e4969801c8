/*
 * Declares a modal date-and-time picker and the day cell its grid is built from. A pressed cell
 * reports its type and day number through signalClicked, whose arguments match those of
 * sltDayClicked, where the dialog can tell a day of the shown month from one of a neighbouring
 * month. The chosen moment is held as six separate integers beside the drop-down lists and the
 * grid, so a change to one of them has to be carried over to the others to keep the screen and the
 * value in step.
 */
#ifndef CALENDARWIDGET_H
#define CALENDARWIDGET_H

#include <QDateTime>
#include <QDialog>
#include <QLabel>
#include <QList>
#include <QString>

class QComboBox;
class QPushButton;

namespace Ui {
class FormDialogBg_H;
}

// One day cell of the calendar grid: paints its day number, a hover or selection circle and
// today's ring, and reports presses with its day type.
class DayLabel : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY(DayLabel)

public:
    // Day types kept in the property "type".
    enum Type { ePrevMonth = 0, eNextMonth = 1, eWeekday = 2, eWeekend = 3, eToday = 5 };

    explicit DayLabel(QWidget *parent = nullptr);

    // The number and the text are handed in separately, so day() returns the number whatever text
    // the cell carries.
    void setDay(int day, const QString &cellText);
    int day() const { return m_day; }
    void setType(int type);
    int type() const;
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isHovered() const { return m_hovered; }

signals:
    // The type has to travel with the day: 42 cells hold at least 11 days of other months, so a
    // number such as 30 can appear twice in one grid.
    void signalClicked(int ntype, int day);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int m_day = 0;
    QString m_text;
    bool m_hovered = false;
    bool m_selected = false;
};

// The modal date-and-time picker: year, month, hour, minute and second lists over a 6 x 7
// month grid, with strNow, strSure and strQuit; strSure hands the value out through dayClicked.
class CalendarWidget : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(CalendarWidget)

public:
    explicit CalendarWidget(QWidget *parent = nullptr);
    ~CalendarWidget() override;

    void setDateTime(const QDateTime &dateTime);
    void setFormat(const QString &format);
    // Stores the number alone, with no range check and no repaint; the selected cell stays what it
    // was.
    void setDay(int day) { m_day = day; }
    void setDateRange(const QDateTime &min, const QDateTime &max);
    void getDateRange(QDateTime *min, QDateTime *max) const;
    void setTranslucent();

    int year() const { return m_year; }
    int month() const { return m_month; }
    int day() const { return m_day; }
    int hour() const { return m_hour; }
    int minute() const { return m_minute; }
    int second() const { return m_second; }
    DayLabel *cellOf(int day) const;
    // An index outside the list, such as 42 in a full grid, gives nullptr instead of failing.
    DayLabel *cell(int index) const { return m_dayCells.value(index); }
    // Null as long as no cell has been selected, so callers have to check it.
    DayLabel *selectedCell() const { return m_selectedCell; }

signals:
    void dayClicked(QDateTime dateTime);
    void wgtClose();
    void selectDayChanged(QDateTime dateTime);

public slots:
    void sltDayClicked(int type, int day);
    void sltShowPrevMonth();
    void sltShowNextMonth();
    void sltComboBoxDateChange(int index);
    void sltComboBoxTimeChange(int index);
    void slotPushBtnRtn();
    void slotPushBtnNow();
    void slotPushBtnOk();
    void slotPushBtnEsc();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void initWidgets();
    QComboBox *makeList(const QString &name, int width);
    QPushButton *makeButton(const char *wordKey);
    void fillYears();
    void refreshDays();
    void updateSelection();
    int firstCell() const;
    void showMonth(int year, int month);
    void setYear(int year);
    void setMonth(int month);
    void setHour(int hour);
    void setMinute(int minute);
    void setSecond(int second);
    void setListIndex(QComboBox *list, int index, bool dateList);
    void retranslateWeek();

    // The one pointer member without a default, so the constructor has to set it before anything
    // reads it.
    Ui::FormDialogBg_H *m_bg;
    QComboBox *m_yearList = nullptr;
    QComboBox *m_monthList = nullptr;
    QComboBox *m_hourList = nullptr;
    QComboBox *m_minuteList = nullptr;
    QComboBox *m_secondList = nullptr;
    QList<QLabel *> m_colons;
    QList<QLabel *> m_weekLabels;
    QList<DayLabel *> m_dayCells;
    QWidget *m_weekRow = nullptr;
    QWidget *m_dayGrid = nullptr;
    QPushButton *m_btnNow = nullptr;
    QPushButton *m_btnSure = nullptr;
    QPushButton *m_btnQuit = nullptr;
    // Case matters here: MM is the month and mm the minute. Two spaces part date and time, as in
    // "2024/03/05  07:08:09", and text parsed with this format needs both.
    QString m_format = QStringLiteral("yyyy/MM/dd  HH:mm:ss");
    // Month 0 and day 0 exist in no calendar, so these fields form no valid date until they are
    // set.
    int m_year = 0;
    int m_month = 0;
    int m_day = 0;
    int m_hour = 0;
    int m_minute = 0;
    int m_second = 0;
    // Both limits start as invalid QDateTime values, which isValid() tells apart from limits that
    // were set.
    QDateTime m_minDateTime;
    QDateTime m_maxDateTime;
    DayLabel *m_selectedCell = nullptr;
};

#endif // CALENDARWIDGET_H
