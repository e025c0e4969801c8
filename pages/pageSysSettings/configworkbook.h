#ifndef CONFIGWORKBOOK_H
#define CONFIGWORKBOOK_H

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include "GroupStruct.h"
#include "cfgitemstruct.h"

namespace QXlsx {
class Document;
class Worksheet;
} // namespace QXlsx

// The configuration workbook: one sheet "set", a header row, then one row per parameter with
// its name (A), id (B, a number) and value (C, a text).
namespace ConfigWorkbook {

// The parameters of the groups that hold any (f4 not 0), in group and parameter order.
QVector<CfgItemStruct> items(const QList<GroupStruct> &groups);

// Writes the workbook; true only when the whole file was saved.
bool save(const QVector<CfgItemStruct> &items, const QString &fileName);

// What a workbook asks to write. It is bad (refusedRows not empty, or no sheet) when any row
// cannot be written as it stands; then nothing of it may be written.
struct Import {
    bool sheetFound = false;   // a readable worksheet named exactly "set"
    QString unread;            // without the sheet: why, in the operator's words
    int rowsRead = 0;          // rows with a cell in B or C
    int skipped = 0;           // rows of parameters that are not settable values
    QList<int> refusedRows;    // workbook row numbers, ascending
    QStringList refusedWhy;    // the reason for each refused row, in the operator's words
    QList<int> rows;           // workbook row of each id to write
    QStringList ids;
    QStringList values;

    bool good() const { return sheetFound && refusedRows.isEmpty(); }
};

// The workbook's worksheet named exactly "set", or null.
const QXlsx::Worksheet *setSheet(const QXlsx::Document &doc);

// Reads the sheet "set" and checks every row against the parameters of groups.
Import read(const QString &fileName, const QList<GroupStruct> &groups);

// "Row 16: out of range 0-60": a workbook row with what is said about it.
QString rowText(int row, const QString &what);

// A cell number as a value text: whole numbers as integers, others in the shortest form that
// reads back as the same double.
QString numberText(double value);

} // namespace ConfigWorkbook

#endif // CONFIGWORKBOOK_H
