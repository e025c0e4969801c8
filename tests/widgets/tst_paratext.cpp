/*
 * Checks how ParaText turns a parameter record into a name and a value to display, and how it
 * folds a list of ids into short ranges. FakeLanguage answers a word number with text such as
 * "en:100", so each expected string shows which words were looked up. The language reaches
 * ParaText through the application context held in m_app, not as an argument.
 */
#include <QtTest>

#include "fakelanguage.h"
#include "paratext.h"
#include "testcontext.h"

namespace {

ParaStruct para(qint32 nameWord, qint32 nameIndex, qint32 unitWord, const QList<qint32> &items,
                const QString &value)
{
    ParaStruct p;
    p.nameWord = nameWord;
    p.nameIndex = nameIndex;
    p.unitWord = unitWord;
    p.items = items;
    p.value = value;
    return p;
}

} // namespace

// Lets a ParaStruct travel through QVariant, which addColumn and QFETCH need; the macro has to
// stand at global scope.
Q_DECLARE_METATYPE(ParaStruct)

class TstParaText : public QObject
{
    Q_OBJECT

private slots:
    void texts_data();
    void texts();
    void textsWithoutLanguage();
    void foldIds_data();
    void foldIds();

private:
    // Declared before m_app, which holds its address, so it is destroyed after it.
    FakeLanguage m_language;
    TestContext m_app{nullptr, &m_language};
};

void TstParaText::texts_data()
{
    QTest::addColumn<ParaStruct>("para");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");

    // Word 100 gives "en:100", index 2 is appended directly, and unit 7 follows in brackets.
    QTest::newRow("index and unit") << para(100, 2, 7, {}, "230.5") << "en:1002(en:7)" << "230.5";
    QTest::newRow("no unit, index 0") << para(100, 0, 0, {}, "12.5") << "en:100" << "12.5";
    QTest::newRow("negative index adds nothing") << para(100, -3, 0, {}, "1") << "en:100" << "1";
    QTest::newRow("no value") << para(100, 0, 0, {}, "-999.9") << "en:100" << "--";
    // -999.905 is 0.005 from the no-value mark of -999.9 and shows as dashes; -999.95 is 0.05 away
    // and stays a value.
    QTest::newRow("no value within 0.01") << para(100, 0, 0, {}, "-999.905") << "en:100" << "--";
    QTest::newRow("-999.8 is a value") << para(100, 0, 0, {}, "-999.8") << "en:100" << "-999.8";
    QTest::newRow("-999.95 is a value") << para(100, 0, 0, {}, "-999.95") << "en:100" << "-999.95";
    QTest::newRow("no number shown as read") << para(100, 0, 0, {}, "abc") << "en:100" << "abc";
    // The value is itself the word number, not a position in the list.
    QTest::newRow("list value is its word") << para(100, 0, 0, {2289, 2290}, "2290") << "en:100" << "en:2290";
    QTest::newRow("list value not a number") << para(100, 0, 0, {2289, 2290}, "x") << "en:100" << "";
    QTest::newRow("list never shows --") << para(100, 0, 0, {2289}, "-999.9") << "en:100" << "";
}

void TstParaText::texts()
{
    QFETCH(ParaStruct, para);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QCOMPARE(ParaText::nameText(para), name);
    QCOMPARE(ParaText::valueText(para), value);
}

void TstParaText::textsWithoutLanguage()
{
    m_app.context.language = nullptr;
    const ParaStruct p = para(100, 2, 7, {2289, 2290}, "2290");
    // The index and the brackets remain, because only the words come from the language.
    QCOMPARE(ParaText::nameText(p), QString("2()"));
    QCOMPARE(ParaText::valueText(p), QString());
    m_app.context.language = &m_language;
}

void TstParaText::foldIds_data()
{
    QTest::addColumn<QList<qint32>>("ids");
    QTest::addColumn<QString>("text");

    // Input order is kept: 10011 comes after 10012, so the two are not joined.
    QTest::newRow("runs and singles") << QList<qint32>{10007, 10008, 10009, 10012, 10011}
                                      << "10007-10009,10012,10011";
    QTest::newRow("empty") << QList<qint32>{} << "";
    QTest::newRow("one id") << QList<qint32>{20092} << "20092";
    QTest::newRow("two in a row") << QList<qint32>{1, 2} << "1-2";
    QTest::newRow("equal neighbours stay apart") << QList<qint32>{5, 5} << "5,5";
    QTest::newRow("falling ids stay apart") << QList<qint32>{3, 2, 1} << "3,2,1";
    QTest::newRow("run ends at the last id") << QList<qint32>{1, 3, 4, 5} << "1,3-5";
    // Adding 1 to the largest id would overflow, and a wrapped result would look like a run with
    // the smallest. That one is written as a subtraction because 2147483648 doesn't fit an int.
    QTest::newRow("no overflow at the top") << QList<qint32>{2147483647, -2147483647 - 1}
                                            << "2147483647,-2147483648";
}

void TstParaText::foldIds()
{
    QFETCH(QList<qint32>, ids);
    QFETCH(QString, text);
    QCOMPARE(ParaText::foldIds(ids), text);
}

QTEST_MAIN(TstParaText)
#include "tst_paratext.moc"
