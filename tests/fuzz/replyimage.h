#ifndef REPLYIMAGE_H
#define REPLYIMAGE_H

#include "mydatabase.h"
#include "polltask.h"

#include <QByteArray>
#include <QList>

#include <functional>

struct ReplyValueStruct;

// A scratch device image built from the sample configuration: every UPS model once in RTU and
// once in ASCII framing, with the poll tasks the serial worker would send each of them.
class ReplyImage
{
public:
    ReplyImage();
    Q_DISABLE_COPY(ReplyImage)

    // One device of the image and its poll tasks.
    struct Device {
        quint16 index = 0;
        int mode = 0;
        bool text = false;   // text protocol, else Modbus
        QList<PollTaskStruct> tasks;
    };

    bool isValid() const { return !m_devices.isEmpty(); }
    const QList<Device> &devices() const { return m_devices; }
    MyDataBase &image() { return m_image; }

    // A digest of everything stored for one device (values, texts, raw values and marks), for
    // comparing before and after a reply without copying the table.
    quint64 digest(quint16 device) const;
    // Drops the device's queued alarm changes, which the program's state task takes every
    // 100 ms; without it the queue grows with every reply of a long run.
    void dropAlarmChanges(quint16 device);

    // What every reply target checks of a framing's decode and of storing the reply: decode
    // fills its list and says whether it took the reply; a refused reply leaves the list and
    // every stored value of the device as they were, an accepted one yields only parameters
    // the request asks for.
    using Decode = std::function<bool(QList<ReplyValueStruct> *decoded)>;
    void checkDecodeAndStore(const Device &device, const PollTaskStruct &task, const QByteArray &reply,
                             const Decode &decode);

private:
    MyDataBase m_image;
    QList<Device> m_devices;
};

// The image shared by every input of a run, built on first use in the working directory.
ReplyImage &replyImage();

#endif // REPLYIMAGE_H
