#ifndef HISREPLY_H
#define HISREPLY_H

#include <QByteArray>
#include <QtGlobal>

constexpr quint8 kHisFunc = 0x66;     // the device's function that reads one history entry
constexpr quint16 kMaxEventId = 236;

// One entry of a device's history-event log, as decoded from a function 0x66 reply.
struct HisRecord {
    quint16 hisStrId = 0; // event id, 0 to 236
    quint8 sts = 0;
    quint8 modId = 0;     // module id, 0 to 31
    quint8 level = 0;
    qint64 date = 0;      // seconds since 1970 of the entry's local time; 0 for an invalid date
    quint16 logNums = 0;  // the device's log count when it answered
    quint16 logPos = 0;   // the device's log position when it answered
};

// Decodes the reply of the device at addr to a history request: exactly 17 bytes with that
// address, 0x66, 0x0C, an event id up to 236 and a valid CRC. Anything else gives false and
// leaves out as it was.
bool decodeHisReply(quint8 addr, const QByteArray &reply, HisRecord *out);

#endif // HISREPLY_H
