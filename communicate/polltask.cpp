/*
 * Plans a device's requests, turns pending writes into further requests and brings the replies
 * back into the device image. The public operations on the image run through onDevice, which holds
 * the image's lock while it finds the device and the row of kProtocols that its configuration
 * names. A planned task carries parameter indexes, and for Modbus byte offsets too, and decoding
 * later uses them to find the values in the reply. A write task also carries the index of its
 * value slot, where parseRecvFrame or writeGivenUp records how the write ended.
 */
#include "polltask.h"

#include "ModbusFrame.h"
#include "ProCfgLoad.h"
#include "ProCfgStruct.h"
#include "mydatabase.h"
#include "textprotocol.h"

#include <QDebug>
#include <QMutexLocker>

#include <algorithm>
#include <cctype>
#include <cmath>

Q_LOGGING_CATEGORY(lcSerial, "main.serial", QtWarningMsg)

namespace {

constexpr quint8 kAsciiEndChar = 10;
constexpr quint16 kWriteRetries = 3;
constexpr quint16 kTransRetries = 1;

// A device found in the image with everything the operations need.
struct DeviceRef {
    DevInfoStruct *info = nullptr;
    DevDataStruct *table = nullptr;
    ProCfgStruct *cfg = nullptr;

    // The shorter of the two lists, so an index below it is valid in the configuration and in the
    // value table alike. Needs cfg and table set, which a successful findDevice ensures.
    int slotCount() const { return qMin(cfg->params.size(), table->values.size()); }
};

// Fills dev with pointers to the image's own records, so the caller must hold the image's lock
// while it uses them. On false, dev may be partly filled and must not be used.
bool findDevice(const MyDataBase &image, quint16 devIdx, DeviceRef *dev)
{
    if (devIdx >= image.devCount())
        return false;
    dev->info = image.devInfo(devIdx);
    dev->table = image.devData(devIdx);
    dev->cfg = image.devCfg(devIdx);
    return dev->info && dev->table && dev->cfg;
}

// Text that is no decimal integer counts as 0, which is neither a read nor a write function here.
// Hexadecimal text such as 0x10 also gives 0.
int decimal(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// An engine limit of the configuration (def of parameter index), 0 when missing or invalid.
int engineValue(const ProCfgStruct &cfg, int index)
{
    return index < cfg.params.size() ? decimal(cfg.params.at(index)->def) : 0;
}

bool isBitRead(int func)
{
    return func == 1 || func == 2;
}

bool isRegisterRead(int func)
{
    return func == 3 || func == 4;
}

// Coils or registers a parameter's read occupies; one at least, so no request asks for none.
int readSize(int func, quint16 bytes)
{
    if (isBitRead(func))
        return qMax(1, int(bytes));
    // Registers are two bytes wide: 4 bytes take 2 registers, and a single byte, which would
    // divide to 0, still takes 1.
    if (isRegisterRead(func))
        return qMax(1, bytes / 2);
    return 0;
}

// The most one read request may ask for; 0 where the request carries no quantity.
int readCap(int func)
{
    if (isBitRead(func))
        return kModbusMaxReadBits;
    if (isRegisterRead(func))
        return kModbusMaxReadRegs;
    return 0;
}

// Byte position, in the reply's data, of a parameter that lies distance coils or registers after
// the start of its block. A register 3 further on is looked up at byte 6, a coil 3 further on at
// byte 3, so decoding counts on one data byte per bit.
int offsetIn(int func, int distance)
{
    if (isBitRead(func))
        return distance;
    if (isRegisterRead(func))
        return 2 * distance;
    return 0;
}

// Mode 1 closes its replies with a line feed; every other mode gets 0, as the pass-through tasks
// do.
quint8 endCharOf(const DevInfoStruct &info)
{
    return info.mode == 1 ? kAsciiEndChar : 0;
}

bool buildFrame(quint8 addr, int mode, int func, quint16 start, quint16 quantity, quint16 value,
                const QByteArray &data, QByteArray *frame)
{
    ModbusFrameStruct f;
    f.addr = addr;
    f.mode = mode;
    f.func = func;
    f.start = start;
    f.quantity = quantity;
    f.value = value;
    f.data = data;
    return modbusBuildFrame(f, frame);
}

PollTaskStruct newTask(quint16 devIdx, const QByteArray &frame, quint8 endChar, quint16 retryMax)
{
    PollTaskStruct task;
    task.devIdx = devIdx;
    task.frame = frame;
    task.endChar = endChar;
    task.retryMax = retryMax;
    return task;
}

// Compares the frame bytes alone; the device index and the kind of task play no part.
bool hasFrame(const QList<PollTaskStruct> &tasks, const QByteArray &frame)
{
    return std::any_of(tasks.cbegin(), tasks.cend(),
                       [&frame](const PollTaskStruct &t) { return t.frame == frame; });
}

// Bytes a parameter's decoding reads from the reply's data; 0 when its code has no decoding.
int wireSize(const ParaCfgStruct &para)
{
    const quint32 code = para.pvType;
    if (para.vType == 0) {
        if (code == 0)
            return 1;
        if (code <= 4)
            return 2;
        if ((code >= 5 && code <= 8) || (code >= 13 && code <= 15) || code == 17)
            return 4;
        return 0;
    }
    // Text has no width fixed by its code, so the configured byte count decides.
    if (para.vType == 1 && code >= 9 && code <= 12)
        return para.bytes;
    return 0;
}

// The codes are compared with what decimal() read from the configuration, so 0x68 matches the text
// 104, and 0x69 below matches 105.
bool isSingleWrite(int w)
{
    return w == 5 || w == 6 || w == 0x68;
}

bool isMultipleWrite(int w)
{
    return w == 15 || w == 16 || w == 0x69;
}

// The outcomes differ in what queueWrite does next: NotAWrite leaves the write pending, Refused
// ends it with an answer in the slot, and Built goes on to queue the frame.
enum class WriteFrame { Built, NotAWrite, Refused };

WriteFrame refuse(const ParaCfgStruct &para, const char *why)
{
    qCWarning(lcSerial) << "write of vId" << para.vId << "not sent:" << why;
    return WriteFrame::Refused;
}

// A single write's register value: the new field merged into the last raw value.
WriteFrame singleWriteValue(const ParaCfgStruct &para, const ValStruct &val, quint16 *out)
{
    const bool mapped = !para.map.isEmpty();
    const double x = mapped ? ProCfgLoad::mapWriteVal(para.map, val.wValue) : val.wValue / double(para.coff);
    // Checked before the conversion to an integer, which is undefined for a double out of range. A
    // coff of 0 gives infinity or NaN and is refused here as well.
    if (!std::isfinite(x) || std::fabs(x) > 4294967295.0)
        return refuse(para, "value out of range");
    // A mapped value is cut to its integer part, while a scaled one is rounded with halves going
    // up: 12.5 becomes 13 and -2.5 becomes -2.
    const qint64 field = mapped ? qint64(x) : qint64(std::floor(x + 0.5));
    // A last raw value that is not finite or does not fit the integer type counts as 0, so the
    // field is then merged into an empty register.
    const qint64 image = std::isfinite(val.raw) && std::fabs(val.raw) < 9.0e18 ? qint64(val.raw) : 0;
    const int fieldBits = int(para.eBit) - int(para.sBit) + 1;
    // One bit set per bit of the field. With sBit 4 and eBit 7 the mask is 0xF and the shift 4, so
    // field value 9 merged into raw 0x1234 gives 0x1204 | 0x90 = 0x1294. A field of 16 bits or
    // more replaces the whole register.
    const quint64 mask = fieldBits <= 0 ? 0 : (fieldBits >= 16 ? 0xFFFFu : (quint64(1) << fieldBits) - 1);
    // Capped at 16 to keep the shift within the 64-bit type. At 16 the field lies wholly above the
    // register and the final mask removes it.
    const int shift = qMin(int(para.sBit), 16);
    // The field is not masked: the set operation's limits keep it within its bits.
    *out = quint16(((quint64(image) & ~(mask << shift)) | (quint64(field) << shift)) & 0xFFFFu);
    return WriteFrame::Built;
}

// Builds the request for one pending value by the function code in wFunc. A single write carries
// one register value, which is also returned in written; a multiple write carries encoded bytes
// and leaves written untouched.
WriteFrame buildWriteFrame(const DevInfoStruct &info, const ParaCfgStruct &para, const ValStruct &val,
                           QByteArray *frame, quint16 *written)
{
    const int w = decimal(para.wFunc);
    if (!isSingleWrite(w) && !isMultipleWrite(w))
        return WriteFrame::NotAWrite;
    if (para.vType != 0)
        return refuse(para, "text values have no wire encoding");

    if (isSingleWrite(w)) {
        const WriteFrame result = singleWriteValue(para, val, written);
        if (result != WriteFrame::Built)
            return result;
        if (!buildFrame(info.addr, info.mode, w, para.wAddr, 1, *written, QByteArray(), frame))
            return refuse(para, "frame not built");
        return WriteFrame::Built;
    }

    // Function 15 writes one coil; the others write whole registers, so 4 bytes make 2 registers
    // and 1 byte makes 0, which is refused next.
    const int quantity = w == 15 ? 1 : para.bytes / 2;
    if (quantity == 0)
        return refuse(para, "no register to write");
    if ((w == 15 && quantity > kModbusMaxWriteCoils) || (w != 15 && quantity > kModbusMaxWriteRegs))
        return refuse(para, "more than one request may carry");
    QByteArray bytes;
    if (!ProCfgLoad::valToBytes(para, val.wValue, &bytes))
        return refuse(para, "value cannot be encoded");
    // The data area keeps exactly two bytes per unit of quantity: a shorter encoding is followed
    // by zeros and a longer one is cut. With 2 registers and 3 encoded bytes, the fourth byte
    // stays 0.
    QByteArray area(2 * quantity, '\0');
    area.replace(0, qMin(bytes.size(), area.size()), bytes.left(area.size()));
    if (!buildFrame(info.addr, info.mode, w, para.wAddr, quint16(quantity), 0, area, frame))
        return refuse(para, "frame not built");
    return WriteFrame::Built;
}

// Queues a read of just the written parameter, so the image can learn the device's value without
// waiting for the next poll. When the read cannot be built only the read-back is lost, since the
// write is already in the list.
void queueReadBack(const DevInfoStruct &info, quint16 devIdx, int index, const ParaCfgStruct &para,
                   QList<PollTaskStruct> *active)
{
    const int func = decimal(para.rFunc) & 0xFF;
    const int quantity = qMax(1, readSize(func, para.bytes));
    const int cap = readCap(func);
    QByteArray frame;
    if ((cap > 0 && quantity > cap)
        || !buildFrame(info.addr, info.mode, func, para.rAddr, quint16(quantity), 0, QByteArray(), &frame)) {
        qCWarning(lcSerial) << "read-back of vId" << para.vId << "not sent: more than one request may carry";
        return;
    }
    PollTaskStruct task = newTask(devIdx, frame, endCharOf(info), kWriteRetries);
    // The request starts at the parameter's own address, so its value begins at byte 0 of the
    // data.
    task.paraIdx = {index};
    task.offsets = {0};
    active->append(task);
}

// After a single-register write, the parameters of that register merge their next bit-field
// write with the value just written.
void shareWrittenValue(const DeviceRef &dev, const ParaCfgStruct &written, quint16 value)
{
    // Example: two fields share a register whose raw value is 0, one in bits 0 to 3 and one in
    // bits 4 to 7. Writing 5 to the first sends 0x0005; the second, set to 9, then merges into
    // that and sends 0x0095. With the old raw value it would send 0x0090 and wipe out the first
    // write.
    const int w = decimal(written.wFunc);
    for (int j = dev.cfg->end2; j < dev.slotCount(); ++j) {
        const ParaCfgStruct *other = dev.cfg->params.at(j);
        if (other->vType == 0 && other->wAddr == written.wAddr && decimal(other->wFunc) == w)
            dev.table->values.at(j)->raw = value;
    }
}

// Takes one pending write from its slot to the active list, followed by a read-back if the
// parameter can be read. The pending flag tells whether the write still has to be dealt with, so
// each way out below either clears it or keeps it on purpose.
void queueWrite(const DeviceRef &dev, quint16 devIdx, int index, QList<PollTaskStruct> *active)
{
    const ParaCfgStruct &para = *dev.cfg->params.at(index);
    ValStruct *val = dev.table->values.at(index);
    QByteArray frame;
    quint16 written = 0;
    switch (buildWriteFrame(*dev.info, para, *val, &frame, &written)) {
    case WriteFrame::NotAWrite:
        return; // looked at again on the next call
    case WriteFrame::Refused:
        // Cleared so that a write which cannot be built is not tried and logged again on each
        // call; the answer tells whoever waits that it was not sent.
        val->flags &= ~static_cast<quint32>(eValWritePending);
        val->writeAnswer = WriteAnswer::Refused;
        return;
    case WriteFrame::Built:
        break;
    }
    qCDebug(lcSerial) << "sendData: " << frame.toHex(' ');
    // An equal request is still in the list. The pending flag stays set, so a later call can queue
    // this write once the other has gone.
    if (hasFrame(*active, frame)) {
        qCDebug(lcSerial) << "isFindTask";
        return;
    }
    PollTaskStruct task = newTask(devIdx, frame, endCharOf(*dev.info), kWriteRetries);
    task.writeIdx = index;
    // Appended ahead of its read-back, so that a list worked from the front reads the value after
    // writing it.
    active->append(task);
    qCDebug(lcSerial) << "add activetask: " << frame.toHex(' ');
    // Only single writes merge with a raw value and fill written; after a multiple write it would
    // still be 0 and must not be shared.
    if (isSingleWrite(decimal(para.wFunc)))
        shareWrittenValue(dev, para, written);
    if (!para.rFunc.isEmpty())
        queueReadBack(*dev.info, devIdx, index, para, active);
    val->flags &= ~static_cast<quint32>(eValWritePending);
}

void queueTrans(const DeviceRef &dev, quint16 devIdx, QList<PollTaskStruct> *active)
{
    const int index = MyDataBase::kIndexTrans;
    if (index >= dev.slotCount() || dev.cfg->params.at(index)->vType != 1)
        return;
    ValStruct *val = dev.table->values.at(index);
    if (!(val->flags & eValWritePending))
        return;
    // Cleared before the text is converted, so a text without usable digits is dropped after one
    // warning instead of coming back on every call.
    val->flags &= ~static_cast<quint32>(eValWritePending);
    const QByteArray frame = transTextToBytes(val->wStrValue);
    if (frame.isEmpty()) {
        qCWarning(lcSerial) << "INDEX_TRANS: no bytes to send in" << val->wStrValue;
        return;
    }
    PollTaskStruct task = newTask(devIdx, frame, 0, kTransRetries);
    // Makes parseRecvFrame store the reply as hex text instead of decoding it by the device's
    // protocol.
    task.kind = PollTaskStruct::eKindTrans;
    active->append(task);
    qCDebug(lcSerial) << "INDEX_TRANS: " << frame.toHex(' ');
}

// Fills the hook table, so that nextSpecial can call an entry without testing it for null.
void doNothing(quint16, QList<PollTaskStruct> *)
{
}

} // namespace

// Indexed by device type. Raising kSpecialHookCount needs a matching entry here, because entries
// left out become null pointers and nextSpecial calls them unchecked.
const SpecialHook specialHooks[kSpecialHookCount] = {doNothing, doNothing, doNothing, doNothing, doNothing,
                                                     doNothing, doNothing, doNothing, doNothing, doNothing};

// The default text of parameter 0 names the protocol. Without parameters the name is empty and
// matches no row of kProtocols.
QString protocolName(const ProCfgStruct &cfg)
{
    return cfg.params.isEmpty() ? QString() : cfg.params.at(0)->def;
}

// Keeps only the hex digits and drops an odd last one: "01 03-0" leaves 01030, then 0103, and
// gives the two bytes 01 and 03. Text with fewer than two digits gives an empty array.
QByteArray transTextToBytes(const QString &text)
{
    QByteArray digits;
    for (const QChar c : text) {
        // The range test has to come first, as isxdigit is undefined for most values beyond an
        // unsigned char.
        if (c.unicode() < 128 && std::isxdigit(c.unicode()))
            digits.append(char(c.unicode()));
    }
    if (digits.size() % 2 != 0)
        digits.chop(1);
    return QByteArray::fromHex(digits);
}

// Groups the readable parameters into as few requests as the limits and periods allow: it collects
// them, sorts them by function and address, then lets each block grow over its neighbours until a
// limit stops it. The blocks are appended to out.
void modbusBuildPollTasks(quint8 addr, int mode, const ProCfgStruct *cfg, QList<PollFrameStruct> *out)
{
    if (!cfg || !out)
        return;
    struct Entry {
        int func = 0;
        int size = 0;
        int addr = 0;
        int index = 0;
        quint32 period = 0;
    };
    QList<Entry> entries;
    for (int i = 0; i < cfg->params.size(); ++i) {
        const ParaCfgStruct *p = cfg->params.at(i);
        if (p->rFunc.isEmpty())
            continue;
        Entry e;
        e.func = decimal(p->rFunc) & 0xFF;
        e.size = readSize(e.func, p->bytes);
        e.addr = p->rAddr;
        e.index = i;
        e.period = p->rCycl;
        const int cap = readCap(e.func);
        // A parameter too large for one request is left out here, so the loop below can start a
        // block with any entry and stay within the cap.
        if (cap > 0 && e.size > cap) {
            qCWarning(lcSerial) << "vId" << p->vId << "not polled:" << e.size << "exceeds one request's" << cap;
            continue;
        }
        entries.append(e);
    }
    // Merging looks only at the next entry, so neighbours in address must be neighbours in the
    // list. The period is not a sort key, so a parameter with another period ends the block even
    // when later ones would match again.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return a.func != b.func ? a.func < b.func : a.addr < b.addr;
    });

    // Both limits are default texts in the configuration. If the first is missing it reads as 0,
    // the count test below stops every block at once, and each parameter gets a request of its
    // own.
    const int maxRegs = engineValue(*cfg, 1);
    const int maxGap = engineValue(*cfg, 2);
    int k = 0;
    while (k < entries.size()) {
        const Entry first = entries.at(k);
        const int factor = isBitRead(first.func) ? 2 : 1;
        const int cap = readCap(first.func);
        const int start = first.addr;
        int last = start + first.size - 1;
        int count = first.size;
        PollFrameStruct block;
        block.paraIdx = {first.index};
        block.offsets = {0};
        block.period = int(first.period);
        // Example with a limit of 10 registers and a gap of 2, function 3 and equal periods: 2
        // registers at 100 start a block that ends at 101. One register at 103 is 2 away and joins
        // at offset 6, making the count 4. The next at 110 is 7 away from 103 and starts a new
        // block.
        for (++k; k < entries.size(); ++k) {
            const Entry &e = entries.at(k);
            if (e.func != first.func || e.period != first.period)
                break;
            // The count is checked before the entry joins, so a block may end one gap and one
            // parameter beyond the configured limit, but never beyond what a request carries.
            if (count >= factor * maxRegs || e.addr - last > factor * maxGap)
                break;
            // A parameter may lie inside the range already covered, as bit fields of one register
            // do, and must not shorten the block.
            const int newLast = qMax(last, e.addr + e.size - 1);
            if (cap > 0 && newLast - start + 1 > cap)
                break;
            last = newLast;
            count = last - start + 1;
            block.paraIdx.append(e.index);
            block.offsets.append(offsetIn(e.func, e.addr - start));
        }
        buildFrame(addr, mode, first.func, quint16(start), quint16(count), 0, QByteArray(), &block.frame);
        out->append(block);
    }
}

// The result tells whether the reply answers the request, not whether it gave values: parameters
// that cannot be decoded are skipped one by one, and out may end up empty. When the reply is
// refused, out is left unchanged.
bool modbusDecodeReply(const ProCfgStruct &cfg, int mode, const PollTaskStruct &task,
                       const QByteArray &reply, QList<ReplyValueStruct> *out)
{
    QByteArray data;
    if (!modbusIsWholeReply(mode, task.frame, reply)
        || !modbusCheckResponse(mode, task.frame, reply, &data, nullptr, kModbusMaxReadBits)) {
        qCDebug(lcSerial) << "reply refused: " << reply.toHex(' ');
        return false;
    }
    QList<ReplyValueStruct> values;
    for (int k = 0; k < task.paraIdx.size() && k < task.offsets.size(); ++k) {
        const int p = task.paraIdx.at(k);
        const int offset = task.offsets.at(k);
        if (p < 0 || p >= cfg.params.size())
            continue;
        const ParaCfgStruct &para = *cfg.params.at(p);
        const int n = wireSize(para);
        // Tested before the slice is taken, because mid() would quietly return fewer bytes. A
        // 4-byte value at offset 6 needs at least 10 bytes of data.
        if (n <= 0 || offset < 0 || offset + n > data.size()) {
            qCWarning(lcSerial) << "vId" << para.vId << "skipped:" << n << "bytes at offset" << offset
                       << "of a reply data of" << data.size();
            continue;
        }
        const QByteArray bytes = data.mid(offset, n);
        ReplyValueStruct v;
        v.paraIdx = p;
        v.isText = para.vType == 1;
        // The numeric overload also yields the raw value, which is handed to setVal together with
        // the scaled one.
        const bool ok = v.isText ? ProCfgLoad::bytesToVal(para, bytes, &v.text)
                                 : ProCfgLoad::bytesToVal(para, bytes, &v.value, &v.raw);
        if (ok)
            values.append(v);
    }
    if (out)
        *out = values;
    return true;
}

namespace {

// What each protocol does in the worker's three operations; null where it does nothing. The
// protocol is chosen once, by name, in protocolOf().
struct ProtocolOps {
    QLatin1String name;
    void (*plan)(const DeviceRef &dev, quint16 devIdx, QList<PollTaskStruct> *out);
    void (*nextRequest)(const DeviceRef &dev, quint16 devIdx, QList<PollTaskStruct> *active);
    // True when the reception answers the request.
    bool (*decode)(const DeviceRef &dev, const PollTaskStruct &task, const QByteArray &reply,
                   QList<ReplyValueStruct> *out);
};

// Makes one task of each block. Indexes and offsets are copied as a pair, since modbusDecodeReply
// walks both lists in step.
void planModbus(const DeviceRef &dev, quint16 devIdx, QList<PollTaskStruct> *out)
{
    QList<PollFrameStruct> blocks;
    modbusBuildPollTasks(dev.info->addr, dev.info->mode, dev.cfg, &blocks);
    for (int k = 0; k < blocks.size(); ++k) {
        const PollFrameStruct &block = blocks.at(k);
        PollTaskStruct task = newTask(devIdx, block.frame, endCharOf(*dev.info), 0);
        task.paraIdx = block.paraIdx;
        task.offsets = block.offsets;
        task.period = quint32(block.period);
        out->append(task);
        qCDebug(lcSerial) << "devIndex " << devIdx << " id " << k << " cyc " << block.period;
        qCDebug(lcSerial) << "task: " << block.frame.toHex(' ');
    }
}

// Puts a pass-through request ahead of the value writes. Only parameters from end2 on are
// searched, and one without a write function stays pending untouched.
void nextModbus(const DeviceRef &dev, quint16 devIdx, QList<PollTaskStruct> *active)
{
    queueTrans(dev, devIdx, active);
    for (int i = dev.cfg->end2; i < dev.slotCount(); ++i) {
        if ((dev.table->values.at(i)->flags & eValWritePending) && !dev.cfg->params.at(i)->wFunc.isEmpty())
            queueWrite(dev, devIdx, i, active);
    }
}

bool decodeModbus(const DeviceRef &dev, const PollTaskStruct &task, const QByteArray &reply,
                  QList<ReplyValueStruct> *out)
{
    // An exception reply carries no value, but the device did answer.
    return modbusDecodeReply(*dev.cfg, dev.info->mode, task, reply, out)
        || modbusIsExceptionReply(dev.info->mode, task.frame, reply);
}

// Text replies are decoded from the parameter indexes and the reply alone, so these tasks get no
// offsets. The end character belongs to the configuration and is the same for all of the device's
// requests.
void planText(const DeviceRef &dev, quint16 devIdx, QList<PollTaskStruct> *out)
{
    QList<StrFrameStruct> requests;
    StrProCheckPollTask(dev.cfg, &requests);
    const quint8 endChar = strEndChar(*dev.cfg);
    for (const StrFrameStruct &request : qAsConst(requests)) {
        PollTaskStruct task = newTask(devIdx, request.frame, endChar, 0);
        task.paraIdx = request.paraIdx;
        task.period = quint32(request.period);
        out->append(task);
    }
}

bool decodeText(const DeviceRef &dev, const PollTaskStruct &task, const QByteArray &reply,
                QList<ReplyValueStruct> *out)
{
    return strDecodeReply(*dev.cfg, task.paraIdx, reply, out);
}

void nextSpecial(const DeviceRef &dev, quint16 devIdx, QList<PollTaskStruct> *active)
{
    // A device type beyond the table has no hook and queues nothing.
    if (dev.info->devType < kSpecialHookCount)
        specialHooks[dev.info->devType](devIdx, active);
}

// Names are matched exactly, including case. A new protocol needs a row here; operations left null
// are skipped by the callers.
const ProtocolOps kProtocols[] = {
    {QLatin1String("modbus"), planModbus, nextModbus, decodeModbus},
    {QLatin1String("string"), planText, nullptr, decodeText},
    {QLatin1String("special"), nullptr, nextSpecial, nullptr},
};

// Null for a protocol name the engine does not know: such a device is never polled.
const ProtocolOps *protocolOf(const ProCfgStruct &cfg)
{
    const QString name = protocolName(cfg);
    for (const ProtocolOps &ops : kProtocols) {
        if (name == ops.name)
            return &ops;
    }
    return nullptr;
}

// Runs op(device, its protocol) holding the image's lock; nothing for a device index outside
// the list or without a configuration.
template<typename Op>
void onDevice(MyDataBase &image, quint16 devIdx, Op op)
{
    // Held until op returns, so the device's pointers stay valid throughout. The mutex is
    // recursive, so op may call image operations that lock it again.
    QMutexLocker locker(image.mutex());
    DeviceRef dev;
    // The protocol may be null here, so each op has to test it before use.
    if (findDevice(image, devIdx, &dev))
        op(dev, protocolOf(*dev.cfg));
}

} // namespace

void buildPollTasks(MyDataBase &image, quint16 devIdx, QList<PollTaskStruct> *out)
{
    if (!out)
        return;
    onDevice(image, devIdx, [&](const DeviceRef &dev, const ProtocolOps *ops) {
        if (ops && ops->plan)
            ops->plan(dev, devIdx, out);
    });
}

void buildNextRequest(MyDataBase &image, quint16 devIdx, QList<PollTaskStruct> *active)
{
    if (!active)
        return;
    onDevice(image, devIdx, [&](const DeviceRef &dev, const ProtocolOps *ops) {
        if (ops && ops->nextRequest)
            ops->nextRequest(dev, devIdx, active);
    });
}

// Stores what a reply carries and returns whether it counts as an answer to the task. A
// pass-through reply is kept as hex text; any other goes through the decoder of the device's
// protocol.
bool parseRecvFrame(MyDataBase &image, const PollTaskStruct &task, const QByteArray &reply)
{
    // Stays false when the device is no longer in the list, so a reply that arrives after the list
    // was emptied does not count.
    bool answered = false;
    onDevice(image, task.devIdx, [&](const DeviceRef &dev, const ProtocolOps *ops) {
        if (task.kind == PollTaskStruct::eKindTrans) {
            // Stored as received: the request's owner judges the content. The link counts it
            // only as a whole reply to what was sent, in the framing the request came in.
            image.setStrVal(task.devIdx, MyDataBase::kIndexTrans, QString::fromLatin1(reply.toHex()),
                            MyDataBase::eSrcDevice);
            answered = modbusIsWholeReply(modbusFramingOf(task.frame), task.frame, reply);
            return;
        }
        QList<ReplyValueStruct> values;
        if (ops && ops->decode)
            answered = ops->decode(dev, task, reply, &values);
        // Only a real answer settles the write; after an unusable reply the slot keeps its state.
        // The index is checked again because the tables may have been rebuilt since the task was
        // queued.
        if (answered && task.writeIdx >= 0 && task.writeIdx < dev.slotCount()) {
            dev.table->values.at(task.writeIdx)->writeAnswer =
                modbusIsExceptionReply(dev.info->mode, task.frame, reply) ? WriteAnswer::Refused
                                                                          : WriteAnswer::Accepted;
        }
        // A Modbus reply that modbusDecodeReply refused, such as an exception, has left this list
        // empty, so nothing is stored for it.
        for (const ReplyValueStruct &v : qAsConst(values)) {
            if (v.isText)
                image.setStrVal(task.devIdx, quint16(v.paraIdx), v.text, MyDataBase::eSrcDevice);
            else
                image.setVal(task.devIdx, quint16(v.paraIdx), v.value, v.raw, MyDataBase::eSrcDevice);
        }
    });
    return answered;
}

// Records that a write got no answer. Tasks without a write index are ignored, and the pending
// flag is not touched, so this does not queue the write again.
void writeGivenUp(MyDataBase &image, const PollTaskStruct &task)
{
    if (task.writeIdx < 0)
        return;
    onDevice(image, task.devIdx, [&](const DeviceRef &dev, const ProtocolOps *) {
        if (task.writeIdx < dev.slotCount())
            dev.table->values.at(task.writeIdx)->writeAnswer = WriteAnswer::Unanswered;
    });
}
