/*
 * Puts readings into gauges, bars, labels and tables, blanks them through the BlankState::show
 * overloads, and checks what each one then reports. The gauge and parameter table tests go on to
 * supply a reading again, which must replace the blank with no separate reset call. Each test
 * builds its own widgets and reads their state directly, without showing them.
 */
#include <QLabel>
#include <QProgressBar>
#include <QTableView>
#include <QtTest>

#include <cmath>

#include "blankstate.h"
#include "datatable.h"
#include "dial.h"
#include "fakecommunicate.h"
#include "fakelanguage.h"
#include "qroundprogressbar.h"
#include "testcontext.h"
#include "valuetable.h"

// The blank state of every display widget of the kit, and the reading that ends it.
class TstBlankState : public QObject
{
    Q_OBJECT

private slots:
    void gaugesAndBars();
    void labels_data();
    void labels();
    void tables();

private:
    // Declared before m_app, which is given its address: members are built in this order and
    // destroyed in reverse, so the language outlives the context.
    FakeLanguage m_language;
    TestContext m_app{nullptr, &m_language};
};

void TstBlankState::gaugesAndBars()
{
    Dial dial;
    dial.setRange(0, 300);
    dial.setUnit(QStringLiteral("V"));
    QRoundProgressBar ring;
    ring.setRange(0, 150);
    ring.setLoadColorMode(1);
    QProgressBar bar;
    bar.setRange(10, 100);
    dial.setValue(230.0);
    ring.setValue(52.0);
    bar.setValue(80);

    BlankState::show({&dial, &ring, &bar}, BlankState::kMark);
    // As for a value out of range: no needle, no band, no figure.
    QVERIFY(!Dial::drawsValue(dial.getValue(), dial.getMinValue(), dial.getMaxValue()));
    // The dial writes its own mark without a space, while the ring below gives the spaced form
    // that kMark also has.
    QCOMPARE(dial.valueText(), QStringLiteral("--"));
    QCOMPARE(QRoundProgressBar::arcSpan(ring.value(), ring.minimum(), ring.maximum()), 0);
    QCOMPARE(ring.valueText(), QStringLiteral("- -"));
    // Blank for a plain bar means its minimum, here 10 and not 0; after QProgressBar::reset()
    // value() would be 9.
    QCOMPARE(bar.value(), 10);

    dial.setValue(231.5);
    ring.setValue(40.0);
    QCOMPARE(dial.valueText(), QStringLiteral("231.5 V"));
    QCOMPARE(ring.valueText(), QStringLiteral("40.0%"));
}

void TstBlankState::labels_data()
{
    QTest::addColumn<QString>("mark");
    // With an empty mark the old text must still go, leaving the label empty.
    QTest::newRow("no mark") << QString();
    QTest::newRow("the views' mark") << BlankState::kMark;
}

void TstBlankState::labels()
{
    QFETCH(QString, mark);
    QLabel first(QStringLiteral("230.5 V"));
    QLabel second(QStringLiteral("V1.2"));
    BlankState::show({&first, &second}, mark);
    QCOMPARE(first.text(), mark);
    QCOMPARE(second.text(), mark);
    QCOMPARE(BlankState::kMark, QStringLiteral("- -"));
}

void TstBlankState::tables()
{
    // The measurement table: the block given, nothing beyond it.
    QTableView view;
    QObject owner;
    ValueTable values(&view, 3, &owner);
    values.setText(0, 0, QStringLiteral("230 V"));
    values.setText(4, 2, QStringLiteral("caption"));
    // The block is 4 rows by 3 columns, so (3, 2) is its last cell and (4, 2) lies one row below
    // it and keeps its caption.
    BlankState::show(values, 4, 3, BlankState::kMark);
    QCOMPARE(values.text(0, 0), BlankState::kMark);
    QCOMPARE(values.text(3, 2), BlankState::kMark);
    QCOMPARE(values.text(4, 2), QStringLiteral("caption"));

    // The parameter table keeps its names; its values come back with the next read.
    FakeCommunicate image;
    image.byId = true;
    image.values.insert(10050, QStringLiteral("12"));
    QList<ParaStruct> paras;
    ParaStruct para;
    para.varID = 10050;
    para.nameWord = 500;
    para.editType = 2;
    paras << para;
    DataTable table(&image, 2, paras, &m_language, 600);
    table.updateTableData({2, 2, 0});
    // The value is compared right after this call with no event loop between, so the answer has to
    // arrive within it.
    table.sendCmdDatavID();
    QCOMPARE(table.valueText(0), QStringLiteral("12"));
    BlankState::show({&table});
    QCOMPARE(table.nameText(0), QStringLiteral("en:500"));
    QCOMPARE(table.valueText(0), QString());
    // The stored 12 was never changed, so its return shows that blanking cleared only what the
    // table displays.
    table.sendCmdDatavID();
    QCOMPARE(table.valueText(0), QStringLiteral("12"));
}

QTEST_MAIN(TstBlankState)
#include "tst_blankstate.moc"
