/*
 * Writes the parameters of the settings groups to a spreadsheet and checks an edited spreadsheet
 * against the same groups. items() flattens the groups into rows without values, save() puts such
 * rows on a sheet from row 2 down, and read() walks the rows back, matching each id to its
 * ParaStruct. Each row it counts gets one fate through Check: written, skipped or refused. A
 * refusal does not stop the walk, so one pass reports them all; the caller must ask Import::good()
 * before using the ids and values.
 */
#include "configworkbook.h"

#include <QHash>
#include <QSet>
#include <QVariant>

#include <cmath>
#include <limits>

#include "numberrule.h"
#include "words.h"
#include "xlsxcell.h"
#include "xlsxdocument.h"
#include "xlsxworksheet.h"

namespace ConfigWorkbook {

namespace {

enum Column { NameColumn = 1, IdColumn = 2, ValueColumn = 3 };
constexpr int kFirstDataRow = 2;
// Below this bound every whole number has a double of its own. From here on neighbours merge (2^53
// + 1 reads as 2^53), so an id or value could silently become another.
constexpr double kWholeLimit = 9007199254740992.0;   // 2^53

// A row's fate: written, skipped (no settable value), or refused with its reason.
struct Check {
    enum Kind { Write, Skip, Refuse } kind = Skip;
    QString why;
};

// The detail, when there is one, follows the looked-up reason after a space: "strOutOfRange" with
// the detail 0-60 gives that word and then 0-60.
Check refuse(const char *key, const QString &detail = QString())
{
    return Check{Check::Refuse, detail.isEmpty() ? word(key) : word(key) + QLatin1Char(' ') + detail};
}

bool isWhole(double value)
{
    // The magnitude bound also keeps the casts to qint64 that follow this test within range. 12.5
    // fails because its floor is 12.
    return std::isfinite(value) && std::fabs(value) < kWholeLimit && std::floor(value) == value;
}

// The cell as a value text; a text cell as it stands, a number exactly.
QString cellText(const QXlsx::Cell *cell)
{
    const QVariant value = cell->value();
    if (value.type() == QVariant::Double)
        return numberText(value.toDouble());
    if (value.type() == QVariant::String)
        return value.toString().trimmed();
    // The empty text makes checkValue() refuse a settable parameter as having no value, and makes
    // wholeNumber() fail when the cell is an id.
    return QString();   // a boolean is no value of a parameter
}

// Parses as a double first, so "12", "12.0" and "1.2e1" all give 12, while "12.5" fails. On
// failure *number keeps what it held.
bool wholeNumber(const QString &text, qint64 *number)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !isWhole(value))
        return false;
    *number = qint64(value);
    return true;
}

// Whether a parameter takes the value text as written, is no settable value, or refuses it.
Check checkValue(const ParaStruct &para, const QString &text)
{
    // Tested before the empty text, so a label or button row with a blank value is skipped and
    // does not spoil the import.
    if (para.editType == eEditLabel || para.editType == eEditButton)
        return Check{Check::Skip, QString()};
    if (text.isEmpty())
        return refuse("strNoValue");
    // Refused before any number rule sees the text, so neither "1,5" nor "1,000" depends on how a
    // parser treats the comma.
    if (text.contains(QLatin1Char(',')))
        return refuse("strNotNumber");
    qint64 whole = 0;
    switch (para.editType) {
    case eEditNumber: {
        // The keypad's own rule: a value finer than the parameter is refused, not rounded.
        const NumberRule rule = NumberRule::of(para);
        switch (rule.judge(text)) {
        case NumberRule::Verdict::Accepted:
            return Check{Check::Write, QString()};
        case NumberRule::Verdict::NotANumber:
            return refuse("strNotNumber");
        case NumberRule::Verdict::OutOfRange:
            return refuse("strOutOfRange", rule.limits());
        case NumberRule::Verdict::TooFine:
            return refuse("strTooFine", rule.step());
        }
        // A verdict outside the four cases ends in a refusal, so an unknown answer never leads to
        // a write.
        return refuse("strNotNumber");
    }
    case eEditTime: {
        const MinuteRange range = MinuteRange::of(para);
        // A time has to be one whole number; a text such as "08:30" does not parse and is refused
        // as no number.
        if (!wholeNumber(text, &whole))
            return refuse("strNotNumber");
        return range.contains(whole) ? Check{Check::Write, QString()} : refuse("strOutOfRange", range.text());
    }
    // The bounds stand before the cast on purpose: 4294967297 would be cut to 1 and could then
    // match a real choice.
    case eEditList:
    case eEditSwitch:
        // A number past 32 bits names no choice, whatever its low bits.
        return wholeNumber(text, &whole) && whole >= std::numeric_limits<qint32>::min()
                       && whole <= std::numeric_limits<qint32>::max() && para.items.contains(qint32(whole))
                   ? Check{Check::Write, QString()}
                   : refuse("strNotChoice");
    default:
        return Check{Check::Skip, QString()};
    }
}

// Why a workbook yields no sheet "set" to check.
QString unreadReason(const QXlsx::Document &doc)
{
    // A document without a single sheet is reported as unreadable; one that has sheets, but none
    // that setSheet() accepts, gets the other reason.
    return word(doc.workbook()->sheetCount() == 0 ? "strCfgUnreadable" : "strCfgNoSheet");
}

} // namespace

QVector<CfgItemStruct> items(const QList<GroupStruct> &groups)
{
    QVector<CfgItemStruct> found;
    for (const GroupStruct &group : groups) {
        // read() leaves out the same groups, so an id that is never exported is not accepted on
        // the way back either.
        if (group.f4 == 0)
            continue;
        for (const ParaStruct &para : group.paras)
            found.append(CfgItemStruct{para.nameWord, para.varID, QString()});
    }
    return found;
}

bool save(const QVector<CfgItemStruct> &items, const QString &fileName)
{
    QXlsx::Document doc;
    // The sheet must exist before the first write, since the writes name no sheet and go to the
    // document's current one.
    if (!doc.workbook()->addSheet(QStringLiteral("set")))
        return false;
    // An empty word (no language plug-in) leaves its heading blank.
    doc.write(QStringLiteral("A1"), word(2411));
    doc.write(QStringLiteral("B1"), QStringLiteral("vId"));
    doc.write(QStringLiteral("C1"), word(2114));
    QXlsx::Format format;
    format.setHorizontalAlignment(QXlsx::Format::AlignLeft);
    format.setVerticalAlignment(QXlsx::Format::AlignVCenter);
    format.setFontSize(12);
    int row = kFirstDataRow;
    for (const CfgItemStruct &item : items) {
        doc.write(row, NameColumn, word(item.nameWord), format);
        // An int makes a numeric cell, while the value goes in as text. read() takes either kind
        // in both columns, so a cell retyped in a spreadsheet program still works.
        doc.write(row, IdColumn, item.vId, format);
        doc.write(row, ValueColumn, item.value, format);
        ++row;
    }
    return doc.saveAs(fileName);
}

const QXlsx::Worksheet *setSheet(const QXlsx::Document &doc)
{
    const QXlsx::Workbook *book = doc.workbook();
    for (int i = 0; book && i < book->sheetCount(); ++i) {
        const QXlsx::AbstractSheet *sheet = book->sheet(i);
        // The type is tested before the cast, so a chart sheet named "set" is passed over. The
        // name is compared with case: "Set" does not match. The returned pointer belongs to doc
        // and must not outlive it.
        if (sheet->sheetName() == QLatin1String("set") && sheet->sheetType() == QXlsx::AbstractSheet::ST_WorkSheet)
            return static_cast<const QXlsx::Worksheet *>(sheet);
    }
    return nullptr;
}

Import read(const QString &fileName, const QList<GroupStruct> &groups)
{
    Import result;
    const QXlsx::Document doc(fileName);
    const QXlsx::Worksheet *sheet = setSheet(doc);
    if (!sheet) {
        result.unread = unreadReason(doc);
        return result;
    }
    result.sheetFound = true;

    // Points into the caller's groups, which stay unchanged during the call. When two groups hold
    // the same id, the later one replaces the earlier.
    QHash<qint64, const ParaStruct *> paras;
    for (const GroupStruct &group : groups) {
        if (group.f4 == 0)
            continue;
        for (const ParaStruct &para : group.paras)
            paras.insert(para.varID, &para);
    }

    // A sheet with no used range runs no loop at all: the result has no rows and still counts as
    // good().
    const QXlsx::CellRange used = sheet->dimension();
    QSet<qint64> seen;
    for (int row = kFirstDataRow; used.isValid() && row <= used.lastRow(); ++row) {
        const QXlsx::Cell *idCell = sheet->cellAt(row, IdColumn);
        const QXlsx::Cell *valueCell = sheet->cellAt(row, ValueColumn);
        // A row with only a name in column A is passed over and not counted.
        if (!idCell && !valueCell)
            continue;
        ++result.rowsRead;
        qint64 id = 0;
        Check check;
        if (!idCell || !wholeNumber(cellText(idCell), &id) || !paras.contains(id))
            check = refuse("strUnknownPara");
        else if (seen.contains(id))
            check = refuse("strRepeatedPara");
        else
            check = checkValue(*paras.value(id), valueCell ? cellText(valueCell) : QString());
        // A known id is marked even when its row was skipped or refused, so a second row with that
        // id is refused as a repeat whatever became of the first.
        if (paras.contains(id))
            seen.insert(id);
        switch (check.kind) {
        case Check::Write:
            // rows, ids and values grow together, so one index describes the same parameter in all
            // three.
            result.rows.append(row);
            result.ids.append(QString::number(id));
            // valueCell is not null here: a missing cell gives an empty text, which checkValue()
            // never answers with Write.
            result.values.append(cellText(valueCell));
            break;
        case Check::Skip:
            ++result.skipped;
            break;
        case Check::Refuse:
            result.refusedRows.append(row);
            result.refusedWhy.append(check.why);
            break;
        }
    }
    return result;
}

QString rowText(int row, const QString &what)
{
    // what is filled in last, so a percent sequence inside it is not taken for a place marker.
    return QStringLiteral("%1 %2: %3").arg(word("strCfgRow")).arg(row).arg(what);
}

QString numberText(double value)
{
    // Whole numbers go through qint64 to avoid an exponent: the 'g' format would turn 1000000 into
    // 1e+06.
    if (isWhole(value))
        return QString::number(qint64(value));
    // Tries ever more digits until the text reads back as the same double: 2.5 fails with one
    // digit and passes with two. Seventeen significant digits are enough for any double, so the
    // last return needs no test.
    for (int precision = 1; precision < 17; ++precision) {
        const QString text = QString::number(value, 'g', precision);
        if (text.toDouble() == value)
            return text;
    }
    return QString::number(value, 'g', 17);
}

} // namespace ConfigWorkbook
