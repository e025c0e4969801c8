#ifndef TEXTPROTOCOL_H
#define TEXTPROTOCOL_H

#include "ReplyValueStruct.h"

#include <QByteArray>
#include <QList>

struct ProCfgStruct;

// The text protocol: a request is a command text followed by the end character, the reply one
// line of fields at fixed byte positions ended by the same character.

// One planned request: the text and end character, the parameters it answers, its period.
struct StrFrameStruct {
    QByteArray frame;
    QList<int> paraIdx;
    int period = 0;
};

// The end character: def of configuration parameter 2 as a decimal character code.
quint8 strEndChar(const ProCfgStruct &cfg);

// Replaces out's content with the requests of the configuration, one per distinct request text
// (rFunc) in text order, each answering its parameters in index order at the period of the
// first of them. No requests for a configuration of fewer than 3 parameters.
void StrProCheckPollTask(const ProCfgStruct *cfg, QList<StrFrameStruct> *out);

// Decodes the fields of paraIdx from one reply line (sBit..eBit, byte positions, inclusive).
// False, out untouched, when the line is shorter than 3 bytes or does not end with the end
// character; a field reaching the end character or beyond is left out.
bool strDecodeReply(const ProCfgStruct &cfg, const QList<int> &paraIdx, const QByteArray &reply,
                    QList<ReplyValueStruct> *out);

#endif // TEXTPROTOCOL_H
