/*
 * Builds the sheets of a workbook from an .xlsx package and hands them over only when everything
 * has been read. read() goes from the package relationships to the workbook part, then through its
 * relationships to the sheet list, the shared strings and the sheets themselves. Each step uses
 * the results of earlier ones, and the first failure stops the chain with its reason in m_error.
 * Limits on sheets, cells and text are checked along the way.
 */
#include "xlsxworkbookreader.h"

#include <QHash>
#include <QStringList>
#include <QXmlStreamReader>

#include "xlsxrelationships.h"
#include "xlsxsharedstrings.h"
#include "xlsxworkbook.h"
#include "xlsxworksheet.h"
#include "xlsxworksheetparser.h"
#include "xlsxxml.h"
#include "xlsxzippackage.h"

namespace QXlsx {

namespace {

const QString kDefaultWorkbookPart = QStringLiteral("xl/workbook.xml");

// Pairs the last segment of a relationship type with the sheet type it stands for.
struct SheetKind {
    const char *relationType;
    AbstractSheet::SheetType type;
};

const SheetKind kSheetKinds[] = {
    {"worksheet", AbstractSheet::ST_WorkSheet},
    {"chartsheet", AbstractSheet::ST_ChartSheet},
    {"dialogsheet", AbstractSheet::ST_DialogSheet},
    {"xlMacrosheet", AbstractSheet::ST_MacroSheet},
    {"xlIntlMacrosheet", AbstractSheet::ST_MacroSheet},
};

// Leaves *type untouched when no kind matches, so the caller must check the result.
bool sheetType(const QString &relationType, AbstractSheet::SheetType *type)
{
    for (const SheetKind &kind : kSheetKinds) {
        if (relationType.endsWith(QLatin1Char('/') + QLatin1String(kind.relationType))) {
            *type = kind.type;
            return true;
        }
    }
    return false;
}

// The r:id of a <sheet>: an attribute "id" in the relationships namespace, whatever its prefix.
QString relationId(const QXmlStreamAttributes &attributes)
{
    for (const QXmlStreamAttribute &a : attributes) {
        if (a.name() == QLatin1String("id") && a.namespaceUri().endsWith(QLatin1String("relationships")))
            return a.value().toString();
    }
    return QString();
}

} // namespace

WorkbookReader::WorkbookReader(const QString &fileName)
    : m_fileName(fileName)
{
}

WorkbookReader::~WorkbookReader() = default;

// Returns false so that a caller can record the reason and leave in one statement.
bool WorkbookReader::fail(const QString &reason)
{
    m_error = reason;
    return false;
}

bool WorkbookReader::failTextLimit(const QString &partName)
{
    return fail(QStringLiteral("%1: the texts of the workbook pass %2 characters")
                    .arg(partName)
                    .arg(kMaxTextCharacters));
}

// Reads a part and scans its raw bytes before an XML parser sees them, so callers can refuse it by
// its counts. Pass shape only when the counts are needed; it is written on success alone.
bool WorkbookReader::readXmlPart(ZipPackage &zip, const QString &partName, QByteArray *xml, Xml::Shape *shape)
{
    if (!zip.readPart(partName, xml))
        return fail(zip.errorString());
    const Xml::Shape found = Xml::scanShape(*xml);
    if (!found.error.isEmpty())
        return fail(partName + QStringLiteral(": ") + found.error);
    if (shape)
        *shape = found;
    return true;
}

// The relationships part is looked up by the name of its owner, and the same name is the base for
// its targets; an empty partName means the package itself.
bool WorkbookReader::readRelationships(ZipPackage &zip, const QString &partName, Relationships *rels)
{
    const QString relsPart = Relationships::relsPartName(partName);
    QByteArray xml;
    if (!readXmlPart(zip, relsPart, &xml))
        return false;
    if (!rels->parse(xml, partName))
        return fail(relsPart + QStringLiteral(": ") + rels->errorString());
    return true;
}

bool WorkbookReader::findWorkbookPart(ZipPackage &zip, QString *partName)
{
    // Writers that leave out the package relationships still put the workbook here.
    if (!zip.hasPart(QStringLiteral("_rels/.rels"))) {
        *partName = kDefaultWorkbookPart;
        return true;
    }
    Relationships rels;
    if (!readRelationships(zip, QString(), &rels))
        return false;
    const Relationships::Relationship *office = rels.byType(QStringLiteral("officeDocument"));
    // An external workbook target ends here too, because Relationships::parse() has left it out.
    if (!office)
        return fail(QStringLiteral("the package names no workbook part"));
    *partName = office->partName;
    return true;
}

bool WorkbookReader::readSheetList(ZipPackage &zip, const QString &workbookPart,
                                   const Relationships &rels, std::vector<SheetEntry> *entries)
{
    QByteArray xml;
    if (!readXmlPart(zip, workbookPart, &xml))
        return false;
    QStringList names;
    QHash<QString, QString> sheetOfPart;   // by lower-case part name, as the package finds them
    Xml::PartReader reader(xml);
    if (Xml::enterRoot(reader, QStringLiteral("workbook"))) {
        while (reader.readNextStartElement()) {
            if (reader.name() != QLatin1String("sheets")) {
                reader.skipCurrentElement();
                continue;
            }
            while (reader.readNextStartElement()) {
                if (reader.name() != QLatin1String("sheet")) {
                    reader.skipCurrentElement();
                    continue;
                }
                const QXmlStreamAttributes a = reader.attributes();
                const QString name = a.value(QLatin1String("name")).toString();
                const QString id = relationId(a);
                // Name and id are copies by now, so the reader can move past this element; the
                // loop then finds the next sibling.
                reader.skipCurrentElement();
                const Relationships::Relationship *rel = rels.byId(id);
                AbstractSheet::SheetType type = AbstractSheet::ST_WorkSheet;
                // The name has not passed the check and may be of any length, so the message
                // quotes 40 characters at most.
                if (!Workbook::isValidSheetName(name))
                    return fail(QStringLiteral("sheet name \"%1\" refused").arg(name.left(40)));
                // Names that differ only in case count as the same: "Data" and "DATA" are refused.
                if (names.contains(name, Qt::CaseInsensitive))
                    return fail(QStringLiteral("two sheets named \"%1\"").arg(name));
                if (!rel)
                    return fail(QStringLiteral("sheet %1: no relationship \"%2\"").arg(name, id));
                if (!sheetType(rel->type, &type))
                    return fail(QStringLiteral("sheet %1: unknown kind %2").arg(name, rel->type));
                const QString part = rel->partName.toLower();
                // Two sheets on one part would have it read and counted twice; the message names
                // both sheets.
                if (sheetOfPart.contains(part)) {
                    return fail(QStringLiteral("sheets \"%1\" and \"%2\" name the same part %3")
                                    .arg(sheetOfPart.value(part), name, rel->partName));
                }
                // Tested before the entry is added: the 256th sheet is accepted, the 257th
                // refused.
                if (int(entries->size()) == kMaxSheets)
                    return fail(QStringLiteral("the workbook holds more than %1 sheets").arg(kMaxSheets));
                sheetOfPart.insert(part, name);
                names.append(name);
                entries->push_back({name, type, rel->partName});
            }
        }
    }
    // A wrong root element skips the loop and arrives here as well, so this one test covers both
    // cases.
    if (!Xml::finished(reader))
        return fail(Xml::errorText(reader, workbookPart));
    return true;
}

bool WorkbookReader::readSharedStrings(ZipPackage &zip, const Relationships &rels,
                                       SharedStrings *strings)
{
    const Relationships::Relationship *rel = rels.byType(QStringLiteral("sharedStrings"));
    // The table is optional. Without it strings stays empty and the whole text allowance is left
    // to the sheets.
    if (!rel)
        return true;
    QByteArray xml;
    Xml::Shape shape;
    if (!readXmlPart(zip, rel->partName, &xml, &shape))
        return false;
    // Tested on the scan's count, before parsing builds a string for each entry; exactly kMaxCells
    // entries still pass.
    if (shape.strings > kMaxCells) {
        return fail(QStringLiteral("%1: the shared string table holds more than %2 entries")
                        .arg(rel->partName)
                        .arg(kMaxCells));
    }
    if (!strings->parse(xml))
        return fail(rel->partName + QStringLiteral(": ") + strings->errorString());
    if (strings->characters() > kMaxTextCharacters)
        return failTextLimit(rel->partName);
    return true;
}

bool WorkbookReader::readSheets(ZipPackage &zip, const std::vector<SheetEntry> &entries,
                                const SharedStrings &strings,
                                std::vector<std::unique_ptr<AbstractSheet>> *sheets)
{
    // Both allowances run across all sheets, not per sheet. If the first sheet has 300,000 cells,
    // 100,000 are left, and a second with 100,001 is refused. Shared strings are charged once, up
    // front: a table of 3,000,000 characters leaves 5,000,000 for texts held in the cells.
    // textLeft cannot start below zero, since readSharedStrings() has refused a larger table.
    int cellsLeft = kMaxCells;
    qint64 textLeft = kMaxTextCharacters - strings.characters();
    for (const SheetEntry &entry : entries) {
        // Only worksheets hold cells; other kinds keep their place by name and type.
        if (entry.type != AbstractSheet::ST_WorkSheet) {
            sheets->push_back(std::make_unique<AbstractSheet>(entry.name, entry.type));
            continue;
        }
        auto sheet = std::make_unique<Worksheet>(entry.name);
        QByteArray xml;
        Xml::Shape shape;
        if (!readXmlPart(zip, entry.partName, &xml, &shape))
            return false;
        // Counted before parsing, blank cells too: a flood of cells costs only the scan.
        if (shape.cells > cellsLeft)
            return fail(QStringLiteral("the workbook holds more than %1 cells (sheet %2)")
                            .arg(kMaxCells)
                            .arg(entry.name));
        cellsLeft -= shape.cells;
        // A new parser for each sheet, so the characters subtracted below are those of this sheet
        // alone.
        WorksheetParser parser(strings);
        if (!parser.parse(xml, sheet.get()))
            return fail(entry.partName + QStringLiteral(": ") + parser.errorString());
        // Counted after the parse: what one part can hold past the limit is bounded by its size.
        textLeft -= parser.textCharacters();
        if (textLeft < 0)
            return failTextLimit(entry.partName);
        // Added in the order of the entries, chart and macro sheets included, which keeps the
        // workbook's sheet order.
        sheets->push_back(std::move(sheet));
    }
    return true;
}

bool WorkbookReader::read(Workbook *book)
{
    ZipPackage zip(m_fileName);
    if (!zip.open())
        return fail(zip.errorString());
    QString workbookPart;
    if (!findWorkbookPart(zip, &workbookPart))
        return false;
    Relationships rels;
    std::vector<SheetEntry> entries;
    SharedStrings strings;
    std::vector<std::unique_ptr<AbstractSheet>> sheets;
    // The order matters: the relationships locate the sheets and the string table, and the table
    // must be complete before the cells that refer to it are parsed. The || chain stops at the
    // first failure, so m_error keeps that reason.
    if (!readRelationships(zip, workbookPart, &rels) || !readSheetList(zip, workbookPart, rels, &entries)
        || !readSharedStrings(zip, rels, &strings) || !readSheets(zip, entries, strings, &sheets)) {
        return false;
    }
    // Reached only when every part was read; until here book is untouched, so a failure cannot
    // leave it half filled. Ownership of each sheet moves to the workbook.
    for (auto &sheet : sheets)
        book->appendSheet(std::move(sheet));
    return true;
}

} // namespace QXlsx
