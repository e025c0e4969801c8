// The login plug-in's user file reader: the input is the user file. A file that is no JSON
// array gives no accounts (and stays as it is on disk); one that is gives each account name
// once, with that account behind it, and the file as written back keeps every entry.
#include "AccountStore.h"
#include "fuzzsupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace {

// Named by the process, so a smoke run and a long run side by side keep apart.
const QString kUserFile = QStringLiteral("work/usrInfo-%1.txt").arg(QCoreApplication::applicationPid());
const QString kDefaults = QStringLiteral("work/no-defaults.txt");   // never read: the file exists

QJsonDocument parse(const QByteArray &text, bool *ok)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    *ok = error.error == QJsonParseError::NoError && doc.isArray();
    return doc;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::writeFile(kUserFile, data, size);
    AccountStore store(kUserFile, kDefaults);
    store.refresh();

    bool isArray = false;
    const QJsonDocument doc = parse(FuzzSupport::bytes(data, size), &isArray);
    QFile file(kUserFile);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    const QByteArray onDisk = file.readAll();
    if (!isArray) {
        FUZZ_CHECK(store.names().isEmpty());
        FUZZ_CHECK(store.damaged());
        FUZZ_CHECK(onDisk == FuzzSupport::bytes(data, size));
        return 0;
    }
    const QStringList names = store.names();
    FUZZ_CHECK(names.size() <= doc.array().size());
    FUZZ_CHECK(QSet<QString>(names.begin(), names.end()).size() == names.size());
    for (const QString &name : names) {
        FUZZ_CHECK(!name.isEmpty());
        FUZZ_CHECK(store.contains(name));
        FUZZ_CHECK(store.account(name).usr == name);
        FUZZ_CHECK(store.account(name).pwd.isEmpty());
    }
    FUZZ_CHECK(!store.contains(QString()));
    bool stillArray = false;
    FUZZ_CHECK(parse(onDisk, &stillArray).array().size() == doc.array().size());
    FUZZ_CHECK(stillArray);
    return 0;
}
