#ifndef PARAPAGES_H
#define PARAPAGES_H

#include <QList>

#include "GroupStruct.h"
#include "ParaStruct.h"

// The data views' parameter groups ("para" of the protocol configuration) and their pages.
namespace ParaPages {

// The group at position of the "para" entry of the UPS model (device type 2); false without a
// protocol plug-in, a configuration for the model or a group there.
bool paraGroup(int model, int position, GroupStruct *group);

// Pages of perPage parameters the group's count (f4) fills; 0 for no parameters.
int pageCount(const GroupStruct &group, int perPage);

// The parameters of page (from 1), never more than the group's count and list hold.
QList<ParaStruct> page(const GroupStruct &group, int page, int perPage);

} // namespace ParaPages

#endif // PARAPAGES_H
