// The text protocol's reply decode: one request of the sample configuration's text model (the
// input's first byte picks it), the rest as its reply line, decoded and stored into a scratch
// device image. A refused line leaves the decode's output and the stored values as they were;
// an accepted one yields only fields the request asks for.
#include "ProCfgStruct.h"
#include "fuzzsupport.h"
#include "replyimage.h"
#include "textprotocol.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::start(argc, argv);
    FUZZ_CHECK(replyImage().isValid());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const ReplyImage::Device device = [] {
        for (const ReplyImage::Device &d : replyImage().devices())
            if (d.text)
                return d;
        return ReplyImage::Device{};
    }();
    if (size < 1 || device.tasks.isEmpty())
        return 0;
    const PollTaskStruct &task = device.tasks.at(data[0] % device.tasks.size());
    const QByteArray reply = FuzzSupport::bytes(data + 1, size - 1);
    MyDataBase &image = replyImage().image();
    const ProCfgStruct &cfg = *image.devCfg(device.index);

    replyImage().checkDecodeAndStore(device, task, reply, [&](QList<ReplyValueStruct> *decoded) {
        return strDecodeReply(cfg, task.paraIdx, reply, decoded);
    });
    return 0;
}
