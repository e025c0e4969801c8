/*
 * Runs the state pass of the data image, updateDevState, on device lists loaded from fixture text
 * and checks what it leaves behind. A test sets values as if a device had reported them, runs a
 * pass, then reads the local device 0: the alarm list as JSON, the alarm counters and the count of
 * normal devices. Value changes wait in a device's almQueue until the pass takes them, so nothing
 * shows or is logged before it runs. Most tests use an image of their own; the record database is
 * shared and emptied before each test. The last test works on the global g_dataBase, because
 * clearRecordCmd takes no image.
 */
#include "MySqlite.h"
#include "ProCfgLoad.h"
#include "RecordDb.h"
#include "dataanalysis.h"
#include "datacorefixture.h"
#include "devdatasave.h"
#include "mydatabase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace Fixture;

namespace {

// Device 0 is the local device. Its text is rewritten by updateDevState, so this returns the list
// as of the last pass that changed it.
QString alarmJson(MyDataBase &image)
{
    QString text;
    image.getStrVal(0, MyDataBase::eLocalAlarmJson, &text, 0);
    return text;
}

double value(MyDataBase &image, int device, int index)
{
    // The start value of -1 is one that no test expects, so a read that leaves v untouched cannot
    // pass for a real 0.
    double v = -1;
    image.getVal(quint16(device), quint16(index), &v, 0);
    return v;
}

// The name words of the alarms the text lists, in list order, as "120 204".
QString listedNames(MyDataBase &image)
{
    // An empty alarm array gives an empty string, which is what a bare "=" step in
    // alarmTextFollowsLink compares with. An entry without nameStrId would show up as 0.
    QStringList names;
    for (const QJsonValue &alarm : QJsonDocument::fromJson(alarmJson(image).toLatin1()).array())
        names << QString::number(alarm.toObject().value("nameStrId").toInt());
    return names.join(' ');
}

} // namespace

// QtTest runs each slot once for each row of its _data partner, and calls init() before every such
// run.
class TstDeviceState : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void alarmStartAndEnd();
    void loggedLevels_data();
    void loggedLevels();
    void combinedState();
    void commAlarm_data();
    void commAlarm();
    void neverAnswered();
    void alarmHiddenWithoutLink();
    void alarmTextFollowsLink_data();
    void alarmTextFollowsLink();
    void normalDeviceCount();
    void templates_data();
    void templates();
    void clearingCommands_data();
    void clearingCommands();
};

void TstDeviceState::initTestCase()
{
    prepareFolders();
    QVERIFY(openRecordDb());
}

void TstDeviceState::cleanupTestCase()
{
    closeRecordDb();
}

// The tests compare whole tables, so rows or save requests left by an earlier run would break
// their counts.
void TstDeviceState::init()
{
    resetDevCfg();
    recordDb().clearTable("hislog");
    recordDb().clearTable("devData");
    g_devDataSave.clearSaveReqs();
}

void TstDeviceState::alarmStartAndEnd()
{
    MyDataBase image;
    QVERIFY(loadImage(image, "[" + upsDevice() + "]"));
    answer(image, 1);
    image.updateDevState();
    QCOMPARE(alarmJson(image), QStringLiteral("[]"));
    QCOMPARE(value(image, 0, MyDataBase::eLocalDevNormal), 1.0);
    // The reset parameter is set by hand so that the alarm start below has something to take back
    // to 0.
    QVERIFY(image.setVal(0, MyDataBase::eLocalAlarmReset, 1, 1, MyDataBase::eSrcDevice));

    // In these alarm parameters 2 means active and 1 means normal.
    QVERIFY(image.setVal(1, UpsLevel3, 2, 2, MyDataBase::eSrcDevice));
    // The time has to be read before the pass, which empties the queue. The same time must then
    // appear in the list and in the hislog row.
    const qint64 t = image.devData(1)->almQueue.at(0).time;
    image.updateDevState();
    // QJsonObject writes its keys in sorted order, so the text can be compared as a whole. A sts
    // of 1 marks a started alarm.
    QCOMPARE(alarmJson(image),
             QString(R"([{"almLevel":3,"bId":3,"devId":0,"devType":2,"nameStrId":203,"sts":1,"time":%1}])")
                 .arg(t));
    QCOMPARE(value(image, 0, MyDataBase::eLocalAlarmCount3), 1.0);
    QCOMPARE(value(image, 0, MyDataBase::eLocalAlarmCount4), 0.0);
    QCOMPARE(value(image, 0, MyDataBase::eLocalAlarmReset), 0.0); // reset by the start
    QCOMPARE(value(image, 1, UpsSummary), 2.0);
    // A device with an active alarm is not counted as normal, even though its link is up.
    QCOMPARE(value(image, 0, MyDataBase::eLocalDevNormal), 0.0);
    QVERIFY(image.devData(1)->almQueue.isEmpty());

    image.updateDevState(); // the alarm stays; nothing more is logged
    QVERIFY(image.setVal(1, UpsLevel3, 1, 1, MyDataBase::eSrcDevice));
    const qint64 t2 = image.devData(1)->almQueue.at(0).time;
    image.updateDevState();
    QCOMPARE(alarmJson(image), QStringLiteral("[]"));
    QCOMPARE(value(image, 0, MyDataBase::eLocalAlarmCount3), 0.0);
    QCOMPARE(value(image, 1, UpsSummary), 1.0);
    QCOMPARE(value(image, 0, MyDataBase::eLocalDevNormal), 1.0);
    // Two rows in all prove that the pass without a change logged nothing. The start row has sts 1
    // and time t, the end row sts 0 and time t2.
    QCOMPARE(tableRows("hislog"),
             (QStringList{QString("2,0,3,1,3,203,%1").arg(t), QString("2,0,3,0,3,203,%1").arg(t2)}));
}

// The level decides what becomes of an alarm: level 1 logs its start but not its end, level 2 logs
// both yet stays out of the list, and level 4 is logged and listed.
void TstDeviceState::loggedLevels_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("states"); // sts of the hislog rows
    QTest::newRow("level 1: starts only") << int(UpsLevel1) << QStringList{"1"};
    QTest::newRow("level 2: starts and ends") << int(UpsLevel2) << QStringList{"1", "0"};
    QTest::newRow("level 4: listed") << int(UpsLevel4) << QStringList{"1", "0"};
}

void TstDeviceState::loggedLevels()
{
    QFETCH(int, index);
    QFETCH(QStringList, states);
    MyDataBase image;
    QVERIFY(loadImage(image, "[" + upsDevice() + "]"));
    // The expectation comes from the configured level: above 2 is listed. The counter check below
    // looks at level 4 alone, so a row with a level 3 alarm would need another counter there.
    const bool listed = image.devCfg(1)->params.at(index)->aLevel > 2;
    // The device has not answered yet, and its alarm is still listed. Only a link counter that has
    // fallen to 0 hides it.
    QVERIFY(image.setVal(1, quint16(index), 2, 2, MyDataBase::eSrcDevice));
    image.updateDevState();
    QCOMPARE(alarmJson(image).count("almLevel"), listed ? 1 : 0);
    QCOMPARE(value(image, 0, MyDataBase::eLocalAlarmCount4), listed ? 1.0 : 0.0);
    QVERIFY(image.setVal(1, quint16(index), 1, 1, MyDataBase::eSrcDevice));
    image.updateDevState();
    QCOMPARE(alarmJson(image), QStringLiteral("[]"));

    QStringList logged;
    // The fourth field of a hislog row is its sts, so the result reads as the sequence of starts
    // and ends.
    for (const QString &row : tableRows("hislog"))
        logged << row.section(',', 3, 3);
    QCOMPARE(logged, states);
}

// UpsCombined is never set here. The pass derives it from UpsPlain and lists its alarm, 206, in
// the same run, so one updateDevState is enough in both directions.
void TstDeviceState::combinedState()
{
    MyDataBase image;
    QVERIFY(loadImage(image, "[" + upsDevice() + "]"));
    QVERIFY(image.setVal(1, UpsPlain, 2, 2, MyDataBase::eSrcDevice));
    image.updateDevState();
    QCOMPARE(value(image, 1, UpsCombined), 2.0);
    QVERIFY(alarmJson(image).contains("\"nameStrId\":206"));
    QVERIFY(image.setVal(1, UpsPlain, 1, 1, MyDataBase::eSrcDevice));
    image.updateDevState();
    QCOMPARE(value(image, 1, UpsCombined), 1.0);
    QCOMPARE(alarmJson(image), QStringLiteral("[]"));
}

void TstDeviceState::commAlarm_data()
{
    QTest::addColumn<int>("portType");
    QTest::addColumn<double>("lost");     // vId 1000 after the link counter fell to 0
    // A device without a port has no link to lose, so its state stays 1 when the counter reaches
    // 0.
    QTest::newRow("serial device") << 1 << 2.0;
    QTest::newRow("no port") << 0 << 1.0;
}

void TstDeviceState::commAlarm()
{
    QFETCH(int, portType);
    QFETCH(double, lost);
    MyDataBase image;
    QVERIFY(loadImage(image, "[" + upsDevice(0, 2, portType) + "]"));
    DevDataStruct *ups = image.devData(1);

    // Before its first answer a device on a port is neither up nor lost, and not counted normal.
    image.updateDevState();
    // The serial device starts at 0, neither up nor lost. The one without a port is at 1 from the
    // first pass and counts as normal at once.
    QCOMPARE(value(image, 1, UpsComm), portType != 0 ? 0.0 : 1.0);
    QCOMPARE(value(image, 0, MyDataBase::eLocalDevNormal), portType != 0 ? 0.0 : 1.0);
    answer(image, 1);

    // A serial device's state of 2 is set back while the link is up.
    if (portType != 0) {
        QVERIFY(image.setVal(1, UpsComm, 2, 2, MyDataBase::eSrcDevice));
        image.updateDevState();
        QCOMPARE(value(image, 1, UpsComm), 1.0);
    }

    // Setting the counter to 0 stands in for a link whose time without answers has run out.
    ups->onlineCount = 0;
    image.updateDevState();
    QCOMPARE(value(image, 1, UpsComm), lost);
    QCOMPARE(value(image, 0, MyDataBase::eLocalDevNormal), lost == 2 ? 0.0 : 1.0);
    if (lost == 2) // the communication alarm stays listed although the device has no link
        QVERIFY(alarmJson(image).contains("\"nameStrId\":120"));
    // A second pass with the counter still at 0 must keep the state; setting 2 back to 1 is
    // reserved for a link that is up.
    image.updateDevState();
    QCOMPARE(value(image, 1, UpsComm), lost);

    answer(image, 1);
    image.updateDevState();
    QCOMPARE(value(image, 1, UpsComm), 1.0);
    QCOMPARE(alarmJson(image), QStringLiteral("[]"));
    QCOMPARE(value(image, 0, MyDataBase::eLocalDevNormal), 1.0);
}

// A device that never answers raises its communication alarm when the counter runs out.
void TstDeviceState::neverAnswered()
{
    MyDataBase image;
    QVERIFY(loadImage(image, "[" + upsDevice() + "]"));
    image.updateDevState();
    QCOMPARE(value(image, 1, UpsComm), 0.0);
    // There was no answer() before this, so the state goes from 0 straight to 2 without ever
    // having been 1.
    image.devData(1)->onlineCount = 0;
    image.updateDevState();
    QCOMPARE(value(image, 1, UpsComm), 2.0);
    QVERIFY(alarmJson(image).contains("\"nameStrId\":120"));
}

void TstDeviceState::alarmHiddenWithoutLink()
{
    MyDataBase image;
    QVERIFY(loadImage(image, "[" + upsDevice() + "]"));
    QVERIFY(image.setVal(1, UpsLevel4, 2, 2, MyDataBase::eSrcDevice));
    image.updateDevState();
    QCOMPARE(value(image, 0, MyDataBase::eLocalAlarmCount4), 1.0);

    // The lost link raises the communication alarm; that list change hides the other alarm.
    image.devData(1)->onlineCount = 0;
    image.updateDevState();
    const QString json = alarmJson(image);
    QVERIFY(json.contains("\"nameStrId\":120"));
    QVERIFY(!json.contains("\"nameStrId\":204"));
    // The counters follow the listed alarms, not the active ones: the communication alarm counts
    // as level 3, while the hidden level 4 alarm drops out although it has not ended.
    QCOMPARE(value(image, 0, MyDataBase::eLocalAlarmCount3), 1.0);
    QCOMPARE(value(image, 0, MyDataBase::eLocalAlarmCount4), 0.0);

    // Back online, the still active alarm shows again at the next list change.
    answer(image, 1);
    image.updateDevState();
    QVERIFY(alarmJson(image).contains("\"nameStrId\":204"));
    QCOMPARE(value(image, 0, MyDataBase::eLocalAlarmCount4), 1.0);
}

// Each row is a small script. The link states and alarm changes are mixed in different orders
// because an alarm may start or end while it is hidden, and the list must be right once the link
// returns.
void TstDeviceState::alarmTextFollowsLink_data()
{
    // Steps, each followed by one pass: raise and clear the level-4 alarm (204), lose and
    // restore the link, reconnect (the device list built again, the active list kept);
    // "=names" checks what the text lists then (120 is the communication alarm).
    QTest::addColumn<int>("portType");
    QTest::addColumn<QString>("steps");
    // Traced: "down" lists 120, "raise" makes 204 active but hidden, and "up" ends 120 and brings
    // 204 into the list in the same pass.
    QTest::newRow("serial: raised offline, listed when back") << 1 << "down =120 raise =120 up =204";
    // The alarm ends while hidden, so when the link returns and 120 ends as well, the list is
    // empty.
    QTest::newRow("serial: cleared offline") << 1 << "raise =204 down =120 clear =120 up =";
    QTest::newRow("serial: listed again after a reconnect") << 1 << "raise =204 reconnect =204";
    // Ended while disconnected: a fresh table starts normal, so only the device's reading ends it.
    QTest::newRow("serial: ended while disconnected") << 1 << "raise =204 reconnect up =204 clear =";
    // The rebuilt device has not answered yet, so 120 stays listed until the first answer ends it.
    QTest::newRow("serial: link alarm ended by the reconnect") << 1 << "down =120 reconnect =120 up =";
    // Without a port no communication alarm comes or goes: only the link change rewrites.
    QTest::newRow("no port: hidden and back with the link") << 0 << "raise =204 down = up =204";
    QTest::newRow("no port: raised offline, listed when back") << 0 << "down = raise = up =204";
    QTest::newRow("no port: cleared offline") << 0 << "raise =204 down = clear = up =";
}

void TstDeviceState::alarmTextFollowsLink()
{
    QFETCH(int, portType);
    QFETCH(QString, steps);
    // The text is kept because "reconnect" loads the same device list into the same image a second
    // time.
    const QByteArray devFile = "[" + upsDevice(0, 2, portType) + "]";
    MyDataBase image;
    QVERIFY(loadImage(image, devFile));
    image.updateDevState();
    for (const QString &step : steps.split(' ')) {
        // A check step only looks at the result and skips the pass at the end of the loop, so
        // several checks in a row would see the same state.
        if (step.startsWith('=')) {
            const QString names = step.mid(1);
            QCOMPARE(listedNames(image), names);
            QCOMPARE(value(image, 0, MyDataBase::eLocalAlarmCount3), names.contains("120") ? 1.0 : 0.0);
            QCOMPARE(value(image, 0, MyDataBase::eLocalAlarmCount4), names.contains("204") ? 1.0 : 0.0);
            continue;
        }
        // The steps only change the image; the pass after them makes the change visible. A
        // misspelt step fails the test rather than being passed over.
        if (step == "raise" || step == "clear")
            QVERIFY(image.setVal(1, UpsLevel4, step == "raise" ? 2 : 1, 0, MyDataBase::eSrcDevice));
        else if (step == "down")
            image.devData(1)->onlineCount = 0;
        else if (step == "up")
            answer(image, 1);
        else if (step == "reconnect")
            QVERIFY(loadImage(image, devFile));
        else
            QFAIL(qPrintable("unknown step " + step));
        image.updateDevState();
    }
}

// Device 1 has an alarm and device 2 has none, so one of two is normal. The device count covers
// both, whatever their state.
void TstDeviceState::normalDeviceCount()
{
    MyDataBase image;
    QVERIFY(loadImage(image, "[" + upsDevice(0) + "," + upsDevice(1) + "]"));
    answer(image, 1);
    answer(image, 2);
    QVERIFY(image.setVal(1, UpsLevel3, 2, 2, MyDataBase::eSrcDevice));
    image.updateDevState();
    QCOMPARE(value(image, 1, UpsSummary), 2.0);
    QCOMPARE(value(image, 2, UpsSummary), 1.0);
    QCOMPARE(value(image, 0, MyDataBase::eLocalDevNormal), 1.0);
    QCOMPARE(value(image, 0, MyDataBase::eLocalDevCount), 2.0);
}

// A "$" is followed by a parameter's vId and, if wanted, by "f" and the number of decimals. Here
// 10000 holds 54.26 and 10003 holds 7. Whatever cannot be resolved to a number expands to nothing,
// while the text around it stays.
void TstDeviceState::templates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("one decimal") << "Ubat=$10000f1V" << "Ubat=54.3V";
    QTest::newRow("no decimals") << "a$10000b" << "a54b";
    QTest::newRow("f without digit") << "$10000fV" << "54V";
    QTest::newRow("no dollar") << "plain text" << "plain text";
    // Without digits after the "$" there is no parameter to show, yet the "f1" is still taken as
    // its format and disappears too.
    QTest::newRow("dollar, f and digit") << "$f1x" << "x";
    QTest::newRow("dollar and letter") << "$x" << "x";
    QTest::newRow("not configured") << "[$19999]" << "[]";
    QTest::newRow("text parameter") << "[$10001]" << "[]";
    QTest::newRow("index 0") << "[$0]" << "[]";
    // The value is rounded to the parameter's own one decimal first: 54.26 becomes 54.3, and two
    // decimals then show 54.30, not 54.26.
    QTest::newRow("two values") << "$10000f2/$10003" << "54.30/7";
    QTest::newRow("trailing dollar") << "V$" << "V";
}

void TstDeviceState::templates()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    MyDataBase image;
    QVERIFY(loadImage(image, "[" + upsDevice() + "]"));
    QVERIFY(image.setVal(1, UpsVolts, 54.26, 0, MyDataBase::eSrcDevice));
    QVERIFY(image.setVal(1, UpsLimited, 7, 0, MyDataBase::eSrcDevice));
    QCOMPARE(image.expandValText(1, quint8(image.devData(1)->cfgIndex), text), result);

    // The device's own template parameter is filled by the pass from its configured text, so the
    // result is the same for every row.
    image.updateDevState();
    QString stored;
    QVERIFY(image.getStrVal(1, UpsTemplate, &stored, 0));
    QCOMPARE(stored, QStringLiteral("Ubat=54.3V"));
}

void TstDeviceState::clearingCommands_data()
{
    QTest::addColumn<int>("vId");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("hislogRows");
    QTest::addColumn<int>("devDataRows");
    // Each command empties one table and must leave the row in the other. Any value other than 0
    // in these rows triggers it, 1 as well as 2.
    QTest::newRow("clear hislog") << 20033 << "1" << 0 << 1;
    QTest::newRow("clear devData") << 20034 << "2" << 1 << 0;
    QTest::newRow("0 clears nothing") << 20033 << "0" << 1 << 1;
}

void TstDeviceState::clearingCommands()
{
    QFETCH(int, vId);
    QFETCH(QString, value);
    QFETCH(int, hislogRows);
    QFETCH(int, devDataRows);
    QVERIFY(loadImage(g_dataBase, "[" + upsDevice() + "]"));
    // One row in each table lets the test tell which of them a command emptied. The first column
    // is left null for the row id.
    QVERIFY(recordDb().insertLine("hislog", {QVariant(), 2, 0, 0, 1, 3, 120, 60}));
    QVERIFY(recordDb().insertLine("devData", {QVariant(), 2, 0, 0, 100, 7, "1.5", 60}));
    clearRecordCmd(); // takes the write flag of the start-up
    QCOMPARE(tableRows("hislog").size(), 1);
    QVERIFY(!g_dataBase.devData(0)->hasWrites);

    // Commands are known by vId, but the image is addressed by position, which depends on the
    // device's configuration.
    const quint16 index = quint16(ProCfgLoad::getParaIndex(quint8(g_dataBase.devData(0)->cfgIndex), quint16(vId)));
    // The source eSrcRequest makes this a write that waits to be carried out; clearRecordCmd looks
    // for such waiting writes.
    QVERIFY(g_dataBase.setVal(0, index, value.toDouble(), 0, MyDataBase::eSrcRequest));
    clearRecordCmd();
    QCOMPARE(tableRows("hislog").size(), hislogRows);
    QCOMPARE(tableRows("devData").size(), devDataRows);
    // Once handled, the command is no longer pending and its wValue is back at 0, so the next call
    // does not clear the table again.
    const ValStruct *command = g_dataBase.devData(0)->values.at(index);
    QVERIFY(!(command->flags & eValWritePending));
    QCOMPARE(command->wValue, 0.0);
    QCOMPARE(command->value, value.toDouble()); // the image keeps the written value
    QVERIFY(!g_dataBase.devData(0)->hasWrites);
    g_dataBase.clearDevList();
    clearRecordCmd(); // no device list: nothing to do
}

// The test needs no window, so it runs with a QCoreApplication and works without a display.
QTEST_GUILESS_MAIN(TstDeviceState)
#include "tst_devicestate.moc"
