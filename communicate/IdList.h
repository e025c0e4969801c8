#ifndef IDLIST_H
#define IDLIST_H

#include <QList>
#include <QString>

// Expands a variable-id list ("10007-10010,10088,7") and appends the ids to out, in text order
// with duplicates: spaces are removed; an empty or non-numeric item gives id 0; "a-b" gives
// a..b (nothing when a > b); an item with more than one minus sign gives nothing. Ids are
// truncated to 16 bits. The one id-list parser of the core: the device image's parseIdList
// forwards here.
void parseIdList(const QString &text, QList<quint16> *out);

#endif // IDLIST_H
