/*
 * Checks the device image: how MyDataBase builds its devices from the device file and the stored
 * parameters, and how values are read, written and rounded. Most cases load a fresh image through
 * loadImage, act on it with setVal or setStrVal, and look at the value structures directly. The
 * source passed to a write decides its path: device data is stored at once, while requests are
 * checked and may only be marked for sending. Default values live in data/devCfg.db and survive a
 * reload, and alarms also reach the global g_devDataSave, so init resets both before each case.
 */
#include "ProCfgLoad.h"
#include "datacorefixture.h"
#include "devdatasave.h"
#include "mydatabase.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace Fixture;

class TstDeviceImage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void parseIdList_data();
    void parseIdList();
    void startValues();
    void dioStartValues();
    void readMarks();
    void failedLookup();
    void rounding_data();
    void rounding();
    void requestWrites();
    void storedDefaults();
    void alarmRule_data();
    void alarmRule();
    void deviceList_data();
    void deviceList();
    void createDevDataRefusesMisalignedRows_data();
    void createDevDataRefusesMisalignedRows();
    void unusableDevFileIsNamed_data();
    void unusableDevFileIsNamed();
};

void TstDeviceImage::initTestCase()
{
    prepareFolders();
}

void TstDeviceImage::init()
{
    // Defaults stored by one case would otherwise become the start values of the next.
    resetDevCfg();
    // The request list is global, and alarmRule compares its exact length.
    g_devDataSave.clearSaveReqs();
}

void TstDeviceImage::parseIdList_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QList<quint16> >("ids");
    QTest::newRow("range and id") << "1-3,7" << QList<quint16>{1, 2, 3, 7};
    // A range whose end lies below its start gives no ids.
    QTest::newRow("reversed range") << "10010-10007" << QList<quint16>{};
    // An item with more than one minus is dropped whole.
    QTest::newRow("three parts") << "1-2-3" << QList<quint16>{};
    // The minus splits the item into an empty text and "3". The empty text reads as 0, so the
    // range is 0 to 3.
    QTest::newRow("leading minus") << "-3" << QList<quint16>{0, 1, 2, 3};
    // An empty item is not skipped; it reads as id 0.
    QTest::newRow("empty item") << "10,,12" << QList<quint16>{10, 0, 12};
    QTest::newRow("only spaces") << "   " << QList<quint16>{0};
    // Spaces are removed before the list is split, so "10 0" becomes 100 and "5 - 6" a range.
    QTest::newRow("spaces removed") << " 10 0, 5 - 6" << QList<quint16>{100, 5, 6};
    QTest::newRow("duplicates") << "5,5" << QList<quint16>{5, 5};
    // The largest 16-bit id as the end of a range: a 16-bit loop counter would wrap to 0 there and
    // never finish.
    QTest::newRow("range ends at 65535") << "65534-65535" << QList<quint16>{65534, 65535};
    // 70000 - 65536 = 4464.
    QTest::newRow("16 bits kept") << "70000" << QList<quint16>{4464};
    QTest::newRow("not a number") << "abc,3" << QList<quint16>{0, 3};
}

void TstDeviceImage::parseIdList()
{
    QFETCH(QString, list);
    QFETCH(QList<quint16>, ids);
    QList<quint16> out;
    MyDataBase::parseIdList(list, &out);
    QCOMPARE(out, ids);
}

void TstDeviceImage::startValues()
{
    MyDataBase image;
    QVERIFY(loadImage(image, "[" + upsDevice() + "]"));
    QVERIFY(image.isDevListOk());
    // The count includes the local device, which takes index 0 in front of the UPS; the parameter
    // eLocalDevCount counts only the devices from the file.
    QCOMPARE(image.devCount(), 2);
    QCOMPARE(int(image.devInfo(1)->devType), 2);
    QCOMPARE(image.devInfo(0)->name, QStringLiteral("local"));

    QCOMPARE(image.devData(0)->onlineCount, quint16(30));
    QCOMPARE(image.devData(1)->onlineCount, quint16(20));
    QVERIFY(!image.devData(0)->hisSync);
    QVERIFY(image.devData(1)->hisSync); // hundreds digit of vId 1000's default "100"

    double v = -1;
    QVERIFY(image.getVal(0, MyDataBase::eLocalDevCount, &v, 0));
    QCOMPARE(v, 1.0);
    QString text;
    QVERIFY(image.getStrVal(0, MyDataBase::eLocalDevFile, &text, 0));
    QCOMPARE(text.toUtf8(), "[" + upsDevice() + "]");

    const QList<ValStruct *> &vals = image.devData(1)->values;
    QCOMPARE(vals.at(UpsComm)->value, 0.0); // a device on a port has not answered yet
    QCOMPARE(vals.at(UpsLevel3)->value, 1.0); // status points start normal whatever the default
    QCOMPARE(vals.at(UpsSetDevice)->value, 10.0);
    // The map "0:12;1:13" turns the stored 1 into 13. The image holds the mapped value, and only
    // the stored default is unmapped.
    QCOMPARE(vals.at(UpsSetMapped)->value, 13.0); // default 1 read through the map
    QCOMPARE(vals.at(UpsSetLocal)->value, 12.5);
    QCOMPARE(vals.at(UpsText)->strValue, QStringLiteral("hello"));

    // From UpsSetDevice on, the parameters are writable whatever their write function, even those
    // without one. Below that index only the pass-through text is.
    const QList<int> writable{UpsTrans, UpsSetDevice, UpsSetMapped, UpsSetText, UpsSetLocal};
    for (int i = 0; i < vals.size(); ++i)
        QVERIFY2(bool(vals.at(i)->flags & eValWritable) == (writable.contains(i) || i >= UpsSetDevice),
                 qPrintable(QString::number(i)));
    // A loaded start value is not data from the device, so it counts as neither received, read nor
    // waiting to be written.
    QCOMPARE(vals.at(UpsSetDevice)->flags & (eValWritePending | eValReceived | eValReadMarks), 0u);
}

// With pvType 16 the default goes to aux instead of value. The DIO model has its parameters at 5
// (vId 1000), 6 (vId 1001, default 2) and 7 (vId 10000, default 7); index 5 lacks the pvType and
// keeps aux at 0.
void TstDeviceImage::dioStartValues()
{
    MyDataBase image;
    QVERIFY(loadImage(image, "[" + upsDevice(0, 5) + "]"));
    const QList<ValStruct *> &vals = image.devData(1)->values;
    QCOMPARE(vals.at(6)->aux, 2u);   // status point: aux set, value still normal
    QCOMPARE(vals.at(6)->value, 1.0);
    QCOMPARE(vals.at(7)->aux, 7u);   // measured value: aux set, value 0
    QCOMPARE(vals.at(7)->value, 0.0);
    QCOMPARE(vals.at(5)->aux, 0u);
}

void TstDeviceImage::readMarks()
{
    MyDataBase image;
    QVERIFY(loadImage(image, "[" + upsDevice() + "]"));
    double v = 0;
    // getVal returns 1 for the first read of a value by a reader, 2 when that reader has already
    // seen it, and 0 on failure. The last argument is the reader number, and each reader has its
    // own mark, so reader 3 still gets 1.
    QCOMPARE(image.getVal(1, UpsVolts, &v, 2), 1);
    QCOMPARE(image.getVal(1, UpsVolts, &v, 2), 2);
    QCOMPARE(image.getVal(1, UpsVolts, &v, 3), 1);
    QVERIFY(image.setVal(1, UpsVolts, 0, 0, MyDataBase::eSrcDevice)); // same value
    // A write makes the value new again for the readers, even when the number has not changed.
    QCOMPARE(image.getVal(1, UpsVolts, &v, 2), 1);
    QVERIFY(image.devData(1)->values.at(UpsVolts)->flags & eValReceived);

    QString text;
    QCOMPARE(image.getStrVal(1, UpsText, &text, 0), 1);
    QCOMPARE(image.getStrVal(1, UpsText, &text, 0), 2);
    QVERIFY(image.setStrVal(1, UpsText, "hello", MyDataBase::eSrcDevice));
    QCOMPARE(image.getStrVal(1, UpsText, &text, 0), 1);

    // A reader number outside 0..15 must not reach the state bits.
    QCOMPARE(image.getVal(1, UpsSetDevice, &v, 17), 1);
    QVERIFY(image.devData(1)->values.at(UpsSetDevice)->flags & eValWritable);
    QVERIFY(!(image.devData(1)->values.at(UpsSetDevice)->flags & eValWritePending));
}

// A failed read returns 0 and leaves the caller's variable as it was, which the values 42 and
// "kept" prove. Reading or writing a parameter with the accessor of the other type counts as a
// failure.
void TstDeviceImage::failedLookup()
{
    MyDataBase image;
    QVERIFY(loadImage(image, "[" + upsDevice() + "]"));
    const int count = image.devCfg(1)->params.size();
    double v = 42;
    QString text = "kept";
    // Devices are 0 and 1, so 2 is the first index beyond the list; in the next line, count is
    // likewise the first parameter index beyond the end.
    QCOMPARE(image.getVal(2, UpsVolts, &v, 0), 0);
    QCOMPARE(image.getVal(1, quint16(count), &v, 0), 0);
    QCOMPARE(image.getVal(1, UpsText, &v, 0), 0);     // text parameter
    QCOMPARE(image.getStrVal(1, UpsVolts, &text, 0), 0); // numeric parameter
    QCOMPARE(v, 42.0);
    QCOMPARE(text, QStringLiteral("kept"));
    QVERIFY(!image.setVal(1, UpsText, 1, 1, MyDataBase::eSrcDevice));
    QVERIFY(!image.setStrVal(5, UpsText, "x", MyDataBase::eSrcDevice));
    QVERIFY(image.setVal(1, UpsVolts, 7, 7, 2)); // unknown source: accepted, nothing stored
    QCOMPARE(image.devData(1)->values.at(UpsVolts)->value, 0.0);

    image.clearDevList();
    // Clearing an empty image must work as well. Afterwards even the local device is gone, and
    // reads fail instead of reaching old data.
    image.clearDevList();
    QCOMPARE(image.devCount(), 0);
    QCOMPARE(image.getVal(0, 5, &v, 0), 0);
}

// Rounding happens on reading, to steps of 1 / vPrec. For 230.46 with vPrec 10, 2304.6 becomes
// 2305 and is read as 230.5.
void TstDeviceImage::rounding_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("stored");
    QTest::addColumn<double>("read");
    QTest::newRow("vPrec 10") << int(UpsVolts) << 230.46 << 230.5;
    // A half is rounded towards plus infinity: -2.5 gives -2, where rounding away from zero would
    // give -3.
    QTest::newRow("half goes up") << int(UpsLimited) << -2.5 << -2.0;
    QTest::newRow("seven digits") << int(UpsLimited) << 2.5e7 << 2.5e7;
    // Scaled by vPrec 10 this is 33000000000, which does not fit a 32-bit integer, so the rounding
    // must not pass through one.
    QTest::newRow("beyond 32 bits") << int(UpsVolts) << 3.3e9 << 3.3e9;
    QTest::newRow("infinite") << int(UpsVolts) << qInf() << qInf();
}

void TstDeviceImage::rounding()
{
    QFETCH(int, index);
    QFETCH(double, stored);
    QFETCH(double, read);
    MyDataBase image;
    QVERIFY(loadImage(image, "[" + upsDevice() + "]"));
    // Limits are not applied to data from the device; 3.3e9 is stored although the parameter is
    // limited to 1000.
    QVERIFY(image.setVal(1, quint16(index), stored, stored, MyDataBase::eSrcDevice));
    double v = 0;
    QVERIFY(image.getVal(1, quint16(index), &v, 0));
    QCOMPARE(v, read);
}

// Follows a request through the image. A parameter with a write function gets only wValue and the
// pending mark, and value changes when the device reports it.
void TstDeviceImage::requestWrites()
{
    MyDataBase image;
    QVERIFY(loadImage(image, "[" + upsDevice() + "]"));
    DevDataStruct *ups = image.devData(1);
    ValStruct *dev = ups->values.at(UpsSetDevice);

    QVERIFY(!image.setVal(1, UpsSetDevice, 55, 0, MyDataBase::eSrcRequest)); // above the limit
    // A refused request must leave no trace: neither the mark on the parameter nor the flag on the
    // device may be set.
    QVERIFY(!(dev->flags & eValWritePending));
    QVERIFY(!ups->hasWrites);

    // With a write function: only pending; the image keeps the device's value.
    QVERIFY(image.setVal(1, UpsSetDevice, 50, 0, MyDataBase::eSrcRequest));
    // 50 is the upper limit itself and is accepted. The mark is per parameter, and hasWrites says
    // the same for the device as a whole.
    QVERIFY(dev->flags & eValWritePending);
    QVERIFY(ups->hasWrites);
    QCOMPARE(dev->wValue, 50.0);
    QCOMPARE(dev->value, 10.0);
    // The stored default does not follow a write that is only pending.
    QCOMPARE(storedDef(2, 0, 20000), QStringLiteral("10"));

    // Not writable: accepted and unchanged.
    QVERIFY(image.setVal(1, UpsLevel3, 2, 0, MyDataBase::eSrcRequest));
    QCOMPARE(ups->values.at(UpsLevel3)->value, 1.0);
    QVERIFY(!(ups->values.at(UpsLevel3)->flags & eValWritePending));

    // The device's data later stores raw and clears the marks.
    QVERIFY(image.setVal(1, UpsSetDevice, 50, 500, MyDataBase::eSrcDevice));
    QCOMPARE(dev->value, 50.0);
    QCOMPARE(dev->raw, 500.0);

    // A text of group 3 with a write function stays pending only.
    QVERIFY(image.setStrVal(1, UpsSetTextDev, "t", MyDataBase::eSrcRequest));
    QVERIFY(ups->values.at(UpsSetTextDev)->flags & eValWritePending);
    QCOMPARE(ups->values.at(UpsSetTextDev)->strValue, QString());
    // The pass-through text is writable with source 0 (the history copy's requests).
    QVERIFY(image.setStrVal(1, UpsTrans, "0103", MyDataBase::eSrcRequest));
    QCOMPARE(ups->values.at(UpsTrans)->wStrValue, QStringLiteral("0103"));
    // The request text waits in wStrValue, so strValue is still empty.
    QCOMPARE(ups->values.at(UpsTrans)->strValue, QString());
}

void TstDeviceImage::storedDefaults()
{
    MyDataBase image;
    QVERIFY(loadImage(image, "[" + upsDevice() + "]"));
    const ProCfgStruct *cfg = image.devCfg(1);
    DevDataStruct *ups = image.devData(1);

    // Without a write function the value takes effect at once, def and devCfg follow.
    QVERIFY(image.setVal(1, UpsSetMapped, 13, 0, MyDataBase::eSrcRequest));
    // Requests use the mapped number: 13 is what the image holds, and the reverse map turns it
    // into 1 for the default.
    QCOMPARE(ups->values.at(UpsSetMapped)->value, 13.0);
    QCOMPARE(cfg->params.at(UpsSetMapped)->def, QStringLiteral("1")); // back through the map
    QCOMPARE(storedDef(2, 0, 20001), QStringLiteral("1"));
    // Taking effect at once does not replace the pending mark; a parameter without a write
    // function gets both.
    QVERIFY(ups->values.at(UpsSetMapped)->flags & eValWritePending);

    // Seven digits: a conversion with the usual six would store 1.04858e+06 and lose the exact
    // number.
    QVERIFY(image.setVal(1, UpsSetLocal, 1048575, 0, MyDataBase::eSrcRequest));
    QCOMPARE(storedDef(2, 0, 20005), QStringLiteral("1048575"));
    // vPrec 10 would round this to one decimal. The stored default keeps all three, since rounding
    // belongs to reading.
    QVERIFY(image.setVal(1, UpsSetLocal, 0.125, 0, MyDataBase::eSrcRequest));
    QCOMPARE(storedDef(2, 0, 20005), QStringLiteral("0.125"));

    // Both kinds of quotes must survive the way into the database and back, which fails if the
    // text is pasted into an SQL statement.
    QVERIFY(image.setStrVal(1, UpsSetText, "it's \"x\"", MyDataBase::eSrcRequest));
    QCOMPARE(ups->values.at(UpsSetText)->strValue, QStringLiteral("it's \"x\""));
    QCOMPARE(storedDef(2, 0, 20002), QStringLiteral("it's \"x\""));

    // The next start takes the stored defaults.
    QVERIFY(loadImage(image, "[" + upsDevice() + "]"));
    // The device is fetched again through devData, because ups was taken before the reload.
    QCOMPARE(image.devData(1)->values.at(UpsSetLocal)->value, 0.125);
    QCOMPARE(image.devData(1)->values.at(UpsSetText)->strValue, QStringLiteral("it's \"x\""));

    // A devCfg that cannot be written leaves the image changed all the same.
    QFile::remove("data/devCfg.db");
    // A folder with the name of the database keeps SQLite from opening it, which makes the store
    // fail on any platform.
    QDir().mkpath("data/devCfg.db");
    QVERIFY(image.setVal(1, UpsSetLocal, 3, 0, MyDataBase::eSrcRequest));
    QCOMPARE(image.devData(1)->values.at(UpsSetLocal)->value, 3.0);
    // The folder has to go, or later cases could not create their devCfg.db.
    QDir().rmdir("data/devCfg.db");
}

void TstDeviceImage::alarmRule_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("snapshots");
    QTest::newRow("level 1") << int(UpsLevel1) << 1 << 0;
    QTest::newRow("level 2") << int(UpsLevel2) << 2 << 0;
    // Levels 3 and 4 also ask for a snapshot of the device's values; levels 1 and 2 only queue the
    // alarm.
    QTest::newRow("level 3") << int(UpsLevel3) << 3 << 1;
    QTest::newRow("level 4") << int(UpsLevel4) << 4 << 1;
}

// A status point is 1 when normal and 2 in alarm, and only a change between them is queued. The
// values 2, 2, 1, 1 therefore give two records: a start with sts 1 and an end with sts 0.
void TstDeviceImage::alarmRule()
{
    QFETCH(int, index);
    QFETCH(int, level);
    QFETCH(int, snapshots);
    MyDataBase image;
    // devId 3 differs from the device's index 1, so the check on the record shows which of the two
    // it carries.
    QVERIFY(loadImage(image, "[" + upsDevice(3) + "]"));
    const auto p = quint16(index);
    DevDataStruct *ups = image.devData(1);
    const ParaCfgStruct *para = image.devCfg(1)->params.at(index);

    QVERIFY(image.setVal(1, p, 0, 0, MyDataBase::eSrcDevice)); // neither 1 nor 2
    // A value other than 1 or 2 is accepted by setVal but stored as normal, so it raises no alarm.
    QCOMPARE(ups->values.at(index)->value, 1.0);
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    for (double v : {2.0, 2.0, 1.0, 1.0})
        QVERIFY(image.setVal(1, p, v, v, MyDataBase::eSrcDevice));
    QCOMPARE(ups->values.at(index)->value, 1.0);

    QCOMPARE(ups->almQueue.size(), 2);
    const AlarmStruct start = ups->almQueue.at(0);
    QCOMPARE(int(start.sts), 1);
    QCOMPARE(int(ups->almQueue.at(1).sts), 0);
    QCOMPARE(int(start.devType), 2);
    QCOMPARE(int(start.devId), 3);
    QCOMPARE(int(start.almLevel), level);
    QCOMPARE(start.vId, para->vId);
    QCOMPARE(start.nameStrId, para->vNameId);
    QCOMPARE(int(start.bId), int(para->bID));
    QVERIFY(start.time >= before && start.time <= QDateTime::currentSecsSinceEpoch());
    // One request covers the whole sequence. A second one for the same device within 4 seconds
    // would be merged into the first.
    QCOMPARE(g_devDataSave.saveReqCount(), snapshots);
}

// loaded is the result of the load and checked is isDevListOk. devices counts the list with the
// local device, and tables counts the devices that have a value table.
void TstDeviceImage::deviceList_data()
{
    QTest::addColumn<QByteArray>("devFile");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("devices");
    QTest::addColumn<int>("tables");
    QTest::addColumn<QString>("critical");
    // An unreadable list is not a failed load: the panel starts with the local device alone and
    // logs the error.
    QTest::newRow("missing file") << QByteArray() << true << true << 1 << 1 << "devlist err";
    QTest::newRow("not JSON") << QByteArray("{{") << true << true << 1 << 1 << "devlist err";
    QTest::newRow("not an array") << QByteArray("{\"devType\":2}") << true << true << 1 << 1
                                  << "devlist err";
    QTest::newRow("two UPS") << "[" + upsDevice(0) + "," + upsDevice(1) + "]" << true << true << 3
                             << 3 << QString();
    // The entry is left out and the load succeeds, but the list no longer counts as checked.
    QTest::newRow("type 0 skipped") << "[{\"devType\":0}," + upsDevice() + "]" << true << false << 2
                                    << 2 << QString();
    // A number that does not fit its field is refused with the whole file, never cut.
    QTest::newRow("numbers out of range") << "[{\"devType\":1e300,\"devId\":-1e300}," + upsDevice() + "]"
                                          << false << false << 1 << 1 << QString();
    // Cut to 8 bits, 256 would become 0 and 257 the valid port 1; cut to 32 bits, 4294967297 would
    // also become 1. These rows make sure the full number is checked.
    for (const char *com : {"0", "256", "257", "4294967297"}) {
        QByteArray entry = upsDevice();
        // The replacement relies on the exact text device() writes. If that changes, the entry
        // stays valid and the row fails, since it expects a refusal.
        entry.replace("\"com\":1,", "\"com\":" + QByteArray(com) + ",");
        QTest::newRow(qPrintable(QStringLiteral("com %1").arg(com))) << "[" + entry + "]" << false << false << 1 << 1 << QString();
    }
    for (const char *field : {"\"addr\":1,", "\"mode\":0,", "\"devId\":0,"}) {
        QByteArray entry = upsDevice();
        // Keeps the field name and sets 256, the first number that does not fit 8 bits.
        entry.replace(field, QByteArray(field).split(':').first() + ":256,");
        QTest::newRow(field) << "[" + entry + "]" << false << false << 1 << 1 << QString();
    }
    // 258 cut to 8 bits would be 2, a model that exists, and the wrong table would be loaded
    // without notice.
    QTest::newRow("proto 258") << "[" + upsDevice(0, 258) + "]" << false << false << 1 << 1 << QString();
    // The entry itself is well formed, so the device is listed, but without a configuration it
    // gets no table and the load fails.
    QTest::newRow("unknown model") << "[" + upsDevice(0, 9) + "]" << false << false << 2 << 1
                                   << "devs and cfgs num not match";
    // Tables stay with their devices: none for the device after the one that failed.
    QTest::newRow("failure before a good device")
        << "[" + upsDevice(0, 9) + "," + upsDevice(1) + "]" << false << false << 3 << 1
        << "devs and cfgs num not match";
}

void TstDeviceImage::deviceList()
{
    QFETCH(QByteArray, devFile);
    QFETCH(bool, loaded);
    QFETCH(bool, checked);
    QFETCH(int, devices);
    QFETCH(int, tables);
    QFETCH(QString, critical);
    MyDataBase image;
    // ignoreMessage also fails the test when the message does not come, so this checks the log
    // text.
    if (!critical.isEmpty())
        QTest::ignoreMessage(QtCriticalMsg, qPrintable(critical));
    QCOMPARE(loadImage(image, devFile), loaded);
    QCOMPARE(image.isDevListOk(), checked);
    QCOMPARE(image.devCount(), devices);
    int withTable = 0;
    // devData returns null for a device without a table. The first loop counts the tables, and the
    // second proves that they belong to the first devices without a gap.
    for (int i = 0; i < devices; ++i)
        withTable += image.devData(i) ? 1 : 0;
    QCOMPARE(withTable, tables);
    for (int i = 0; i < tables; ++i)
        QVERIFY(image.devData(i));
    if (loaded) {
        double externals = -1;
        image.getVal(0, MyDataBase::eLocalDevCount, &externals, 0);
        QCOMPARE(externals, double(devices - 1));
    }
}

// createDevData pairs the stored rows with the parameters of the configuration. vId 20006 is the
// last parameter, so the missing row shifts nothing and only shortens the list.
void TstDeviceImage::createDevDataRefusesMisalignedRows_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("row missing") << "delete from devCfg where devType = 2 and devId = 0 and vId = 20006";
    QTest::newRow("vId differs") << "update devCfg set vId = 20099 where devType = 2 and devId = 0 and vId = 20006";
}

void TstDeviceImage::createDevDataRefusesMisalignedRows()
{
    QFETCH(QString, change);
    MyDataBase image;
    // The load comes first because it puts the device's rows into devCfg.db; the change then
    // damages them behind the image's back.
    QVERIFY(loadImage(image, "[" + upsDevice() + "]"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "change");
        db.setDatabaseName("data/devCfg.db");
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec(change));
    }
    // Outside the block, so that the handle is closed before the connection is removed.
    QSqlDatabase::removeDatabase("change");
    DevDataStruct table;
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("createDevData"));
    QVERIFY(!image.createDevData(image.devCfg(1), 0, &table));
}

void TstDeviceImage::unusableDevFileIsNamed_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("devices");
    QTest::addColumn<QString>("warning"); // empty: none
    QTest::newRow("empty") << "empty" << 1 << "device file refused: data/devPro is empty";
    QTest::newRow("a folder") << "folder" << 1 << "device file refused: data/devPro is a folder";
    QTest::newRow("zero bytes only") << "zeros" << 1 << "device file refused: data/devPro holds no text";
    // 247 dropped entries and one UPS make 248. The length is judged before entries of type 0 are
    // dropped, so the file is refused although only one device would remain.
    QTest::newRow("248 devices") << "248" << 1
                                 << "device file refused: data/devPro lists 248 devices, more than the 247 one line can address";
    // Entries of device type 0 are dropped: the list's length counts, not what is loaded.
    QTest::newRow("247 devices") << "247" << 2 << QString();
}

// A device file the panel cannot use is named with the reason; it starts with the local device alone.
void TstDeviceImage::unusableDevFileIsNamed()
{
    QFETCH(QString, file);
    QFETCH(int, devices);
    QFETCH(QString, warning);
    // Clears the path first; the folder could not be made while a file of that name exists.
    QVERIFY(writeDevFile(QByteArray()));
    const QString path = QStringLiteral("data/devPro");
    if (file == "folder") {
        QVERIFY(QDir().mkpath(path));
    } else if (file == "empty" || file == "zeros") {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file == "zeros" ? QByteArray(16, '\0') : QByteArray());
    } else {
        const QByteArray dropped = "{\"devType\":0},";
        // The number in the case name is the length of the list: n - 1 entries of type 0, then one
        // UPS.
        QVERIFY(writeDevFile("[" + dropped.repeated(file.toInt() - 1) + upsDevice() + "]"));
    }
    // A message handler is a plain function pointer, so the lambda cannot capture anything. Static
    // variables are the way it reaches the list and the previous handler.
    static QStringList s_refusals;
    static QtMessageHandler s_previous = nullptr;
    // The list keeps its content from one data row to the next and must be emptied.
    s_refusals.clear();
    s_previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
        if (type == QtWarningMsg && text.startsWith(QLatin1String("device file refused")))
            s_refusals.append(text);
        // Messages are passed on to the previous handler, so the test log stays complete.
        s_previous(type, context, text);
    });
    MyDataBase image;
    // Called directly, since the file on disk is already the case to test.
    const bool loaded = image.loadDevList();
    // The handler is restored and the folder removed before the first check: a failing QVERIFY
    // returns at once and would leave both behind for the next case.
    qInstallMessageHandler(s_previous);
    // rmdir removes only an empty folder, so it does nothing when the path is a file.
    QDir().rmdir(path);
    QVERIFY(loaded);
    const QStringList &refusals = s_refusals;
    QCOMPARE(refusals, warning.isEmpty() ? QStringList() : QStringList{warning});
    QCOMPARE(image.devCount(), devices);
    // Left out for the list of 247, where dropped entries of type 0 clear the checked state.
    if (devices == 1)
        QVERIFY(image.isDevListOk());
}

QTEST_GUILESS_MAIN(TstDeviceImage)
#include "tst_deviceimage.moc"
