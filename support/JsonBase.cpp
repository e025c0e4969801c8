#include "JsonBase.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

JsonBase::JsonBase(const QString &path, int type)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        return;
    if (type == eObject && doc.isObject()) {
        m_rootObj = doc.object();
        m_valid = true;
    } else if (type == eArray && doc.isArray()) {
        m_rootArr = doc.array();
        m_valid = true;
    }
}
