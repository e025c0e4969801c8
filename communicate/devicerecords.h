#ifndef DEVICERECORDS_H
#define DEVICERECORDS_H

#include <QList>
#include <QString>

// One device of the device list; device 0 is the panel itself ("local").
struct DevInfoStruct {
    quint8 devType = 0;   // 0 the local device, 1 to 16 external devices (2 the UPS)
    quint8 devId = 0;
    quint8 proto = 0;     // device model number
    quint8 portType = 0;  // 1 = serial line
    quint8 com = 0;
    quint8 addr = 0;
    quint16 port = 0;
    quint8 mode = 0;      // 1 = Modbus ASCII, else RTU
    QString IP;
    int baud = 0;
    QString name;
};

// Bits of ValStruct::flags.
enum ValFlag : quint32 {
    eValReadMarks = 0xFFFFu,     // one read mark per reader number 0..15
    eValReceived = 1u << 16,     // set by the first store of device data
    eValWritable = 1u << 17,
    eValWritePending = 1u << 18
};

// What the device made of the last write of a slot, as far as the panel has heard.
enum class WriteAnswer : quint8 {
    None,        // no write recorded, or one the line does not carry (kept in the panel)
    Waiting,     // recorded, not yet answered
    Accepted,    // the device echoed the write
    Refused,     // an exception reply, or a frame the engine cannot build
    Unanswered   // the engine gave up on it
};

// The slot of one parameter: a numeric parameter (vType 0) uses value and wValue, a text
// parameter (vType 1) strValue and wStrValue; other types use neither.
struct ValStruct {
    quint32 flags = 0;
    double value = 0;
    QString strValue;
    double wValue = 0;   // pending value of a writable slot
    QString wStrValue;
    double raw = 0;      // last raw value the device delivered (writable numeric slots)
    quint32 aux = 0;     // stored default of a "DIO" parameter of pvType 16
    WriteAnswer writeAnswer = WriteAnswer::None;
};

// One alarm change, and one entry of the active alarm list. Two entries are the same alarm
// when devType, devId, bId and nameStrId are equal.
struct AlarmStruct {
    quint8 devType = 0;
    quint8 devId = 0;
    quint8 bId = 0;
    quint8 sts = 0;        // 1 start (active), 0 end
    quint16 nameStrId = 0;
    quint16 almLevel = 0;  // 1 and 2 only logged, 3 and more also listed
    quint16 vId = 0;
    qint64 time = 0;       // seconds since 1970 UTC

    bool isSameAlarm(const AlarmStruct &other) const
    {
        return devType == other.devType && devId == other.devId && bId == other.bId
               && nameStrId == other.nameStrId;
    }
};

// The value table of one device, entry i of MyDataBase's tables belonging to device i.
struct DevDataStruct {
    int cfgIndex = -1;          // protocol configuration index; operations use its low byte
    bool hisSync = false;       // the device's history-event log is copied
    bool hasWrites = false;     // a request recorded a pending write
    quint16 onlineCount = 0;    // link counter; 0 means no link
    // A reply was accepted since the table was made; until then nothing in it came from the
    // device, and its communication state stays 0, neither up nor lost.
    bool answered = false;
    // The link state (1 up, 0 lost) the alarm text last counted this device with; -1 for a
    // new table, so the first pass after a connect writes the text again.
    qint8 listedLink = -1;
    QList<AlarmStruct> almQueue;
    QList<ValStruct *> values;  // one slot per parameter, owned

    DevDataStruct() = default;
    ~DevDataStruct() { qDeleteAll(values); }
    DevDataStruct(const DevDataStruct &) = delete;
    DevDataStruct &operator=(const DevDataStruct &) = delete;
};

#endif // DEVICERECORDS_H
