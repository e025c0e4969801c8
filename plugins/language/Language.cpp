#include "Language.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLoggingCategory>

#include "DataFolders.h"
#include "JsonBase.h"

Q_LOGGING_CATEGORY(lcLanguage, "plugin.language")

namespace {

QString wordFilePath()
{
    return DataFolders::inProgramDir(DataFolders::languageFile());
}

// Without a usable word file every text on screen is empty: name the file and the reason.
void warnUnusable(const QString &reason)
{
    qCWarning(lcLanguage).noquote() << "word file" << wordFilePath() << "is unusable (" + reason + ")";
}

QList<LangIDString> languagesOf(const QJsonObject &root)
{
    QList<LangIDString> list;
    const QJsonArray types = root.value(QStringLiteral("types")).toArray();
    for (int i = 0; i < types.size(); ++i)
        list.append(LangIDString{i, types.at(i).toObject().value(QStringLiteral("langNm")).toString()});
    return list;
}

} // namespace

Language::Language(QObject *parent)
    : QObject(parent)
{
    initLangTypeID(m_languages);
}

// Loading the plug-in and choosing the first language both read the file at start; parsing
// it is most of that work, so bytes as last read keep their parse.
QJsonObject Language::readWordFile()
{
    QByteArray content;
    QString error;
    if (!JsonBase::readFile(wordFilePath(), content, error)) {
        warnUnusable(error);
        return QJsonObject();
    }
    if (content != m_fileContent) {
        m_file = JsonBase::fromContent(content, JsonBase::eObject);
        m_fileContent = content;
    }
    if (!m_file.isValid())
        warnUnusable(m_file.errorString());
    else if (m_file.m_rootObj.value(QStringLiteral("values")).toArray().isEmpty())
        warnUnusable(QStringLiteral("no words in \"values\""));
    return m_file.m_rootObj;
}

void Language::initLangTypeID(QList<LangIDString> &list)
{
    list = languagesOf(readWordFile());
}

void Language::setLanguage(int id)
{
    const QJsonObject root = readWordFile();
    m_languages = languagesOf(root);

    const QJsonArray values = root.value(QStringLiteral("values")).toArray();
    if (values.isEmpty())
        return;   // a file without words keeps the words in force

    m_wordsById.clear();
    m_wordsByKey.clear();
    if (id < 0 || id >= values.size())
        return;
    if (!values.at(id).isArray())
        warnUnusable(QStringLiteral("language %1 holds no word list").arg(id));

    // A word's number is its position; element 0 is a placeholder whose key maps to the empty text.
    const QJsonArray words = values.at(id).toArray();
    for (int n = 0; n < words.size(); ++n) {
        const QJsonObject word = words.at(n).toObject();
        const QString key = word.value(QStringLiteral("str")).toString();
        const QString text = n == 0 ? QString() : word.value(QStringLiteral("lang")).toString();
        m_wordsById.insert(n, text);
        m_wordsByKey.insert(key, text);
    }
}

QList<LangIDString> Language::getAllLanguage()
{
    return m_languages;
}

QString Language::getWord(int number)
{
    return m_wordsById.value(number);
}

QString Language::getWord(QString key)
{
    return m_wordsByKey.value(key);
}
