#include "Language.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include "DataFolders.h"
#include "JsonBase.h"

namespace {

QJsonObject readWordFile()
{
    const QString path = DataFolders::inProgramDir(DataFolders::languageFile());
    return JsonBase(path, JsonBase::eObject).m_rootObj;
}

} // namespace

Language::Language(QObject *parent)
    : QObject(parent)
{
    initLangTypeID(m_languages);
}

void Language::initLangTypeID(QList<LangIDString> &list)
{
    list.clear();
    const QJsonArray types = readWordFile().value(QStringLiteral("types")).toArray();
    for (int i = 0; i < types.size(); ++i)
        list.append(LangIDString{i, types.at(i).toObject().value(QStringLiteral("langNm")).toString()});
}

void Language::setLanguage(int id)
{
    initLangTypeID(m_languages);

    const QJsonArray values = readWordFile().value(QStringLiteral("values")).toArray();
    if (values.isEmpty())
        return;   // a file without words keeps the words in force

    m_wordsById.clear();
    m_wordsByKey.clear();
    if (id < 0 || id >= values.size())
        return;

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
