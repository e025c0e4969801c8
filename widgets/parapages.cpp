/*
 * Looks up a model's parameter group and cuts it into pages. A caller gets the group from
 * paraGroup, the number of pages from pageCount and the rows of one page from page. None of them
 * keeps state between calls.
 */
#include "parapages.h"

#include "ProtocolInterface.h"
#include "appcontext.h"

namespace ParaPages {

bool paraGroup(int model, int position, GroupStruct *group)
{
    // Each failed step returns before the assignment, so group stays untouched on false.
    AppContext *context = AppContext::current();
    if (!context || !context->protocol || position < 0)
        return false;
    const ProtocolMap &all = context->protocol->getAllProtocol();
    const auto entries = all.constFind(DevProtoKey{2, model});
    if (entries == all.constEnd())
        return false;
    const auto groups = entries->constFind(QStringLiteral("para"));
    if (groups == entries->constEnd() || position >= groups->size())
        return false;
    *group = groups->at(position);
    return true;
}

int pageCount(const GroupStruct &group, int perPage)
{
    if (perPage <= 0 || group.f4 <= 0)
        return 0;
    // Rounds up: 17 parameters at 8 per page give (17 + 7) / 8 = 3. The 64-bit sum cannot
    // overflow.
    return int((qint64(group.f4) + perPage - 1) / perPage);
}

QList<ParaStruct> page(const GroupStruct &group, int page, int perPage)
{
    const qint64 count = qMin<qint64>(qMax(group.f4, 0), group.paras.size());
    // Page 3 at 8 per page starts at index 16, so 17 parameters leave one entry. Page 0 ends
    // before index 0 and comes back empty.
    const qint64 first = (qint64(page) - 1) * perPage;
    QList<ParaStruct> out;
    for (qint64 k = qMax<qint64>(first, 0); k < first + perPage && k < count; ++k)
        out.append(group.paras.at(int(k)));
    return out;
}

} // namespace ParaPages
