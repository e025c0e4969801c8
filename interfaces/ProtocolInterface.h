#ifndef PROTOCOLINTERFACE_H
#define PROTOCOLINTERFACE_H

#include <QMap>
#include <QSet>
#include <QString>
#include <QtPlugin>

#include "DevProtoKey.h"
#include "GroupStruct.h"

class QSqlDatabase;

using ProtocolMap = QMap<DevProtoKey, QMap<QString, QList<GroupStruct> > >;

class ProtocolInterface
{
public:
    virtual ~ProtocolInterface() = default;
    // Loads the groups of every key as visible to the rights level auth.
    virtual bool loadProtocol(QSet<DevProtoKey> &keys, QSqlDatabase *db, int auth) = 0;
    // Entries "para" (data views) and "set" (settings pages); the reference stays valid.
    virtual ProtocolMap &getAllProtocol() = 0;
};

#define ProtocolInterface_iid "ProtocolInterface.Plugin.InterfacePlugin"
Q_DECLARE_INTERFACE(ProtocolInterface, ProtocolInterface_iid)

#endif // PROTOCOLINTERFACE_H
