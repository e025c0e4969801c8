// The history copier's reply: the bytes a device sends back to a function 0x66 request, as the
// copier reads them (the worker's hexadecimal text of the reply, decoded again). A refused reply
// gives no entry and leaves the output as it was; an accepted one has the reply's shape and every
// field as its bytes say, checked against this harness's own CRC and calendar.
//
// Input: byte 0 the device's address, byte 1 bit 0 "seal": the rest is the reply without its
// check bytes and the harness adds them, so the fields behind the check are reached; without
// the seal the rest is the reply as on the line.
#include "fuzzsupport.h"
#include "hisreply.h"
#include "polltask.h"

#include <cstdlib>
#include <ctime>

namespace {

// CRC-16 of Modbus, bit by bit.
quint16 crc16(const QByteArray &bytes)
{
    quint16 crc = 0xFFFF;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}

QByteArray sealed(const QByteArray &body)
{
    const quint16 crc = crc16(body);
    return body + char(crc & 0xFF) + char(crc >> 8); // low byte first on the wire
}

int at(const QByteArray &b, int i)
{
    return quint8(b.at(i));
}

int fromBcd(int byte)
{
    return (byte >> 4) > 9 || (byte & 0xF) > 9 ? -1 : (byte >> 4) * 10 + (byte & 0xF);
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
qint64 daysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    const int era = y / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return qint64(era) * 146097 + doe - 719468;
}

int daysInMonth(int y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

// The entry's time in seconds since 1970 (UTC is the harness's local time), 0 when the six
// date bytes form no valid date and time.
qint64 expectedDate(const QByteArray &b)
{
    if (at(b, 7) < 0x80)
        return 0;
    const int second = fromBcd(at(b, 5));
    const int minute = fromBcd(at(b, 6));
    const int hour = fromBcd(at(b, 7) - 0x80);
    const int day = fromBcd(at(b, 8));
    const int month = fromBcd(at(b, 9));
    const int year = fromBcd(at(b, 10));
    if (second < 0 || second > 59 || minute < 0 || minute > 59 || hour < 0 || hour > 23 || month < 1
        || month > 12 || year < 0 || day < 1 || day > daysInMonth(2000 + year, month))
        return 0;
    return daysFromCivil(2000 + year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

bool sameRecord(const HisRecord &a, const HisRecord &b)
{
    return a.hisStrId == b.hisStrId && a.sts == b.sts && a.modId == b.modId && a.level == b.level
           && a.date == b.date && a.logNums == b.logNums && a.logPos == b.logPos;
}

HisRecord marker()
{
    HisRecord r;
    r.hisStrId = 999;
    r.sts = 7;
    r.modId = 99;
    r.level = 9;
    r.date = -12345;
    r.logNums = 4321;
    r.logPos = 1234;
    return r;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Entry times are local; in UTC the harness's calendar gives them exactly.
    setenv("TZ", "UTC", 1);
    tzset();
    FuzzSupport::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const quint8 addr = data[0];
    const QByteArray rest = FuzzSupport::bytes(data + 2, size - 2);
    const QByteArray reply = (data[1] & 1) ? sealed(rest) : rest;

    // What the copier reads: the worker's text of the reply in the pass-through parameter.
    const QByteArray asRead = transTextToBytes(QString::fromLatin1(reply.toHex()));
    FUZZ_CHECK(asRead == reply);
    HisRecord record = marker();
    const bool accepted = decodeHisReply(addr, asRead, &record);

    HisRecord direct = marker();
    FUZZ_CHECK(decodeHisReply(addr, reply, &direct) == accepted);
    FUZZ_CHECK(sameRecord(direct, record));

    const bool shaped = reply.size() == 17 && at(reply, 0) == addr && at(reply, 1) == kHisFunc
                        && at(reply, 2) == 0x0C && reply.right(2) == sealed(reply.left(15)).right(2);
    const int event = shaped ? (at(reply, 3) << 8) | at(reply, 4) : 0;
    FUZZ_CHECK(accepted == (shaped && (event >> 7) <= kMaxEventId));
    if (!accepted) {
        FUZZ_CHECK(sameRecord(record, marker()));
        return 0;
    }
    FUZZ_CHECK(record.hisStrId == event >> 7 && record.hisStrId <= kMaxEventId);
    FUZZ_CHECK(record.modId == (event & 0x1F));
    FUZZ_CHECK(record.sts == 0 && record.level == 0);
    FUZZ_CHECK(record.date == expectedDate(reply));
    FUZZ_CHECK(record.logNums == ((at(reply, 11) << 8) | at(reply, 12)));
    FUZZ_CHECK(record.logPos == ((at(reply, 13) << 8) | at(reply, 14)));
    return 0;
}
