#ifndef PROTOCOL_H
#define PROTOCOL_H

#include <QObject>

#include "ProtocolInterface.h"

// The parameter groups of each device model, read from the group tables of the protocol
// configuration (PROTOGROUP, PROTOPARA). "set" groups are kept only when the rights level
// reaches their f9; "para" groups are kept whole, since the data views read them by position.
class Protocol : public QObject, public ProtocolInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ProtocolInterface_iid)
    Q_INTERFACES(ProtocolInterface)
    Q_DISABLE_COPY(Protocol)

public:
    explicit Protocol(QObject *parent = nullptr);
    ~Protocol() override = default;

    bool loadProtocol(QSet<DevProtoKey> &keys, QSqlDatabase *db, int auth) override;
    ProtocolMap &getAllProtocol() override;

private:
    ProtocolMap m_protocols;   // refilled in place: callers keep the reference
};

#endif // PROTOCOL_H
