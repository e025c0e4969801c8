/*
 * Checks how parseSocketData turns alarm maps into the numbered, coloured rows of the alarm view.
 * The table-driven cases feed it maps built by alarm() and compare the result as flat text from
 * flatten. The last case goes the whole way: values set in g_dataBase raise alarms, Communicate
 * answers a request through a DataRecv, and its signal hands the rows to parseSocketData. The
 * source of words is a global pointer, which init sets to the fake language and cleanup resets.
 */
#include "LanguageInterface.h"
#include "alarmrows.h"
#include "communicate.h"
#include "corelanguage.h"
#include "datacorefixture.h"
#include "datarecv.h"
#include "mydatabase.h"

#include <QLoggingCategory>
#include <QtTest>

using namespace Fixture;
using Rows = QList<QMap<QString, QString> >;

namespace {

class FakeLanguage : public LanguageInterface
{
public:
    void setLanguage(int) override {}
    QList<LangIDString> getAllLanguage() override { return {}; }
    // Words are made from their number, so an expected "w3" shows which nameStrId was looked up.
    // 999 stands for a number that has no word.
    QString getWord(int number) override { return number == 999 ? QString() : QString("w%1").arg(number); }
    QString getWord(QString key) override { return key; }
};

// Values are texts, as parseSocketData takes them. The defaults give a level 3 alarm without a bId
// prefix, 60 seconds after the epoch.
QMap<QString, QString> alarm(int devType, int nameStrId, int almLevel = 3, int bId = 0,
                             const QString &time = "60")
{
    return {{"almLevel", QString::number(almLevel)}, {"bId", QString::number(bId)},
            {"devId", "0"}, {"devType", QString::number(devType)},
            {"nameStrId", QString::number(nameStrId)}, {"sts", "1"}, {"time", time}};
}

// Each output row as "cells joined by |" followed by " " and the colour.
QStringList flatten(const QList<AlmRowStruct> &rows)
{
    QStringList out;
    for (const AlmRowStruct &row : rows)
        out << row.cells.join('|') + ' ' + row.color;
    return out;
}

} // namespace

class TstAlarmRows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rows_data();
    void rows();
    void fillFalseKeepsRows();
    void withoutLanguage();
    void fromTheAlarmList();

private:
    FakeLanguage m_language;
};

void TstAlarmRows::init()
{
    setCoreLanguage(&m_language);
}

void TstAlarmRows::cleanup()
{
    // The pointer must not outlive the fake, which is a member of the test object.
    setCoreLanguage(nullptr);
}

void TstAlarmRows::rows_data()
{
    QTest::addColumn<Rows>("input");
    QTest::addColumn<QStringList>("output");
    const QString t = "1970/01/01 00:01:00";
    // The input runs from oldest to newest. The output is reversed and then numbered from 1, so
    // the third alarm becomes row 1.
    QTest::newRow("newest first")
        << Rows{alarm(2, 1), alarm(2, 2), alarm(2, 3)}
        << QStringList{"1|" + t + "|w3 #ffaa00", "2|" + t + "|w2 #ffaa00", "3|" + t + "|w1 #ffaa00"};
    // Rows are numbered after the filter on device type 2; otherwise the types 1 and 3 would leave
    // holes in the count.
    QTest::newRow("other device types leave no gaps")
        << Rows{alarm(2, 1), alarm(1, 5), alarm(2, 2), alarm(3, 6), alarm(2, 3)}
        << QStringList{"1|" + t + "|w3 #ffaa00", "2|" + t + "|w2 #ffaa00", "3|" + t + "|w1 #ffaa00"};
    // 258 is 256 + 2, so its low 8 bits give device type 2 and the row is kept.
    QTest::newRow("device type taken as 8 bits") << Rows{alarm(258, 1)}
                                                 << QStringList{"1|" + t + "|w1 #ffaa00"};
    // A bId of 3 is put before the word as "3#", while 0 adds nothing.
    QTest::newRow("bId prefix") << Rows{alarm(2, 7, 4, 3), alarm(2, 8, 4, 0)}
                                << QStringList{"1|" + t + "|w8 #FF0000", "2|" + t + "|3#w7 #FF0000"};
    // Level 3 is orange and level 4 red, as the cases above show; levels 1, 2 and 5 fall back to
    // white.
    QTest::newRow("other levels white") << Rows{alarm(2, 1, 1), alarm(2, 1, 2), alarm(2, 1, 5)}
                                        << QStringList{"1|" + t + "|w1 #FFFFFF", "2|" + t + "|w1 #FFFFFF",
                                                       "3|" + t + "|w1 #FFFFFF"};
    QTest::newRow("missing keys read as 0") << Rows{{{"devType", "2"}}}
                                            << QStringList{"1|1970/01/01 00:00:00|w0 #FFFFFF"};
    QTest::newRow("no word") << Rows{alarm(2, 999, 3, 2)} << QStringList{"1|" + t + "|2# #ffaa00"};
    // Fractions are rounded, not cut: 1766000000.6 becomes second 1766000001, shown as 19:33:21,
    // and 59.4 becomes 59.
    QTest::newRow("nearest second")
        << Rows{alarm(2, 1, 3, 0, "1766000000.6"), alarm(2, 1, 3, 0, "59.4")}
        << QStringList{"1|1970/01/01 00:00:59|w1 #ffaa00", "2|2025/12/17 19:33:21|w1 #ffaa00"};
    QTest::newRow("time not a number") << Rows{alarm(2, 1, 3, 0, "soon")}
                                       << QStringList{"1|1970/01/01 00:00:00|w1 #ffaa00"};
    QTest::newRow("empty") << Rows{} << QStringList{};
}

void TstAlarmRows::rows()
{
    QFETCH(Rows, input);
    QFETCH(QStringList, output);
    // One stale row is put in first, so the comparison also proves that a filling call replaces
    // the old content. The "empty" case relies on this.
    QList<AlmRowStruct> out{AlmRowStruct{}};
    QVERIFY(parseSocketData(input, true, &out, eStsOk));
    QCOMPARE(flatten(out), output);
}

void TstAlarmRows::fillFalseKeepsRows()
{
    AlmRowStruct old;
    old.cells = QStringList{"old"};
    QList<AlmRowStruct> out{old};
    // The rows are logged in their category, shown when its debug output is on.
    QLoggingCategory::setFilterRules(QStringLiteral("main.alarmRows.debug=true"));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("parseSocketData alarm num"));
    QVERIFY(!parseSocketData(Rows{alarm(2, 1)}, false, &out, eStsOk));
    QLoggingCategory::setFilterRules(QString());
    // The row was built without a colour, so #fc5328 is the default that AlmRowStruct brings
    // along.
    QCOMPARE(flatten(out), QStringList{"old #fc5328"});
}

void TstAlarmRows::withoutLanguage()
{
    setCoreLanguage(nullptr);
    QList<AlmRowStruct> out;
    // The first alarm has bId 4 and ends up last in the output. Without a language its text is
    // only the prefix "4#", and the alarm without a bId has an empty text.
    QVERIFY(parseSocketData(Rows{alarm(2, 1, 3, 4), alarm(2, 1)}, true, &out, eStsOk));
    QCOMPARE(out.size(), 2);
    QCOMPARE(out.at(0).cells.at(2), QString());
    QCOMPARE(out.at(1).cells.at(2), QStringLiteral("4#"));
}

// The alarm view's path: the local device's alarm list read as JSON-list rows.
void TstAlarmRows::fromTheAlarmList()
{
    prepareFolders();
    QVERIFY(loadImage(g_dataBase, "[" + upsDevice() + "]"));
    // Index 0 is the local device, so the UPS is device 1. The value 2 raises the alarm; level 4
    // is raised second and is therefore expected as row 1.
    QVERIFY(g_dataBase.setVal(1, UpsLevel3, 2, 2, MyDataBase::eSrcDevice));
    QVERIFY(g_dataBase.setVal(1, UpsLevel4, 2, 2, MyDataBase::eSrcDevice));
    const qint64 t = g_dataBase.devData(1)->almQueue.at(0).time;
    g_dataBase.updateDevState();

    Communicate comm;
    DataRecv recv;
    recv.setRecvType(DataRecv::eRecvAlarmList);
    QList<AlmRowStruct> out;
    // The rows must arrive while sendCmdData runs: no event loop follows it, and out is compared
    // right after the call.
    connect(&recv, &DataRecv::sendRecvFinished, [&](Rows &newData, StsVal sts, int frameId) {
        QCOMPARE(frameId, 77);
        parseSocketData(newData, true, &out, sts);
    });
    RequestRecord cmd;
    cmd.type = 1;
    cmd.devType = 0;
    cmd.readBit = 2;
    cmd.frameId = 77;
    // On the local device, vId 1000 is the parameter at index 5, which holds the alarm JSON.
    cmd.vIdList = "1000";
    comm.sendCmdData(&cmd, &recv);
    const QString time = QDateTime::fromSecsSinceEpoch(t).toString("yyyy/MM/dd hh:mm:ss");
    QCOMPARE(flatten(out), (QStringList{"1|" + time + "|w204 #FF0000", "2|" + time + "|3#w203 #ffaa00"}));
    // g_dataBase is global, so its devices are removed here and do not stay loaded after this
    // case.
    g_dataBase.clearDevList();
}

QTEST_GUILESS_MAIN(TstAlarmRows)
#include "tst_alarmrows.moc"
