#include <QObject>
#include <QVariantList>

#include "ProtocolInterface.h"

// A protocol plug-in that only keeps what it was asked to load, so a test sees every reload:
// the property "calls" holds one map {"auth", "keys"} per loadProtocol.
class FakeProtocol : public QObject, public ProtocolInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ProtocolInterface_iid)
    Q_INTERFACES(ProtocolInterface)
    Q_PROPERTY(QVariantList calls MEMBER m_calls)

public:
    bool loadProtocol(QSet<DevProtoKey> &keys, QSqlDatabase *db, int auth) override
    {
        Q_UNUSED(db)
        QStringList names;
        for (const DevProtoKey &key : qAsConst(keys))
            names.append(QStringLiteral("%1.%2").arg(key.devType).arg(key.proto));
        names.sort();
        m_calls.append(QVariantMap{{QStringLiteral("auth"), auth}, {QStringLiteral("keys"), names}});
        return true;
    }

    ProtocolMap &getAllProtocol() override { return m_map; }

private:
    QVariantList m_calls;
    ProtocolMap m_map;
};

#include "fakeprotocol.moc"
