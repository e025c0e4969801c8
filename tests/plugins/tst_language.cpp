/*
 * Loads the word plug-in as a shared library and checks it through LanguageInterface: its
 * metadata, its single root object, the list of languages and the words found by number or by key.
 * The tests write a JSON word file below the test program's own folder, call setLanguage(), and
 * compare what the plug-in then answers. Both the file and the plug-in's chosen language carry
 * over from one test to the next, so the test for the state before any choice has to run first.
 * The last test catches Qt warnings to see how an unusable file is reported.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QtTest>

#include "LanguageInterface.h"

namespace {

// Three languages; language 1 knows two words, language 2 the same two in Russian.
const char *kBaseFile = R"({
    "types": [{"langNm": "中文"}, {"langNm": "English"}, {"langNm": "Русский"}],
    "values": [
        [{"str": "p"}, {"str": "strConfirm", "lang": "确认"}, {"str": "strSet", "lang": "设置"}],
        [{"str": "p"}, {"str": "strConfirm", "lang": "OK"}, {"str": "strSet", "lang": "Set"}],
        [{"str": "p"}, {"str": "strConfirm", "lang": "Да"}, {"str": "strSet", "lang": "Уст"}]
    ]
})";

// Needs a living QCoreApplication, since applicationDirPath() is asked on each call. The warning
// test builds its expected message from the same path, so plug-in and test must agree on it to the
// letter.
QString wordFilePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/cfg/language.json");
}

// Replaces the whole file and creates the cfg folder if it is missing; mkpath() also succeeds when
// the folder is already there. The size is compared in bytes, not characters, because the words
// are UTF-8.
void writeWordFile(const QByteArray &content)
{
    QDir().mkpath(QFileInfo(wordFilePath()).absolutePath());
    QFile file(wordFilePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), qint64(content.size()));
}

// Returns the names in list order, provided that each id equals its position. Ids 0, 2 would give
// the single entry "bad id at 1", which then fails the caller's comparison and shows where the
// numbering broke.
QStringList languageNames(LanguageInterface *lang)
{
    QStringList names;
    const QList<LangIDString> list = lang->getAllLanguage();
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).id != i)
            return {QStringLiteral("bad id at %1").arg(i)};
        names.append(list.at(i).name);
    }
    return names;
}

// A Qt message handler is a plain function pointer and cannot carry an object, so the collected
// texts and the handler to pass on to are globals.
QStringList g_warnings;
QtMessageHandler g_previousHandler = nullptr;

// Stores warnings and hands each message on to the handler that was active before, so the test log
// still shows them.
void keepWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg)
        g_warnings.append(text);
    g_previousHandler(type, context, text);
}

} // namespace

// Qt Test runs the private slots in the order they are declared. noWordsBeforeFirstChoice() must
// stay ahead of the tests that call setLanguage(), as the plug-in keeps its words once a language
// was chosen.
class TstLanguage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void noWordsBeforeFirstChoice();
    void fileRules_data();
    void fileRules();
    void unusableFileIsNamed_data();
    void unusableFileIsNamed();

private:
    QPluginLoader m_loader;
    // Points into the plug-in's root object, which belongs to the loaded library; the test must
    // not delete it.
    LanguageInterface *m_lang = nullptr;
};

// The word file is written before the library is loaded, so it is in place whenever the plug-in
// first reads it. Later tests depend on m_lang, and Qt Test skips them if this function fails.
void TstLanguage::initTestCase()
{
    writeWordFile(kBaseFile);
    m_loader.setFileName(QStringLiteral(UPS_APP_DIR "/libwordbook.so"));
    QVERIFY2(m_loader.load(), qPrintable(m_loader.errorString()));

    const QJsonObject meta = m_loader.metaData();
    QCOMPARE(meta.value("IID").toString(), QStringLiteral("LanguageInterface.Plugin.InterfacePlugin"));
    QCOMPARE(meta.value("className").toString(), QStringLiteral("Language"));
    // Qt nests the plug-in's own JSON description under "MetaData", beside the IID and class name
    // it adds itself.
    const QJsonObject own = meta.value("MetaData").toObject();
    QCOMPARE(own.value("name").toString(), QStringLiteral("language"));
    QCOMPARE(own.value("version").toString(), QStringLiteral("1.0.0"));
    QCOMPARE(own.value("date").toString(), QStringLiteral("2019/05/27"));
    QCOMPARE(own.value("des").toString(), QStringLiteral("这是一个语言插件"));
    QVERIFY(own.value("dependencies").isArray());

    QObject *root = m_loader.instance();
    QVERIFY(root);
    QCOMPARE(m_loader.instance(), root);   // one object for every request
    m_lang = qobject_cast<LanguageInterface *>(root);
    QVERIFY(m_lang);
    // The interface part may lie at another address than the QObject part of the same object, so
    // the result is compared with m_lang and not with root.
    QCOMPARE(root->qt_metacast("LanguageInterface"), static_cast<void *>(m_lang));
    QVERIFY(root->inherits("Language"));
}

// The language names can be read before any setLanguage() call, while both forms of getWord()
// still answer with an empty text. The extra parentheses keep the commas of the braced list from
// splitting the macro's arguments.
void TstLanguage::noWordsBeforeFirstChoice()
{
    QCOMPARE(languageNames(m_lang), (QStringList{"中文", "English", "Русский"}));
    QCOMPARE(m_lang->getWord(1), QString());
    QCOMPARE(m_lang->getWord(QStringLiteral("strConfirm")), QString());
}

// The rows fall into two groups. A file with a usable "values" list replaces the words, even by
// none if the language number does not fit. A file without one leaves the words of the previous
// choice standing, which in fileRules() are those of language 1.
void TstLanguage::fileRules_data()
{
    QTest::addColumn<QByteArray>("file");         // empty: no file at all
    QTest::addColumn<int>("id");
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<QVariantMap>("byNumber");    // word number as text -> expected word
    QTest::addColumn<QVariantMap>("byKey");

    const QStringList three{"中文", "English", "Русский"};

    QTest::newRow("base words of language 1") << QByteArray(kBaseFile) << 1 << three
        << QVariantMap{{"0", ""}, {"1", "OK"}, {"2", "Set"}}
        << QVariantMap{{"strConfirm", "OK"}, {"strSet", "Set"}, {"p", ""}};
    QTest::newRow("language 2 reads its own array") << QByteArray(kBaseFile) << 2 << three
        << QVariantMap{{"1", "Да"}, {"2", "Уст"}}
        << QVariantMap{{"strConfirm", "Да"}};
    QTest::newRow("number past the end and missing key") << QByteArray(kBaseFile) << 1 << three
        << QVariantMap{{"3", ""}, {"99", ""}, {"-1", ""}}
        << QVariantMap{{"strMissing", ""}, {"", ""}};
    // Two entries share the key "a". Number 0 stays empty although its entry has the text "x",
    // number 1 gives "y", and the key gives "y".
    QTest::newRow("element 0 is a placeholder, a later duplicate wins")
        << QByteArray(R"({"values": [[], [{"str": "a", "lang": "x"}, {"str": "a", "lang": "y"}]]})") << 1
        << QStringList()
        << QVariantMap{{"0", ""}, {"1", "y"}}
        << QVariantMap{{"a", "y"}};
    QTest::newRow("duplicate key: later text, both numbers keep theirs")
        << QByteArray(R"({"values": [[], [{}, {"str": "k", "lang": "first"}, {"str": "k", "lang": "second"}]]})") << 1
        << QStringList()
        << QVariantMap{{"1", "first"}, {"2", "second"}}
        << QVariantMap{{"k", "second"}};
    QTest::newRow("element 0 key maps to empty text")
        << QByteArray(R"({"values": [[], [{"str": "zero", "lang": "text"}, {"str": "one", "lang": "1"}]]})") << 1
        << QStringList()
        << QVariantMap{{"0", ""}, {"1", "1"}}
        << QVariantMap{{"zero", ""}, {"one", "1"}};
    QTest::newRow("word without key answers the empty key")
        << QByteArray(R"({"values": [[], [{}, {"lang": "noKey"}]]})") << 1
        << QStringList()
        << QVariantMap{{"1", "noKey"}}
        << QVariantMap{{"", "noKey"}};
    QTest::newRow("non-string text and non-object element give empty words")
        << QByteArray(R"({"values": [[], [{}, {"str": "n", "lang": 5}, {"lang": "x"}, 7]]})") << 1
        << QStringList()
        << QVariantMap{{"1", ""}, {"2", "x"}, {"3", ""}}
        << QVariantMap{{"n", ""}, {"", ""}};
    // "values" holds three arrays, numbered 0 to 2, so 3 is the first number past the end. The
    // words of language 1 must be gone afterwards, not kept.
    QTest::newRow("language number at the size of values leaves no words") << QByteArray(kBaseFile) << 3 << three
        << QVariantMap{{"0", ""}, {"1", ""}}
        << QVariantMap{{"strConfirm", ""}};
    QTest::newRow("negative language number leaves no words") << QByteArray(kBaseFile) << -1 << three
        << QVariantMap{{"1", ""}}
        << QVariantMap{{"strConfirm", ""}};
    QTest::newRow("language entry that is not an array leaves no words")
        << QByteArray(R"({"values": [[], "words"]})") << 1 << QStringList()
        << QVariantMap{{"1", ""}}
        << QVariantMap{{"strConfirm", ""}};
    QTest::newRow("missing values keeps the words, reloads the list")
        << QByteArray(R"({"types": [{"langNm": "Only"}]})") << 1 << QStringList{"Only"}
        << QVariantMap{{"1", "OK"}}
        << QVariantMap{{"strConfirm", "OK"}};
    // Asks for language 2 but expects "OK" and "Set" from language 1: with no word lists at all,
    // the number is not applied.
    QTest::newRow("empty values keeps the words")
        << QByteArray(R"({"types": [], "values": []})") << 2 << QStringList()
        << QVariantMap{{"1", "OK"}}
        << QVariantMap{{"strSet", "Set"}};
    QTest::newRow("invalid JSON keeps the words") << QByteArray("{\"values\": [[], [") << 1 << QStringList()
        << QVariantMap{{"2", "Set"}}
        << QVariantMap{{"strConfirm", "OK"}};
    QTest::newRow("missing file keeps the words") << QByteArray() << 1 << QStringList()
        << QVariantMap{{"1", "OK"}}
        << QVariantMap{{"strSet", "Set"}};
    // Entries with an unusable name still take up a place, so "B" keeps the id 2. Language 0
    // exists here but its list is empty, which clears the words.
    QTest::newRow("language name that is not a string reads empty")
        << QByteArray(R"({"types": [{"langNm": 3}, "x", {"langNm": "B"}], "values": [[]]})") << 0
        << QStringList{"", "", "B"}
        << QVariantMap{{"0", ""}, {"1", ""}}
        << QVariantMap{{"strConfirm", ""}};
    // "Ok" is as long as "OK", so the file size alone cannot give the change away.
    QTest::newRow("file changed to as many bytes is read again")
        << QByteArray(kBaseFile).replace("\"OK\"", "\"Ok\"") << 1 << three
        << QVariantMap{{"1", "Ok"}, {"2", "Set"}}
        << QVariantMap{{"strConfirm", "Ok"}};
    QTest::newRow("file changed on disk is read again")
        << QByteArray(R"({"values": [[], [{}, {"str": "strConfirm", "lang": "Confirm!"}]]})") << 1 << QStringList()
        << QVariantMap{{"1", "Confirm!"}, {"2", ""}}
        << QVariantMap{{"strConfirm", "Confirm!"}, {"strSet", ""}};
}

// The check for "OK" after the first setLanguage() proves the starting point; without it, a row
// that expects kept words could pass or fail because of the row before.
void TstLanguage::fileRules()
{
    QFETCH(QByteArray, file);
    QFETCH(int, id);
    QFETCH(QStringList, languages);
    QFETCH(QVariantMap, byNumber);
    QFETCH(QVariantMap, byKey);

    // Every row starts from the base file with language 1 chosen.
    writeWordFile(kBaseFile);
    m_lang->setLanguage(1);
    QCOMPARE(m_lang->getWord(QStringLiteral("strConfirm")), QStringLiteral("OK"));

    if (file.isEmpty())
        QVERIFY(QFile::remove(wordFilePath()));
    else
        writeWordFile(file);
    m_lang->setLanguage(id);

    QCOMPARE(languageNames(m_lang), languages);
    // The map's keys are texts, so toInt() turns "-1" into -1 and picks the getWord() that takes a
    // number. The second loop passes the text itself and reaches the lookup by key.
    for (auto it = byNumber.cbegin(); it != byNumber.cend(); ++it)
        QVERIFY2(m_lang->getWord(it.key().toInt()) == it.value().toString(), qPrintable("word " + it.key()));
    for (auto it = byKey.cbegin(); it != byKey.cend(); ++it)
        QVERIFY2(m_lang->getWord(it.key()) == it.value().toString(), qPrintable("key '" + it.key() + "'"));
}

void TstLanguage::unusableFileIsNamed_data()
{
    QTest::addColumn<QByteArray>("file");   // empty: no file; "folder": a folder in its place
    QTest::addColumn<QString>("reason");    // a pattern; empty: no warning at all

    QTest::newRow("missing") << QByteArray() << "No such file or directory";
    QTest::newRow("folder in its place") << QByteArray("folder") << ".+";
    QTest::newRow("invalid JSON") << QByteArray("{\"values\": [[], [") << "no JSON: .+ at offset \\d+";
    QTest::newRow("root is an array") << QByteArray("[[], []]") << "the root is no JSON object";
    QTest::newRow("no values") << QByteArray(R"({"types": [{"langNm": "Only"}]})") << "no words in \"values\"";
    QTest::newRow("empty values") << QByteArray(R"({"types": [], "values": []})") << "no words in \"values\"";
    QTest::newRow("language entry not a list") << QByteArray(R"({"values": [[], "words"]})")
                                               << "language 1 holds no word list";
    QTest::newRow("sound file") << QByteArray(kBaseFile) << QString();
}

void TstLanguage::unusableFileIsNamed()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);
    QFile::remove(wordFilePath());
    if (file == "folder")
        QVERIFY(QDir().mkpath(wordFilePath()));
    else if (!file.isEmpty())
        writeWordFile(file);

    // Chosen twice: a file that stayed as it was is named each time.
    g_warnings.clear();
    g_previousHandler = qInstallMessageHandler(keepWarnings);
    m_lang->setLanguage(1);
    m_lang->setLanguage(1);
    qInstallMessageHandler(g_previousHandler);
    // The folder goes before the first comparison that could end the test, because the next row
    // must be able to write a file at that path.
    if (file == "folder")
        QVERIFY(QDir().rmdir(wordFilePath()));

    if (reason.isEmpty()) {
        QCOMPARE(g_warnings, QStringList());
        return;
    }
    // Exactly one warning per setLanguage() call: another Qt warning in between would raise the
    // count and fail the row.
    QCOMPARE(g_warnings.size(), 2);
    QCOMPARE(g_warnings.last(), g_warnings.first());
    // The path is escaped since its dots would otherwise match any character, while the reason is
    // put in as a pattern. Passing both to one arg() call fills %1 and %2 in a single pass, so a
    // percent sign in the path is left alone.
    const QRegularExpression expected(QStringLiteral("^word file %1 is unusable \\(%2\\)$")
                                          .arg(QRegularExpression::escape(wordFilePath()), reason));
    QVERIFY2(expected.match(g_warnings.first()).hasMatch(), qPrintable(g_warnings.first()));
}

// Creates a QCoreApplication without a GUI and runs the class. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstLanguage)
#include "tst_language.moc"
