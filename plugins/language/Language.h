#ifndef LANGUAGE_H
#define LANGUAGE_H

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include "JsonBase.h"
#include "LanguageInterface.h"

// The words of the current language. The word file is read afresh on every language
// change, so a file edited on disk is picked up without a restart; only a file whose bytes
// differ from the last read is parsed again.
class Q_DECL_EXPORT Language : public QObject, public LanguageInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID LanguageInterface_iid FILE "wordbook.json")
    Q_INTERFACES(LanguageInterface)
    Q_DISABLE_COPY(Language)

public:
    explicit Language(QObject *parent = nullptr);
    ~Language() override = default;

    void initLangTypeID(QList<LangIDString> &list);

    void setLanguage(int id) override;
    QList<LangIDString> getAllLanguage() override;
    QString getWord(int number) override;
    QString getWord(QString key) override;

private:
    QJsonObject readWordFile();

    // The word file as last read, and its parse.
    QByteArray m_fileContent;
    JsonBase m_file = JsonBase::fromContent(QByteArray(), JsonBase::eObject);
    QList<LangIDString> m_languages;
    QHash<int, QString> m_wordsById;
    QHash<QString, QString> m_wordsByKey;
};

#endif // LANGUAGE_H
