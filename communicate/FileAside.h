#ifndef FILEASIDE_H
#define FILEASIDE_H

#include <QString>

// Keeps a damaged file beside its place, so a new one can be built there and the old bytes
// stay for whoever looks into the fault.
namespace FileAside {

// Renames path to "<path>.bad", or to "<path>.bad.N" with the first free N from 1 when older
// copies are there (none is ever replaced). SQLite's journal files of path ("-journal",
// "-wal", "-shm") go along under the new name, so none of them is taken for the new file's.
// Returns the new name; empty when path could not be renamed.
QString keep(const QString &path);

} // namespace FileAside

#endif // FILEASIDE_H
