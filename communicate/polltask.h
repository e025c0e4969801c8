#ifndef POLLTASK_H
#define POLLTASK_H

#include <QByteArray>
#include <QList>
#include <QLoggingCategory>
#include <QString>
#include <QtGlobal>

#include "ReplyValueStruct.h"

struct ProCfgStruct;
class MyDataBase;

// The serial engine's category: warnings shown, debug output off unless a filter rule enables it.
Q_DECLARE_LOGGING_CATEGORY(lcSerial)

// One request the serial worker sends; the worker's lists hold them by value.
struct PollTaskStruct {
    enum Kind : quint8 {
        eKindProtocol = 0, // poll, write or read-back
        eKindTrans = 1     // hex pass-through of INDEX_TRANS, sent as it is
    };

    quint16 devIdx = 0;
    quint8 kind = eKindProtocol;
    QByteArray frame;
    QList<int> paraIdx;  // parameters the reply carries; empty for writes
    int writeIdx = -1;   // the parameter a write carries; its answer is kept in its slot
    QList<int> offsets;  // per paraIdx entry: bit index (functions 1, 2), byte offset (3, 4), else 0
    quint8 endChar = 0;  // 0: the reply ends after a silence
    quint16 retryMax = 0;
    quint32 period = 0;  // ms
    qint64 dueAt = 0;    // the worker's clock (ms) from which the task may be sent
    quint8 force = 0;    // set by the worker's slow rotation
};

// One planned Modbus read block.
struct PollFrameStruct {
    QByteArray frame;
    QList<int> paraIdx;
    QList<int> offsets;
    int period = 0;
};

// What one Modbus request may carry.
constexpr int kModbusMaxReadRegs = 125;
constexpr int kModbusMaxReadBits = 2000;
constexpr int kModbusMaxWriteRegs = 123;
constexpr int kModbusMaxWriteCoils = 1968;

// The protocol name of a configuration: the def of its parameter 0.
QString protocolName(const ProCfgStruct &cfg);

// Plans the read blocks of one Modbus device into out (appended): parameters with a read
// function sorted by function and address and merged while function and period agree, the
// block stays below the configured limits (parameter 1: registers, parameter 2: largest gap;
// doubled for coils) and within what one request may carry.
void modbusBuildPollTasks(quint8 addr, int mode, const ProCfgStruct *cfg, QList<PollFrameStruct> *out);

// Checks reply against task's request and decodes the values of task's parameters into out.
// False, out untouched, for a reply that is not a valid answer to the request. A parameter
// whose bytes do not lie within the reply's data is left out (and logged).
bool modbusDecodeReply(const ProCfgStruct &cfg, int mode, const PollTaskStruct &task,
                       const QByteArray &reply, QList<ReplyValueStruct> *out);

// Hexadecimal text to bytes, pairs from the start; characters that are no hex digits are
// skipped, a lone last digit is dropped.
QByteArray transTextToBytes(const QString &text);

// The device-image operations of the serial worker. Each holds the image's lock for its whole
// run and returns at once for a device index outside the list or without a configuration.
//
// Appends the device's poll tasks (once per connect).
void buildPollTasks(MyDataBase &image, quint16 devIdx, QList<PollTaskStruct> *out);
// Appends the device's pending pass-through request and pending writes (each write followed by
// its read-back) to active, clearing their pending marks; writes whose frame is still queued
// stay pending.
void buildNextRequest(MyDataBase &image, quint16 devIdx, QList<PollTaskStruct> *active);
// Stores the values of an ended reception into the image (device data); an unusable reply
// stores nothing. True when the reception answers the request: it passed the reply check (a
// valid Modbus exception reply included), the text protocol took it as a reply, or it is a
// whole reply to a pass-through request (stored whatever it holds: its owner judges it).
bool parseRecvFrame(MyDataBase &image, const PollTaskStruct &task, const QByteArray &reply);

// The engine gave up on task: a write among them is kept as unanswered.
void writeGivenUp(MyDataBase &image, const PollTaskStruct &task);

// Turn of a "special" device, by devType 0 to 9; every entry does nothing yet.
using SpecialHook = void (*)(quint16 devIdx, QList<PollTaskStruct> *active);
constexpr int kSpecialHookCount = 10;
extern const SpecialHook specialHooks[kSpecialHookCount];

#endif // POLLTASK_H
