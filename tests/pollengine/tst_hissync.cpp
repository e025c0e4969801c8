// The history-event log copy against a scripted device: the copier's requests go out through
// the pass-through parameter as the serial worker sends them, and replies come back the same way.
#include "ProCfgLoad.h"
#include "mydatabase.h"
#include "pollfixture.h"
#include "polltask.h"
#include "selfdevhisalmsync.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

#include <time.h>

using namespace Fixture;

namespace {

constexpr int kUps = 1; // device index: tables dev1
constexpr quint8 kAddr = 1;

struct Event {
    quint16 id = 0;
    quint8 mod = 0;
    QByteArray date; // second, minute, 0x80 + hour, day, month, year - 2000, all BCD

    bool operator==(const Event &o) const { return id == o.id && mod == o.mod && date == o.date; }
};

quint8 toBcd(int value)
{
    return quint8(((value / 10) << 4) | (value % 10));
}

qint64 expectedDate(const QByteArray &d)
{
    auto dec = [&d](int i) { return (quint8(d.at(i)) >> 4) * 10 + (quint8(d.at(i)) & 0xF); };
    const QDateTime t(QDate(2000 + dec(5), dec(4), dec(3)), QTime(dec(2) - 80, dec(1), dec(0)), Qt::LocalTime);
    return t.toSecsSinceEpoch();
}

void appendWord(QByteArray *out, quint16 w)
{
    out->append(char(w >> 8));
    out->append(char(w & 0xFF));
}

// A UPS history log: a ring of entries, id 1 the newest, with its position and count.
struct FakeUps {
    int ring = 200;
    QList<Event> log;      // newest first
    QList<Event> history;  // every event ever logged, oldest first
    quint16 pos = 0;
    QList<quint16> asked;
    QList<QByteArray> scripted; // answers given instead of the right ones
    int addAtRequest = -1;      // a new event arrives just before answering this request
    bool addAlike = false;      // that event is the same as the newest
    int serial = 0;

    quint16 count() const { return quint16(log.size()); }

    void add(int n, const QByteArray &date = QByteArray())
    {
        for (int i = 0; i < n; ++i, ++serial) {
            Event e;
            e.id = quint16((serial * 7 + 3) % 237);
            e.mod = quint8(serial % 32);
            e.date = date;
            if (date.isEmpty()) {
                e.date.append(char(toBcd(serial % 60)));
                e.date.append(char(toBcd(serial / 60 % 60)));
                e.date.append(QByteArray::fromHex("901506" "24")); // 10 o'clock, 2024-06-15
            }
            enter(e);
        }
    }

    // The newest event logged again n times within its second: entries alike in every field.
    void repeat(int n)
    {
        const Event e = log.first();
        for (int i = 0; i < n; ++i)
            enter(e);
    }

    void enter(const Event &e)
    {
        log.prepend(e);
        history.append(e);
        if (log.size() > ring)
            log.removeLast();
        pos = quint16(pos % ring + 1);
    }

    void clear()
    {
        log.clear();
        pos = 0;
    }

    QByteArray reply(const Event &e, quint8 addr = kAddr) const
    {
        QByteArray r;
        r.append(char(addr));
        r.append(char(0x66));
        r.append(char(0x0C));
        appendWord(&r, quint16((e.id << 7) | e.mod));
        r.append(e.date);
        appendWord(&r, count());
        appendWord(&r, pos);
        return withCrc(r);
    }

    // The answer on the line; empty for none.
    QByteArray answer(const QByteArray &request)
    {
        const QByteArray expected = withCrc(request.left(6));
        if (request.size() != 8 || request != expected || quint8(request.at(0)) != kAddr
            || quint8(request.at(1)) != 0x66 || request.mid(4, 2) != QByteArray("\x00\x06", 2))
            return QByteArray();
        const quint16 id = quint16((quint8(request.at(2)) << 8) | quint8(request.at(3)));
        asked.append(id);
        if (asked.size() == addAtRequest) {
            if (addAlike)
                repeat(1);
            else
                add(1);
        }
        if (!scripted.isEmpty())
            return scripted.takeFirst();
        return id >= 1 && id <= log.size() ? reply(log.at(id - 1)) : QByteArray();
    }
};

struct CopyRow {
    quint16 hisStrId = 0;
    quint8 modId = 0;
    qint64 date = 0;
    int sts = -1;
    int level = -1;
};

QList<CopyRow> readRows(const QString &file, const QString &order)
{
    QList<CopyRow> rows;
    const QString name = QStringLiteral("test-read");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec("select hisStrId, modId, date, sts, level from dev1 order by " + order)) {
                while (q.next())
                    rows.append({quint16(q.value(0).toUInt()), quint8(q.value(1).toUInt()), q.value(2).toLongLong(),
                                 q.value(3).toInt(), q.value(4).toInt()});
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

void execOn(const QString &file, const QString &statement)
{
    const QString name = QStringLiteral("test-exec");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY2(q.exec(statement), qPrintable(statement));
    }
    QSqlDatabase::removeDatabase(name);
}

QtMessageHandler g_previousHandler = nullptr;
int g_appendFailures = 0;
int g_appendFailureLines = 0;     // every failed append, while the copier's debug lines are on
QStringList g_copyWarnings;       // warnings that name the copy

void watchMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains("append failed")) {
        ++g_appendFailureLines;
        if (type == QtWarningMsg)
            ++g_appendFailures;
    }
    if (type == QtWarningMsg && message.contains("data/hislog.db"))
        g_copyWarnings.append(message);
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

const char kRefuse[] = "create trigger refuse before insert on dev1 begin select raise(abort, 'refused'); end";

} // namespace

class TstHisSync : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstCopyThenNewEntries();
    void newEntryBetweenFetches();
    void wrapAtRingEnd();
    void clearedLog();
    void rejectedReplies_data();
    void rejectedReplies();
    void bcdDates_data();
    void bcdDates();
    void noDuplicatesAfterReconnect();
    void appendFailsOnce();
    void appendWarnsOncePerFailureRun();
    void damagedCopyIsNamed();
    void wrapWhileEntriesWait();
    void alikeEntriesInOneSecond_data();
    void alikeEntriesInOneSecond();
    void counterResetStopsAtTheCopy_data();
    void counterResetStopsAtTheCopy();

private:
    void newCopier();
    void tick();
    void run(int ticks);
    // The copy holds exactly these events, oldest first.
    void verifyCopy(const QList<Event> &events);
    // The device logs its newest event again: asked alone, copied once more.
    void copiesAlikeAlone();
    int stagedRows() { return readRows("data/tmphislog.db", "hisId").size(); }

    MyDataBase m_image;
    FakeUps m_ups;
    std::unique_ptr<SelfDevHisAlmSync> m_sync;
    qint64 m_now = 1700000000000;
    quint16 m_posIdx = 0;
    quint16 m_numsIdx = 0;
    bool m_dropTrigger = false;
};

void TstHisSync::initTestCase()
{
    // Central European time with its summer time: device clocks tell local time, and local
    // time must differ from UTC (by one or two hours) for the dates to show which one is read.
    qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    tzset();
    QLoggingCategory::setFilterRules("main.hisSync.debug=false\nmain.sqlite.debug=false");
    QList<ProtoRow> rows = engineRows("modbus");
    rows << para(1000, 0, "100"); // the history copy is on
    for (int vId = 10000; vId <= 10012; ++vId)
        rows << para(vId);
    QVERIFY(writeProtoDb({localModel(), {2, 30, rows}}));
}

void TstHisSync::init()
{
    QFile::remove("data/hislog.db");
    QFile::remove("data/tmphislog.db");
    QVERIFY(loadDevices(m_image, {device(2, 30, kAddr)}));
    QVERIFY(m_image.devData(kUps)->hisSync);
    const quint8 cfgIndex = quint8(m_image.devData(kUps)->cfgIndex);
    m_posIdx = quint16(ProCfgLoad::getParaIndex(cfgIndex, 10011));
    m_numsIdx = quint16(ProCfgLoad::getParaIndex(cfgIndex, 10012));
    QVERIFY(m_posIdx > 0 && m_numsIdx > 0);
    m_ups = FakeUps();
    m_dropTrigger = false;
}

void TstHisSync::cleanup()
{
    m_sync.reset();
}

void TstHisSync::newCopier()
{
    m_sync = std::make_unique<SelfDevHisAlmSync>(&m_image);
    m_sync->setDevice(kAddr, kUps, m_posIdx, m_numsIdx);
    m_sync->init();
}

// One 50 ms tick of the worker: the copier's step, the counters as polled, and the
// pass-through request sent and answered.
void TstHisSync::tick()
{
    m_now += 50;
    m_sync->step(m_now);
    m_image.setVal(kUps, m_posIdx, m_ups.pos, m_ups.pos, MyDataBase::eSrcDevice);
    m_image.setVal(kUps, m_numsIdx, m_ups.count(), m_ups.count(), MyDataBase::eSrcDevice);
    QList<PollTaskStruct> active;
    buildNextRequest(m_image, kUps, &active);
    for (const PollTaskStruct &task : qAsConst(active)) {
        if (task.kind != PollTaskStruct::eKindTrans)
            continue;
        const QByteArray reply = m_ups.answer(task.frame);
        if (!reply.isEmpty())
            parseRecvFrame(m_image, task, reply);
    }
    if (m_dropTrigger && g_appendFailures > 0) {
        execOn("data/hislog.db", "drop trigger refuse");
        m_dropTrigger = false;
    }
}

void TstHisSync::run(int ticks)
{
    for (int i = 0; i < ticks; ++i)
        tick();
}

void TstHisSync::verifyCopy(const QList<Event> &events)
{
    const QList<CopyRow> rows = readRows("data/hislog.db", "id");
    QCOMPARE(rows.size(), events.size());
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows.at(i).hisStrId, events.at(i).id);
        QCOMPARE(rows.at(i).modId, events.at(i).mod);
        QCOMPARE(rows.at(i).date, expectedDate(events.at(i).date));
        QCOMPARE(rows.at(i).sts, 0);
        QCOMPARE(rows.at(i).level, 0);
    }
}

void TstHisSync::copiesAlikeAlone()
{
    m_ups.repeat(1);
    m_ups.asked.clear();
    run(300);
    QCOMPARE(m_ups.asked, QList<quint16>{1});
    verifyCopy(m_ups.history);
}

void TstHisSync::firstCopyThenNewEntries()
{
    m_ups.add(5);
    newCopier();
    run(300);
    QCOMPARE(m_ups.asked, (QList<quint16>{1, 2, 3, 4, 5}));
    verifyCopy(m_ups.history);
    QCOMPARE(stagedRows(), 0);

    m_ups.add(2);
    m_ups.asked.clear();
    run(300);
    QCOMPARE(m_ups.asked, (QList<quint16>{1, 2})); // the counters say two are new
    verifyCopy(m_ups.history);
}

void TstHisSync::newEntryBetweenFetches()
{
    m_ups.add(5);
    m_ups.addAtRequest = 2; // staged id 1 becomes id 2
    newCopier();
    run(400);
    verifyCopy(m_ups.history);
    QCOMPARE(m_ups.history.size(), 6);
}

void TstHisSync::wrapAtRingEnd()
{
    m_ups.ring = 200;
    m_ups.add(200);
    newCopier();
    run(1400);
    verifyCopy(m_ups.history);

    m_ups.add(2); // position 2 after 200, count 200: d = 2 - 200 + 200
    QCOMPARE(m_ups.pos, quint16(2));
    m_ups.asked.clear();
    run(300);
    QCOMPARE(m_ups.asked, (QList<quint16>{1, 2}));
    verifyCopy(m_ups.history);

    copiesAlikeAlone(); // past the wrap the counters count exactly again
}

void TstHisSync::clearedLog()
{
    m_ups.add(3);
    newCopier();
    run(300);
    verifyCopy(m_ups.history);

    m_ups.clear();
    run(100);
    verifyCopy({});

    m_ups.add(2);
    run(300);
    verifyCopy(m_ups.history.mid(3));
}

void TstHisSync::rejectedReplies_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("accepted");
    for (const char *kind : {"16 bytes", "18 bytes", "wrong address", "wrong crc", "wrong function",
                             "wrong byte count", "event id 237"})
        QTest::newRow(kind) << QString(kind) << false;
    QTest::newRow("event id 236") << QString("event id 236") << true;
}

void TstHisSync::rejectedReplies()
{
    QFETCH(QString, kind);
    QFETCH(bool, accepted);
    m_ups.add(1);
    Event e = m_ups.log.first();
    QByteArray bad = m_ups.reply(e);
    if (kind == "16 bytes") {
        bad.chop(1);
    } else if (kind == "18 bytes") {
        bad.append('\0');
    } else if (kind == "wrong address") {
        bad = m_ups.reply(e, 2);
    } else if (kind == "wrong crc") {
        bad[16] = char(bad.at(16) ^ 0x40);
    } else if (kind == "wrong function" || kind == "wrong byte count") {
        bad.chop(2);
        bad[kind == "wrong function" ? 1 : 2] = char(bad.at(kind == "wrong function" ? 1 : 2) + 1);
        bad = withCrc(bad);
    } else {
        e.id = kind == "event id 237" ? 237 : 236;
        bad = m_ups.reply(e);
    }
    m_ups.scripted = {bad};
    newCopier();
    run(400);
    if (accepted) {
        QCOMPARE(m_ups.asked, QList<quint16>{1});
        verifyCopy({e});
    } else {
        QCOMPARE(m_ups.asked, (QList<quint16>{1, 1})); // asked again after the wait
        verifyCopy(m_ups.history);
    }
}

void TstHisSync::bcdDates_data()
{
    QTest::addColumn<QByteArray>("date"); // second, minute, hour, day, month, year
    QTest::addColumn<qint64>("expected");
    auto utc = [](int y, int mo, int d, int h, int mi, int s) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC).toSecsSinceEpoch();
    };
    // Expected: the same wall time in UTC, less the zone's offset of that day.
    QTest::newRow("2024-06-15 13:30:45, summer time") << QByteArray::fromHex("453093150624") << utc(2024, 6, 15, 11, 30, 45);
    QTest::newRow("hour byte 0x80 is midnight") << QByteArray::fromHex("000080010100") << utc(1999, 12, 31, 23, 0, 0);
    QTest::newRow("2099-12-31 23:59:59") << QByteArray::fromHex("5959a3311299") << utc(2099, 12, 31, 22, 59, 59);
    QTest::newRow("last summer time hour") << QByteArray::fromHex("003081271024") << utc(2024, 10, 26, 23, 30, 0);
    QTest::newRow("first winter time hour") << QByteArray::fromHex("003083271024") << utc(2024, 10, 27, 2, 30, 0);
    QTest::newRow("hour without its top bit") << QByteArray::fromHex("000013150624") << qint64(0);
    QTest::newRow("hour 24") << QByteArray::fromHex("0000a4150624") << qint64(0);
    QTest::newRow("month 13") << QByteArray::fromHex("000093151324") << qint64(0);
    QTest::newRow("digit above 9") << QByteArray::fromHex("005a93150624") << qint64(0);
    QTest::newRow("February 30") << QByteArray::fromHex("000080300224") << qint64(0);
}

void TstHisSync::bcdDates()
{
    QFETCH(QByteArray, date);
    QFETCH(qint64, expected);
    m_ups.add(1, date);
    newCopier();
    run(300);
    const QList<CopyRow> rows = readRows("data/hislog.db", "id");
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0).date, expected);
}

void TstHisSync::noDuplicatesAfterReconnect()
{
    m_ups.add(5);
    newCopier();
    while (m_ups.asked.size() < 4)
        tick();
    QVERIFY(stagedRows() >= 2);

    newCopier(); // disconnect and connect again
    QCOMPARE(stagedRows(), 0);
    m_ups.asked.clear();
    run(300);
    QCOMPARE(m_ups.asked, (QList<quint16>{1, 2, 3, 4, 5}));
    verifyCopy(m_ups.history);

    m_ups.add(2);
    newCopier(); // the newest copied entry comes from the copy itself
    m_ups.asked.clear();
    run(300);
    QCOMPARE(m_ups.asked, (QList<quint16>{1, 2, 3}));
    verifyCopy(m_ups.history);
}

void TstHisSync::appendFailsOnce()
{
    m_ups.add(3);
    newCopier();
    execOn("data/hislog.db", "create trigger refuse before insert on dev1 begin select raise(abort, 'refused'); end");
    g_appendFailures = 0;
    m_dropTrigger = true;
    g_previousHandler = qInstallMessageHandler(watchMessages);
    run(300);
    qInstallMessageHandler(g_previousHandler);
    QCOMPARE(g_appendFailures, 1);
    verifyCopy(m_ups.history);
    QCOMPARE(stagedRows(), 0);

    m_ups.add(1);
    m_ups.asked.clear();
    run(300);
    QCOMPARE(m_ups.asked, QList<quint16>{1});
    verifyCopy(m_ups.history);
}

// The sync steps retry a refused append again and again: one warning names the copy for the
// whole run, and only a run that starts after a successful append warns again.
void TstHisSync::appendWarnsOncePerFailureRun()
{
    m_ups.add(3);
    newCopier();
    execOn("data/hislog.db", kRefuse);
    g_appendFailures = g_appendFailureLines = 0;
    g_copyWarnings.clear();
    QLoggingCategory::setFilterRules("main.hisSync.debug=true\nmain.sqlite.debug=false");
    g_previousHandler = qInstallMessageHandler(watchMessages);
    run(600);
    QVERIFY2(g_appendFailureLines > 10, qPrintable(QString::number(g_appendFailureLines)));
    QCOMPARE(g_appendFailures, 1);
    QCOMPARE(g_copyWarnings.size(), 1);
    QVERIFY2(g_copyWarnings.first().contains("data/hislog.db append failed (refused"), qPrintable(g_copyWarnings.first()));
    QCOMPARE(stagedRows(), 3);
    verifyCopy({});

    execOn("data/hislog.db", "drop trigger refuse");
    m_ups.add(1);
    run(300);
    verifyCopy(m_ups.history);
    QCOMPARE(stagedRows(), 0);
    QCOMPARE(g_appendFailures, 1);

    execOn("data/hislog.db", kRefuse);
    m_ups.add(2);
    run(600);
    QCOMPARE(g_appendFailures, 2);
    QCOMPARE(stagedRows(), 2);

    execOn("data/hislog.db", "drop trigger refuse");
    m_ups.add(1);
    run(300);
    qInstallMessageHandler(g_previousHandler);
    QLoggingCategory::setFilterRules("main.hisSync.debug=false\nmain.sqlite.debug=false");
    verifyCopy(m_ups.history);
    QCOMPARE(stagedRows(), 0);
    QCOMPARE(g_appendFailures, 2);
}

// A copy that is no database: named when the copier starts, and once more when the first
// append fails; the fetched entries wait in the staging table.
void TstHisSync::damagedCopyIsNamed()
{
    {
        QFile file("data/hislog.db");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("not a database ").repeated(100));
    }
    m_ups.add(3);
    g_appendFailures = 0;
    g_copyWarnings.clear();
    g_previousHandler = qInstallMessageHandler(watchMessages);
    newCopier();
    run(600);
    qInstallMessageHandler(g_previousHandler);
    QCOMPARE(g_copyWarnings.size(), 2);
    QVERIFY2(g_copyWarnings.at(0).contains("history copy data/hislog.db is unusable (file is not a database"),
             qPrintable(g_copyWarnings.at(0)));
    QVERIFY2(g_copyWarnings.at(1).contains("data/hislog.db append failed (file is not a database"),
             qPrintable(g_copyWarnings.at(1)));
    QCOMPARE(g_appendFailures, 1);
    QCOMPARE(stagedRows(), 3);
}

// Entries staged but not yet appended (the copy refuses them) stay in step when the device
// logs more and its position passes the end of the ring meanwhile: they are renumbered, not
// fetched again, and the copy ends up with every event once.
void TstHisSync::wrapWhileEntriesWait()
{
    m_ups.ring = 200;
    m_ups.add(198);
    newCopier();
    run(1400);
    verifyCopy(m_ups.history);

    execOn("data/hislog.db", "create trigger refuse before insert on dev1 begin select raise(abort, 'refused'); end");
    g_appendFailures = 0;
    g_previousHandler = qInstallMessageHandler(watchMessages);
    m_ups.add(1);
    for (int i = 0; i < 300 && g_appendFailures == 0; ++i)
        tick();
    QVERIFY(g_appendFailures > 0);
    QCOMPARE(stagedRows(), 1);

    m_ups.add(3); // positions 200, 1, 2: the ring's end is passed
    QCOMPARE(m_ups.pos, quint16(2));
    QCOMPARE(m_ups.count(), quint16(200));
    m_ups.asked.clear();
    run(300);
    // The three new ones; the staged one (now id 4) is not asked again, nor any entry copied.
    QCOMPARE(m_ups.asked, (QList<quint16>{1, 2, 3}));
    QCOMPARE(stagedRows(), 4);

    execOn("data/hislog.db", "drop trigger refuse");
    run(300);
    qInstallMessageHandler(g_previousHandler);
    verifyCopy(m_ups.history);
    QCOMPARE(m_ups.history.size(), 202);
    QCOMPARE(stagedRows(), 0);
}

void TstHisSync::alikeEntriesInOneSecond_data()
{
    QTest::addColumn<int>("alike");      // entries alike to the copied newest, logged after the copy
    QTest::addColumn<int>("arriveAt");   // one more alike arrives before answering this request
    QTest::addColumn<QList<quint16>>("asked");
    QTest::newRow("one after the copy") << 1 << -1 << QList<quint16>{1};
    QTest::newRow("two after the copy") << 2 << -1 << QList<quint16>{1, 2};
    QTest::newRow("one more during the fetch") << 1 << 1 << QList<quint16>{1, 2};
}

// The counters say how many entries are new: one alike in every field to the copy's newest
// (logged twice within its second) is copied, not taken for the copy's end.
void TstHisSync::alikeEntriesInOneSecond()
{
    QFETCH(int, alike);
    QFETCH(int, arriveAt);
    QFETCH(QList<quint16>, asked);
    m_ups.add(3);
    newCopier();
    run(300);
    verifyCopy(m_ups.history);

    m_ups.repeat(alike);
    m_ups.asked.clear();
    m_ups.addAtRequest = arriveAt;
    m_ups.addAlike = true;
    run(300);
    QCOMPARE(m_ups.asked, asked);
    QCOMPARE(m_ups.history.size(), 3 + alike + (arriveAt > 0 ? 1 : 0));
    verifyCopy(m_ups.history);
    QCOMPARE(stagedRows(), 0);
}

void TstHisSync::counterResetStopsAtTheCopy_data()
{
    QTest::addColumn<int>("newEvents"); // logged after the device set its position back to 0
    QTest::addColumn<QList<quint16>>("asked");
    // d = 2 - 50 + 52 = 4 and d = 1 - 50 + 51 = 2: more than are new, so the copy's newest stops the fetch.
    QTest::newRow("two events after the reset") << 2 << QList<quint16>{1, 2, 3};
    QTest::newRow("one event after the reset") << 1 << QList<quint16>{1, 2};
}

// A position that went back says too many are new: the fetch stops at the copy's newest
// entry and copies nothing twice; the next events are counted exactly again.
void TstHisSync::counterResetStopsAtTheCopy()
{
    QFETCH(int, newEvents);
    QFETCH(QList<quint16>, asked);
    m_ups.add(50);
    newCopier();
    run(800);
    verifyCopy(m_ups.history);

    m_ups.pos = 0; // the device reset its position and kept its log
    run(100);
    m_ups.add(newEvents);
    m_ups.asked.clear();
    run(300);
    QCOMPARE(m_ups.asked, asked);
    verifyCopy(m_ups.history);
    copiesAlikeAlone();
}

QTEST_GUILESS_MAIN(TstHisSync)
#include "tst_hissync.moc"
