// The Modbus reply path: a poll request of the sample configuration (the input picks the model,
// the framing and the block) answered by the fuzzed bytes, through the reply check and the decode
// into a scratch device image. A refused reply must leave the check's outputs and every stored
// value, text and mark of the device exactly as they were.
//
// Input: byte 0 the device (model and framing), byte 1 the block, byte 2 bit 0 "seal": the rest
// is the reply's address, function and data, and the harness adds the check bytes (RTU) or the
// ASCII framing with its LRC, so the decode behind the check is reached; without the seal the
// rest is the reply as on the line.
//
// UPS_FUZZ_WRITE_SEEDS=DIR writes one well-formed sealed reply per device and block into DIR.
#include "ModbusFrame.h"
#include "ProCfgStruct.h"
#include "fuzzsupport.h"
#include "replyimage.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

namespace {

QList<ReplyImage::Device> modbusDevices()
{
    QList<ReplyImage::Device> out;
    for (const ReplyImage::Device &d : replyImage().devices())
        if (!d.text)
            out << d;
    return out;
}

QByteArray frameOf(int mode, const QByteArray &body)
{
    if (mode != 1) {
        const quint16 crc = crc16Make(body);
        return body + char(crc >> 8) + char(crc & 0xFF);
    }
    return ':' + (body + char(lrcMake(body))).toHex().toUpper() + "\r\n";
}

// The request's bytes without framing and check bytes.
QByteArray requestPdu(int mode, const QByteArray &frame)
{
    if (mode == 1)
        return QByteArray::fromHex(frame.mid(1, frame.size() - 5));
    return frame.left(frame.size() - 2);
}

// A reply of the right length to a read request, its data a simple pattern.
QByteArray wellFormedBody(int mode, const QByteArray &frame)
{
    const QByteArray pdu = requestPdu(mode, frame);
    if (pdu.size() < 6)
        return {};
    const quint8 func = quint8(pdu.at(1));
    const int quantity = (quint8(pdu.at(4)) << 8) | quint8(pdu.at(5));
    const int count = modbusFuncClass(func) == 1 ? (quantity + 7) / 8 : 2 * quantity;
    QByteArray body = pdu.left(2);
    body.append(char(count));
    for (int i = 0; i < count; ++i)
        body.append(char(i * 7 + 1));
    return body;
}

void writeSeeds(const QString &dir)
{
    QDir().mkpath(dir);
    const QList<ReplyImage::Device> devices = modbusDevices();
    for (int d = 0; d < devices.size(); ++d) {
        for (int t = 0; t < devices.at(d).tasks.size() && t < 4; ++t) {
            const QByteArray body = wellFormedBody(devices.at(d).mode, devices.at(d).tasks.at(t).frame);
            QFile file(QStringLiteral("%1/reply-%2-%3").arg(dir).arg(d).arg(t));
            if (!body.isEmpty() && file.open(QIODevice::WriteOnly))
                file.write(QByteArray(1, char(d)) + char(t) + char(1) + body);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::start(argc, argv);
    FUZZ_CHECK(replyImage().isValid());
    FuzzSupport::writeSeedsIfAsked(writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QList<ReplyImage::Device> devices = modbusDevices();
    if (size < 3 || devices.isEmpty())
        return 0;
    const ReplyImage::Device &device = devices.at(data[0] % devices.size());
    const PollTaskStruct &task = device.tasks.at(data[1] % device.tasks.size());
    const QByteArray rest = FuzzSupport::bytes(data + 3, size - 3);
    const QByteArray reply = (data[2] & 1) ? frameOf(device.mode, rest) : rest;
    MyDataBase &image = replyImage().image();
    const ProCfgStruct &cfg = *image.devCfg(device.index);

    const QByteArray marker("untouched");
    QByteArray values = marker;
    ModbusFrameStruct info;
    info.func = -7;
    info.start = 4321;
    if (!modbusCheckResponse(device.mode, task.frame, reply, &values, &info, kModbusMaxReadBits)) {
        FUZZ_CHECK(values == marker);
        FUZZ_CHECK(info.func == -7 && info.start == 4321);
    } else {
        FUZZ_CHECK(values.size() <= kModbusMaxReadBits);
    }

    replyImage().checkDecodeAndStore(device, task, reply, [&](QList<ReplyValueStruct> *decoded) {
        return modbusDecodeReply(cfg, device.mode, task, reply, decoded);
    });
    return 0;
}
