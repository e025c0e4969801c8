#ifndef FAKEPARAGROUPS_H
#define FAKEPARAGROUPS_H

#include "ProtocolInterface.h"

// A protocol plug-in holding "para" groups a test builds: group position -> parameter count,
// each parameter with its own id and name word from firstId up.
class FakeParaGroups : public ProtocolInterface
{
public:
    bool loadProtocol(QSet<DevProtoKey> &keys, QSqlDatabase *db, int auth) override
    {
        Q_UNUSED(keys)
        Q_UNUSED(db)
        Q_UNUSED(auth)
        return true;
    }

    ProtocolMap &getAllProtocol() override { return m_map; }

    // Groups up to position exist (empty ones before it); count parameters from firstId.
    void setGroup(int model, int position, int count, int firstId, int declaredCount = -1)
    {
        QList<GroupStruct> &groups = m_map[DevProtoKey{2, model}][QStringLiteral("para")];
        while (groups.size() <= position)
            groups.append(GroupStruct());
        GroupStruct group;
        group.f4 = declaredCount < 0 ? count : declaredCount;
        for (int i = 0; i < count; ++i) {
            ParaStruct para;
            para.varID = firstId + i;
            para.nameWord = 5000 + i;
            para.editType = 2;
            group.paras.append(para);
        }
        groups[position] = group;
    }

    void clear() { m_map.clear(); }

private:
    ProtocolMap m_map;
};

#endif // FAKEPARAGROUPS_H
