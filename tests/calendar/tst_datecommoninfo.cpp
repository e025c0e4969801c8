/*
 * Checks calendar answers: festival and lunar texts, solar terms, month lengths, weekdays and year
 * names. The functions under test take plain numbers and are called without an object, so the
 * tests share no state and can run in any order. Some compare hand-picked dates with fixed texts;
 * others sweep whole ranges of years and compare the answers with QDate or with another table of
 * the same class.
 */
#include <QDate>
#include <QtTest>

#include "datecommoninfo.h"

class TstDateCommonInfo : public QObject
{
    Q_OBJECT

private slots:
    void dayCellText_data();
    void dayCellText();
    void outsideTheTables_data();
    void outsideTheTables();
    void lunarYearsMatchNewYears();
    void solarTermsInTheirHalves();
    void lunarDateText();
    void daysInMonth_data();
    void daysInMonth();
    void weekdayOfFirst();
    void yearName_data();
    void yearName();
};

// The rows settle which text a day cell shows when several could apply, and when it stays empty.
void TstDateCommonInfo::dayCellText_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    QTest::newRow("spring festival 2024") << QDate(2024, 2, 10) << QStringLiteral("春节");
    QTest::newRow("lantern 2024") << QDate(2024, 2, 24) << QStringLiteral("元宵节");
    QTest::newRow("mid-autumn 2024") << QDate(2024, 9, 17) << QStringLiteral("中秋节");
    // The day before new year's day 2024: the last day of a lunar year has no text of its own.
    QTest::newRow("lunar 12-30") << QDate(2024, 2, 9) << QString();
    // This date is also lunar new year's day, so the row proves that the Gregorian festival comes
    // first.
    QTest::newRow("gregorian festival wins") << QDate(2010, 2, 14) << QStringLiteral("情人节");
    // The first day of a lunar month shows the month's name, with a prefix for a leap month; the
    // next row shows that the second day is blank.
    QTest::newRow("first of leap 2nd month") << QDate(2023, 3, 22) << QStringLiteral("闰二月");
    QTest::newRow("second of leap month") << QDate(2023, 3, 23) << QString();
    QTest::newRow("first of leap 6th month") << QDate(2025, 7, 25) << QStringLiteral("闰六月");
    // The eleventh month goes by the name 冬月, and the leap prefix is put before that name.
    QTest::newRow("first of leap 11th month") << QDate(2033, 12, 22) << QStringLiteral("闰冬月");
    QTest::newRow("month name") << QDate(2025, 6, 25) << QStringLiteral("六月");
    QTest::newRow("start of spring") << QDate(2024, 2, 4) << QStringLiteral("立春");
    QTest::newRow("winter solstice") << QDate(2024, 12, 21) << QStringLiteral("冬至");
    QTest::newRow("christmas eve") << QDate(2024, 12, 24) << QStringLiteral("圣诞节");
    QTest::newRow("national day") << QDate(2024, 10, 1) << QStringLiteral("国庆节");
    QTest::newRow("spring festival 1987") << QDate(1987, 1, 29) << QStringLiteral("春节");
    // Lunar 2-2: counting 30 days from new year's day, January 29, gives February 28 as lunar 2-1,
    // so March 1 is the second day.
    QTest::newRow("dragon raises head") << QDate(1987, 3, 1) << QStringLiteral("龙抬头");
}

void TstDateCommonInfo::dayCellText()
{
    QFETCH(QDate, date);
    QFETCH(QString, text);
    QCOMPARE(DateCommonInfo::dayCellText(date.year(), date.month(), date.day()), text);
}

// Dates just outside the supported years must give empty text, even those with a fixed Gregorian
// festival, such as New Year's Day. January 29, 1968 lies one day before that year's lunar new
// year and so belongs to lunar 1967.
void TstDateCommonInfo::outsideTheTables_data()
{
    QTest::addColumn<QDate>("date");
    QTest::newRow("1967") << QDate(1967, 6, 1);
    QTest::newRow("1968 before the first new year") << QDate(1968, 1, 29);
    QTest::newRow("2039 new year's day") << QDate(2039, 1, 1);
    QTest::newRow("2041") << QDate(2041, 2, 1);
    QTest::newRow("2099 christmas eve") << QDate(2099, 12, 24);
}

void TstDateCommonInfo::outsideTheTables()
{
    // Under the sanitizers an out-of-range table read would abort here.
    QFETCH(QDate, date);
    QCOMPARE(DateCommonInfo::dayCellText(date.year(), date.month(), date.day()), QString());
    QCOMPARE(DateCommonInfo::solarTerm(date.year(), date.month(), date.day()), QString());
    // The lunar table reaches further than the other two: the walk in lunarYearsMatchNewYears gets
    // lunar dates up to the eve of new year 2040, so January 1, 2039 does have one.
    if (date.year() != 2039)
        QCOMPARE(DateCommonInfo::lunarDateText(date.year(), date.month(), date.day()), QString());
}

// The two lunar tables agree: walking every day from one new year to the next gives day 1 of
// month 1 exactly at the next table entry, and the walk never runs off its year.
void TstDateCommonInfo::lunarYearsMatchNewYears()
{
    // Stops at 2039 because the loop also reads the new year of the following year.
    for (int year = 1968; year < 2040; ++year) {
        const int start = DateCommonInfo::springFestival(year);
        const int next = DateCommonInfo::springFestival(year + 1);
        // The table packs month and day into one number, month in the high byte: February 10 is
        // 0x020A, where the shift gives 2 and the mask gives 10.
        const QDate first(year, start >> 8, start & 0xFF);
        const QDate following(year + 1, next >> 8, next & 0xFF);
        int lm = 0;
        int ld = 0;
        QVERIFY(DateCommonInfo::lunarDate(first.year(), first.month(), first.day(), &lm, &ld));
        QCOMPARE(lm, 1);
        QCOMPARE(ld, 1);
        // The eve of the next new year must still be in month 12. If the month lengths added up to
        // a day too few or too many, the month or the day number here would be wrong.
        const QDate last = following.addDays(-1);
        QVERIFY(DateCommonInfo::lunarDate(last.year(), last.month(), last.day(), &lm, &ld));
        QCOMPARE(lm, 12);
        QVERIFY2(ld == 29 || ld == 30, qPrintable(QString::number(year)));
    }
}

// Each month from 1970 to 2038 must have exactly one term before the 15th and one after it. A term
// on the 15th itself fails, so the two halves cannot be confused.
void TstDateCommonInfo::solarTermsInTheirHalves()
{
    for (int year = 1970; year <= 2038; ++year) {
        for (int month = 1; month <= 12; ++month) {
            int firsts = 0;
            int seconds = 0;
            for (int day = 1; day <= DateCommonInfo::daysInMonth(year, month); ++day) {
                // An empty text means that no term falls on this day.
                if (DateCommonInfo::solarTerm(year, month, day).isEmpty())
                    continue;
                QVERIFY(day != 15);
                if (day < 15)
                    ++firsts;
                else
                    ++seconds;
                QVERIFY(day <= 30);
            }
            QVERIFY2(firsts == 1 && seconds == 1, qPrintable(QStringLiteral("%1-%2").arg(year).arg(month)));
        }
    }
}

// Other days give month and day, but the first of a month gives the month name alone. February 10,
// 2024 therefore reads 正月 here, while dayCellText shows the festival for the same date.
void TstDateCommonInfo::lunarDateText()
{
    QCOMPARE(DateCommonInfo::lunarDateText(2024, 1, 1), QStringLiteral("冬月二十"));
    QCOMPARE(DateCommonInfo::lunarDateText(2024, 2, 10), QStringLiteral("正月"));
    QCOMPARE(DateCommonInfo::lunarDateText(2023, 3, 22), QStringLiteral("闰二月"));
}

// The February rows cover the century rule: 2000 is divisible by 400 and has 29 days, 1900 is not
// and has 28. A month outside 1 to 12 is no error but gives 30.
void TstDateCommonInfo::daysInMonth_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("days");
    QTest::newRow("February 2000") << 2000 << 2 << 29;
    QTest::newRow("February 1900") << 1900 << 2 << 28;
    QTest::newRow("February 2024") << 2024 << 2 << 29;
    QTest::newRow("April") << 2024 << 4 << 30;
    QTest::newRow("December") << 2024 << 12 << 31;
    QTest::newRow("month 13") << 2024 << 13 << 30;
}

void TstDateCommonInfo::daysInMonth()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, days);
    QCOMPARE(DateCommonInfo::daysInMonth(year, month), days);
}

void TstDateCommonInfo::weekdayOfFirst()
{
    // Against Qt's own calendar, which counts independently of the formula.
    for (int year = 1970; year <= 2099; ++year) {
        // Qt counts Monday as 1 to Sunday as 7; the remainder turns Sunday into 0 and leaves the
        // rest, which is the numbering weekdayOfFirst uses.
        for (int month = 1; month <= 12; ++month)
            QCOMPARE(DateCommonInfo::weekdayOfFirst(year, month), QDate(year, month, 1).dayOfWeek() % 7);
    }
}

void TstDateCommonInfo::yearName_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("name");
    // Names repeat in cycles of 10 and 12 counted from 1924: 2024 is 100 years on, remainder 0
    // gives 甲 and remainder 4 gives 辰, the dragon.
    QTest::newRow("2024") << 2024 << QStringLiteral("甲辰龙年");
    QTest::newRow("1925") << 1925 << QStringLiteral("乙丑牛年");
    // The start year of the cycle itself has no name; names begin with 1925.
    QTest::newRow("1924") << 1924 << QString();
}

void TstDateCommonInfo::yearName()
{
    QFETCH(int, year);
    QFETCH(QString, name);
    QCOMPARE(DateCommonInfo::yearName(year), name);
}

// Creates no application object, which is enough as long as nothing here needs an event loop or a
// widget.
QTEST_APPLESS_MAIN(TstDateCommonInfo)
#include "tst_datecommoninfo.moc"
