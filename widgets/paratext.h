#ifndef PARATEXT_H
#define PARATEXT_H

#include <QList>
#include <QString>

#include "ParaStruct.h"

// The texts every reader of a parameter description shows, and the id text of one read.
namespace ParaText {

// The name word, the nameIndex when above 0, then "(" unit word ")" when unitWord is not 0.
QString nameText(const ParaStruct &para);

// A parameter with items shows the word its value names (empty when the value is no number);
// one without shows the value text as read, or "--" for the device's "no value" -999.9.
QString valueText(const ParaStruct &para);

// Ids in list order, each run of ids rising by exactly 1 folded into "first-last", runs joined
// by ",": {10007, 10008, 10009, 10012, 10011} gives "10007-10009,10012,10011".
QString foldIds(const QList<qint32> &ids);

} // namespace ParaText

#endif // PARATEXT_H
