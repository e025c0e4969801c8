/*
 * Builds an image of sample devices and holds each reply against it in two ways. The constructor
 * fills the image and the device list; checkDecodeAndStore then runs the caller's decode on a list
 * of its own and the program's parseRecvFrame on the image. The image keeps what earlier replies
 * stored, so the check compares digests before and after instead of expecting fixed values.
 */
#include "replyimage.h"

#include "devicefile.h"
#include "devicerecords.h"
#include "fuzzsupport.h"
#include "ReplyValueStruct.h"

#include <QMutexLocker>
#include <QHash>
#include <QStringList>

#include <cstring>

namespace {

// The UPS models of the sample configuration; 4 is the text-protocol one.
constexpr int kModels[] = {0, 1, 2, 3, 4};

} // namespace

ReplyImage::ReplyImage()
{
    if (!FuzzSupport::copyProtoDb())
        return;
    QList<QByteArray> entries;
    QList<int> modes;
    // Runs on across both loops, giving ten separate ids: model 0 takes 0 and 1, model 4 takes 8
    // and 9.
    int devId = 0;
    for (int model : kModels) {
        for (int mode : {0, 1}) {
            entries << Fixture::device(2, model, 1, mode, devId++);
            modes << mode;
        }
    }
    Fixture::resetDevCfg();
    // The image counts one device more than the entries, which is why index i + 1 is used below.
    // Returning here leaves m_devices empty, so isValid() is false.
    if (!Fixture::loadImage(m_image, "[" + entries.join(',') + "]")
        || m_image.devCount() != entries.size() + 1)
        return;
    for (int i = 0; i < entries.size(); ++i) {
        Device d;
        d.index = quint16(i + 1);
        d.mode = modes.at(i);
        d.text = protocolName(*m_image.devCfg(d.index)) == QLatin1String("string");
        buildPollTasks(m_image, d.index, &d.tasks);
        if (!d.tasks.isEmpty())
            m_devices << d;
    }
}

namespace {

quint64 mix(quint64 h, quint64 v)
{
    // The multiplication carries differences only upwards, so the shift brings high bits down
    // again.
    return (h ^ v) * 0x100000001B3ull + (h >> 29);
}

quint64 bitsOf(double d)
{
    quint64 bits = 0;
    memcpy(&bits, &d, sizeof bits);   // bitwise: a stored NaN stays equal to itself
    return bits;
}

} // namespace

quint64 ReplyImage::digest(quint16 device) const
{
    QMutexLocker lock(m_image.mutex());
    const DevDataStruct *data = m_image.devData(device);
    // A device without data digests to 0 both before and after a reply.
    if (!data)
        return 0;
    quint64 h = 0xCBF29CE484222325ull;
    for (const ValStruct *v : data->values) {
        h = mix(h, v->flags);
        h = mix(h, bitsOf(v->value));
        h = mix(h, bitsOf(v->raw));
        h = mix(h, qHash(v->strValue));
    }
    return h;
}

void ReplyImage::dropAlarmChanges(quint16 device)
{
    QMutexLocker lock(m_image.mutex());
    if (DevDataStruct *data = m_image.devData(device))
        data->almQueue.clear();
}

void ReplyImage::checkDecodeAndStore(const Device &device, const PollTaskStruct &task,
                                     const QByteArray &reply, const Decode &decode)
{
    QList<ReplyValueStruct> decoded{ReplyValueStruct{}};
    // A marker entry: a refusing decode that clears, appends or overwrites shows up in the check
    // below.
    decoded.first().paraIdx = -42;
    const bool accepted = decode(&decoded);
    if (!accepted) {
        FUZZ_CHECK(decoded.size() == 1 && decoded.first().paraIdx == -42);
    } else {
        for (const ReplyValueStruct &v : qAsConst(decoded))
            FUZZ_CHECK(task.paraIdx.contains(v.paraIdx));
    }

    const quint64 before = digest(device.index);
    parseRecvFrame(m_image, task, reply);
    if (!accepted)
        FUZZ_CHECK(digest(device.index) == before);
    dropAlarmChanges(device.index);
}

ReplyImage &replyImage()
{
    static ReplyImage image;
    return image;
}
