/*
 * Checks how an event id is turned into its text, colour and level, against fixed expected values.
 * The table is filled once, before the first test, and the tests then only read it through free
 * functions. Most cases are data rows run by one test; the rest walk the whole id range and try a
 * missing language.
 */
#include <QtTest>

#include "LanguageInterface.h"
#include "eventtable.h"

// Words are their own numbers, so a text shows which words it was built from.
class NumberWords : public LanguageInterface
{
public:
    void setLanguage(int) override {}
    QList<LangIDString> getAllLanguage() override { return {}; }
    QString getWord(int n) override { return QStringLiteral("w%1").arg(n); }
    QString getWord(QString) override { return QString(); }
};

class TstEventTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initEventTable(); }
    void entries_data();
    void entries();
    void tableHoldsExactly238Ids();
    void noLanguageGivesEmptyText();
};

void TstEventTable::entries_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("color");
    QTest::newRow("0 single") << 0 << "w2497" << "#009325";
    QTest::newRow("2 red") << 2 << "w2496" << "#FF0000";
    QTest::newRow("7 orange") << 7 << "w3387" << "#ffaa00";
    QTest::newRow("10 occurs") << 10 << "w2419" << "#FF0000";
    // Rows 10 and 11 share word 2419. The second is the cleared form, so word 14 is joined on with
    // a dash and the colour changes from #FF0000 to #009325.
    QTest::newRow("11 cleared") << 11 << "w2419-w14" << "#009325";
    QTest::newRow("44 low word") << 44 << "w27" << "#009325";
    QTest::newRow("49 range pair") << 49 << "w1684" << "#FF0000";
    QTest::newRow("62 last of range") << 62 << "w3402-w14" << "#009325";
    QTest::newRow("113 range end") << 113 << "w1701" << "#ffaa00";
    QTest::newRow("236 cleared") << 236 << "w3421-w14" << "#009325";
    QTest::newRow("237 last") << 237 << "w3995" << "#FF0000";
    // An id past the table is not an error: its text id is 0, so the text becomes word 0 with the
    // cleared suffix, in the cleared colour.
    QTest::newRow("238 outside") << 238 << "w0-w14" << "#009325";
    QTest::newRow("500 outside") << 500 << "w0-w14" << "#009325";
}

void TstEventTable::entries()
{
    QFETCH(int, id);
    QFETCH(QString, text);
    QFETCH(QString, color);
    NumberWords words;
    QCOMPARE(getEventText(id, &words), text);
    QCOMPARE(getEventColor(id), color);
}

void TstEventTable::tableHoldsExactly238Ids()
{
    // Ids run without gaps: every id up to 237 is set, the next is not.
    for (int id = 0; id <= 237; ++id)
        QVERIFY2(getEvent(id).textId != 0, qPrintable(QString::number(id)));
    QCOMPARE(getEvent(238).textId, 0);
    // An entry whose state is not set must carry level 0.
    for (int id = 0; id <= 237; ++id) {
        if (!getEvent(id).state)
            QCOMPARE(getEvent(id).level, 0);
    }
    QCOMPARE(getEventLevelColor(3), QString("#FFFFFF"));
}

void TstEventTable::noLanguageGivesEmptyText()
{
    QVERIFY(getEventText(0, nullptr).isEmpty());
}

// No widget is used, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TstEventTable)
#include "tst_eventtable.moc"
