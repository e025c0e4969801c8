/*
 * Checks that the clock label shows the current time as soon as it is built and then renews its
 * text by itself.
 */
#include <QDateTime>
#include <QRegularExpression>
#include <QtTest>

#include "wgtdatetime.h"

class TstClockLabel : public QObject
{
    Q_OBJECT

private slots:
    void showsTheTimeAtOnceAndEverySecond();
};

void TstClockLabel::showsTheTimeAtOnceAndEverySecond()
{
    const QDateTime before = QDateTime::currentDateTime();
    wgtDateTime clock;
    const QDateTime shown = QDateTime::fromString(clock.text(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    QVERIFY2(shown.isValid(), qPrintable(clock.text()));
    QVERIFY(qAbs(shown.secsTo(before)) <= 1);
    QCOMPARE(clock.size(), QSize(140, 35));
    QCOMPARE(clock.textFormat(), Qt::PlainText);

    const QString first = clock.text();
    // The text has whole seconds, so one tick changes it; 2500 ms allows for a late one.
    QTRY_VERIFY_WITH_TIMEOUT(clock.text() != first, 2500);
}

QTEST_MAIN(TstClockLabel)
#include "tst_clocklabel.moc"
