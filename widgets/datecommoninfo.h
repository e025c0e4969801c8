#ifndef DATECOMMONINFO_H
#define DATECOMMONINFO_H

#include <QObject>
#include <QString>

// Date arithmetic of the calendar dialog: the Gregorian month layout and the Chinese calendar
// texts of a day (festivals, solar terms, lunar month and day names, sexagenary year names).
// The Chinese calendar comes from tables of fixed years, never from astronomy; outside those
// years its operations give an empty text. Months and days are 1-based, weekdays 0 (Sunday)
// to 6. Every operation is static; no instance is made.
class DateCommonInfo : public QObject
{
    Q_OBJECT

public:
    DateCommonInfo() = delete;

    static int daysBeforeMonth(int year, int month);
    static int weekdayOfFirst(int year, int month);
    static int daysInMonth(int year, int month);
    static bool isLeapYear(int year);

    static QString gregorianFestival(int month, int day);
    // A leap month (negative number) has no festival.
    static QString lunarFestival(int lunarMonth, int lunarDay);
    // Defined for 1970 to 2038.
    static QString solarTerm(int year, int month, int day);

    // Festival, solar term or lunar month name of a day (1970-01-01 to 2038-12-31), or empty.
    static QString dayCellText(int year, int month, int day);
    // The lunar date as text (1968-01-30 to 2040-12-31), or empty.
    static QString lunarDateText(int year, int month, int day);
    static QString yearName(int year);
    // (month << 8) | day of the year's lunar new year (1968 to 2040), 0 outside.
    static int springFestival(int year);

    // The lunar month (-L for the leap month after month L) and day of a Gregorian date; false
    // outside 1968-01-30 to 2040-12-31.
    static bool lunarDate(int year, int month, int day, int *lunarMonth, int *lunarDay);
};

#endif // DATECOMMONINFO_H
