// The device file reader: a text that is no JSON array gives false and no entries; one that
// reads gives one entry per array element, and writing the entries and reading them back
// gives the same file again; an entry that fits the device list reaches it uncut.
#include "DevProFile.h"
#include "fuzzsupport.h"

#include <QJsonArray>
#include <QJsonDocument>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text = FuzzSupport::bytes(data, size);
    QList<DevProFile::Device> devices{DevProFile::Device{}};
    const bool ok = DevProFile::decode(text, &devices);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    const bool isArray = error.error == QJsonParseError::NoError && doc.isArray();
    FUZZ_CHECK(ok == isArray);
    if (!ok) {
        FUZZ_CHECK(devices.isEmpty());
        return 0;
    }
    FUZZ_CHECK(devices.size() == doc.array().size());

    const QByteArray written = DevProFile::encode(devices);
    QList<DevProFile::Device> again;
    FUZZ_CHECK(DevProFile::decode(written, &again));
    FUZZ_CHECK(DevProFile::encode(again) == written);
    // An entry that fits reaches the device list as it stands, nothing cut.
    for (const DevProFile::Device &d : qAsConst(devices)) {
        if (!DevProFile::outOfRange(d).isEmpty())
            continue;
        const DevInfoStruct info = DevProFile::toDevInfo(d);
        FUZZ_CHECK(info.devType == d.devType && info.devId == d.devId && info.proto == d.proto);
        FUZZ_CHECK(info.addr == d.addr && info.mode == d.mode && info.port == d.port);
    }
    return 0;
}
