#ifndef GROUPSTRUCT_H
#define GROUPSTRUCT_H

#include <QList>
#include <QMetaType>

#include "ParaStruct.h"

// f1 name word, f4 parameter count (per module in the module group), f7 index of the first
// parameter, f9 lowest rights level that sees the group; the others are passed on unchanged.
struct GroupStruct {
    qint32 f0 = 0;
    qint32 f1 = 0;
    qint32 f2 = 0;
    qint32 f3 = 0;
    qint32 f4 = 0;
    qint32 f5 = 0;
    qint32 f6 = 0;
    qint32 f7 = 0;
    qint32 f8 = 0;
    qint32 f9 = 0;
    QList<ParaStruct> paras;
};

Q_DECLARE_METATYPE(GroupStruct)

#endif // GROUPSTRUCT_H
