#include "JsonBase.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

JsonBase::JsonBase(const QString &path, int type)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        return;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError) {
        m_error = QStringLiteral("no JSON: %1 at offset %2").arg(error.errorString()).arg(error.offset);
        return;
    }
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
