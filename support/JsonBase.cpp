/*
 * Reads JSON from a file or from bytes and keeps the root if it has the requested type, otherwise
 * the reason.
 */
#include "JsonBase.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

JsonBase::JsonBase(const QString &path, int type)
{
    QByteArray content;
    // On a failed read m_error already holds the file's reason, and parse() is not run.
    if (readFile(path, content, m_error))
        parse(content, type);
}

JsonBase JsonBase::fromContent(const QByteArray &content, int type)
{
    JsonBase json;
    json.parse(content, type);
    return json;
}

bool JsonBase::readFile(const QString &path, QByteArray &content, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    content = file.readAll();
    return true;
}

// Expects a fresh object, since it clears neither root nor error.
void JsonBase::parse(const QByteArray &content, int type)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(content, &error);
    if (error.error != QJsonParseError::NoError) {
        m_error = QStringLiteral("no JSON: %1 at offset %2").arg(error.errorString()).arg(error.offset);
        return;
    }
    // The content [1] asked for as eObject is valid JSON but still ends in the last branch, with
    // both roots empty.
    if (type == eObject && doc.isObject()) {
        m_rootObj = doc.object();
        m_valid = true;
    } else if (type == eArray && doc.isArray()) {
        m_rootArr = doc.array();
        m_valid = true;
    } else {
        m_error = type == eObject ? QStringLiteral("the root is no JSON object")
                                  : QStringLiteral("the root is no JSON array");
    }
}
