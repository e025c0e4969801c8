// The language plug-in's word file reader: the input is cfg/language.json. A file that is no
// JSON object gives no languages and no words; words appear only for a language the file lists
// values for, and word 0 is always empty.
#include "Language.h"
#include "DataFolders.h"
#include "fuzzsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::writeFile(DataFolders::inProgramDir(DataFolders::languageFile()), data, size);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(FuzzSupport::bytes(data, size), &error);
    const bool isObject = error.error == QJsonParseError::NoError && doc.isObject();
    const int types = isObject ? doc.object().value(QStringLiteral("types")).toArray().size() : 0;
    const int values = isObject ? doc.object().value(QStringLiteral("values")).toArray().size() : 0;

    for (int id : {-1, 0, 2}) {
        Language language;
        FUZZ_CHECK(language.getAllLanguage().size() == types);
        language.setLanguage(id);
        FUZZ_CHECK(language.getAllLanguage().size() == types);
        FUZZ_CHECK(language.getWord(0).isEmpty());
        if (id < 0 || id >= values)
            FUZZ_CHECK(language.getWord(1).isEmpty());
    }
    return 0;
}
