#ifndef FAKEPROTOCOLMAP_H
#define FAKEPROTOCOLMAP_H

#include "ProtocolInterface.h"

// A protocol plug-in in the test itself: serves whatever "set" groups the test put in.
class FakeProtocolMap : public ProtocolInterface
{
public:
    ProtocolMap map;

    bool loadProtocol(QSet<DevProtoKey> &, QSqlDatabase *, int) override { return true; }
    ProtocolMap &getAllProtocol() override { return map; }

    void setGroups(int model, const QList<GroupStruct> &groups)
    {
        map[DevProtoKey{2, model}][QStringLiteral("set")] = groups;
    }
};

// A group as the configuration delivers it: name word f1, rights level f9, and `count`
// label parameters with ids from firstId on.
inline GroupStruct makeGroup(int f1, int f9, int count = 0, int firstId = 30000)
{
    GroupStruct group;
    group.f1 = f1;
    group.f9 = f9;
    group.f4 = count;
    for (int i = 0; i < count; ++i) {
        ParaStruct para;
        para.varID = firstId + i;
        para.nameWord = 4000 + i;
        para.editType = 2;
        group.paras.append(para);
    }
    return group;
}

#endif // FAKEPROTOCOLMAP_H
