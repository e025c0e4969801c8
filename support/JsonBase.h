#ifndef JSONBASE_H
#define JSONBASE_H

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// Reads one JSON file. A missing, unreadable or invalid file, or a root of another
// type than asked for, leaves the root empty.
class JsonBase
{
public:
    enum DataType {
        eArray = 0,
        eObject = 1
    };

    JsonBase(const QString &path, int type);
    // The same for a file's content read before, by readFile.
    static JsonBase fromContent(const QByteArray &content, int type);
    // The bytes of the file at path; false, with the reason in error, when it cannot be read.
    static bool readFile(const QString &path, QByteArray &content, QString &error);

    bool isValid() const { return m_valid; }
    // Why the root is empty, for the reader's warning; empty when valid.
    QString errorString() const { return m_error; }

    QJsonObject m_rootObj;
    QJsonArray m_rootArr;

private:
    JsonBase() = default;
    void parse(const QByteArray &content, int type);

    bool m_valid = false;
    QString m_error;
};

#endif // JSONBASE_H
