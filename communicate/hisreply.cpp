/*
 * Checks and decodes one history reply of fixed length. The result is built in a local record and
 * copied out at the end, so a refused reply changes nothing.
 */
#include "hisreply.h"

#include "ModbusFrame.h"

#include <QDateTime>

namespace {

constexpr int kReplySize = 17;

quint8 byteAt(const QByteArray &bytes, int i)
{
    return quint8(bytes.at(i));
}

quint16 wordAt(const QByteArray &bytes, int i)
{
    return quint16((byteAt(bytes, i) << 8) | byteAt(bytes, i + 1));
}

int bcd(quint8 byte, bool *ok)
{
    // 0x59 gives 59. A digit above 9 clears ok, and nothing here sets it again, so one flag covers
    // all six fields.
    const int high = byte >> 4;
    const int low = byte & 0x0F;
    if (high > 9 || low > 9)
        *ok = false;
    return 10 * high + low;
}

// Seconds since 1970 of the entry's local date and time; 0 when the bytes form no valid one.
qint64 entryDate(const QByteArray &b)
{
    bool ok = byteAt(b, 7) >= 0x80; // the hour byte carries 0x80
    const int second = bcd(byteAt(b, 5), &ok);
    const int minute = bcd(byteAt(b, 6), &ok);
    const int hour = bcd(quint8(byteAt(b, 7) - 0x80), &ok);
    const int day = bcd(byteAt(b, 8), &ok);
    const int month = bcd(byteAt(b, 9), &ok);
    const int year = 2000 + bcd(byteAt(b, 10), &ok);
    if (!ok)
        return 0;
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return 0;
    const QDateTime local(date, time, Qt::LocalTime);
    return local.isValid() ? local.toSecsSinceEpoch() : 0;
}

} // namespace

bool decodeHisReply(quint8 addr, const QByteArray &b, HisRecord *out)
{
    // The size test comes first because the other tests index into the bytes.
    if (b.size() != kReplySize || byteAt(b, 0) != addr || byteAt(b, 1) != kHisFunc || byteAt(b, 2) != 0x0C
        || !crc16Check(b.left(15), wordAt(b, 15)))
        return false;
    const quint16 event = wordAt(b, 3);
    if ((event >> 7) > kMaxEventId)
        return false;
    HisRecord r;
    // The upper nine bits are the event, the lowest five the module: 0x0C83 gives event 25 and
    // module 3.
    r.hisStrId = quint16(event >> 7);
    r.modId = quint8(event & 0x1F);
    // An invalid date does not refuse the entry.
    r.date = entryDate(b);
    r.logNums = wordAt(b, 11);
    r.logPos = wordAt(b, 13);
    *out = r;
    return true;
}
