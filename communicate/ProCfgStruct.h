#ifndef PROCFGSTRUCT_H
#define PROCFGSTRUCT_H

#include "ParaCfgStruct.h"

#include <QList>
#include <QtGlobal>

// The protocol configuration of one (devType, protoId) pair. params is sorted by vId; the
// vId groups occupy consecutive index ranges:
//   0..999       -> 0 .. end0-1        1000..9999  -> end0 .. end1-1
//   10000..19999 -> end1 .. end2-1     20000..     -> end2 .. total-1
// The configuration owns its parameter records.
struct ProCfgStruct {
    ProCfgStruct() = default;
    ProCfgStruct(const ProCfgStruct &) = delete;
    ProCfgStruct &operator=(const ProCfgStruct &) = delete;
    ~ProCfgStruct() { qDeleteAll(params); }

    quint8 devType = 0;
    quint8 protoId = 0;
    quint16 end0 = 0;
    quint16 end1 = 0;
    quint16 end2 = 0;
    quint16 total = 0;
    QList<ParaCfgStruct *> params;
};

#endif // PROCFGSTRUCT_H
