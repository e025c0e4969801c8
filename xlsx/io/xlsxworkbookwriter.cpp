/*
 * Turns a workbook's cells into libxlsxwriter calls and moves the finished bytes to the target.
 * write() owns the temporary folder and the final copy, while writeScratch() opens, fills and
 * closes the library's workbook inside it. In between, control runs from writeSheets() to
 * writeSheet() to writeCell(), and the first false ends the save. The pointers in m_book and
 * m_formats are usable only from workbook_new_opt() to workbook_close().
 */
#include "xlsxworkbookwriter.h"

#include <cmath>

#include <locale.h>

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include "xlsxlogging.h"
#include "xlsxxml.h"
#include "xlsxworkbook.h"
#include "xlsxworksheet.h"

namespace QXlsx {

namespace {

uint8_t horizontal(Format::HorizontalAlignment align)
{
    switch (align) {
    case Format::AlignLeft:
        return LXW_ALIGN_LEFT;
    case Format::AlignHCenter:
        return LXW_ALIGN_CENTER;
    case Format::AlignRight:
        return LXW_ALIGN_RIGHT;
    case Format::AlignHGeneral:
        break;
    }
    return LXW_ALIGN_NONE;
}

uint8_t vertical(Format::VerticalAlignment align)
{
    switch (align) {
    case Format::AlignTop:
        return LXW_ALIGN_VERTICAL_TOP;
    case Format::AlignVCenter:
        return LXW_ALIGN_VERTICAL_CENTER;
    case Format::AlignBottom:
        break;
    }
    return LXW_ALIGN_VERTICAL_BOTTOM;
}

// The key covers exactly the four properties formatFor() sets. A property added there must be
// added here too, or two formats differing only in it would share one lxw_format. Size 11 in pure
// red starts the key with "11|ff0000|"; an invalid colour leaves its field empty, which keeps it
// apart from black, "0".
QString formatKey(const Format &format)
{
    const QColor color = format.fontColor();
    return QStringLiteral("%1|%2|%3|%4")
        .arg(format.fontSize())
        .arg(color.isValid() ? QString::number(color.rgb() & 0xFFFFFF, 16) : QString())
        .arg(int(format.horizontalAlignment()))
        .arg(int(format.verticalAlignment()));
}

// libxlsxwriter writes 16 significant digits: a larger magnitude would round up past the
// largest double and read back as an overflow in every reader.
double writableNumber(double number)
{
    // The largest double, 1.7976931348623157e308, would be printed as 1.797693134862316e308, which
    // is out of range. This constant has its digits cut off instead, so it prints as itself.
    // Infinity is brought down to it as well, with its sign kept.
    constexpr double kLargest = 1.797693134862315e308;
    return std::abs(number) > kLargest ? std::copysign(kLargest, number) : number;
}

// libxlsxwriter formats numbers and page margins with snprintf, which follows the numeric
// locale: under a decimal comma no reader could take them. The save runs in this thread under
// the C numeric locale, whatever the caller set, and gives the caller's back after.
class CNumericLocale
{
public:
    CNumericLocale()
    {
        // uselocale(0) only asks for the current locale. The copy is needed because newlocale()
        // takes over the base it is given, and because the answer may be the global locale, which
        // newlocale() cannot take as a base.
        const locale_t current = duplocale(uselocale(locale_t(0)));
        if (!current)
            return;
        m_locale = newlocale(LC_NUMERIC_MASK, "C", current);
        // A failed newlocale() leaves the base untouched, so the copy still has to be freed here.
        // After success it belongs to m_locale.
        if (!m_locale) {
            freelocale(current);
            return;
        }
        m_previous = uselocale(m_locale);
    }
    ~CNumericLocale()
    {
        if (!m_locale)
            return;
        // The caller's locale goes back first: a locale must not be freed while the thread still
        // uses it.
        uselocale(m_previous);
        freelocale(m_locale);
    }
    bool isActive() const { return m_locale != locale_t(0); }

private:
    Q_DISABLE_COPY(CNumericLocale)

    locale_t m_locale = locale_t(0);
    locale_t m_previous = locale_t(0);
};

bool check(lxw_error error, const char *what)
{
    if (error == LXW_NO_ERROR)
        return true;
    qCWarning(lcXlsx) << what << "failed:" << lxw_strerror(error);
    return false;
}

} // namespace

WorkbookWriter::WorkbookWriter() = default;

WorkbookWriter::~WorkbookWriter() = default;

const char *WorkbookWriter::keep(const QByteArray &bytes)
{
    // The list shares the array's heap buffer, so the pointer outlives the caller's temporary and
    // stays put while later calls make the list grow.
    m_strings.append(bytes);
    return m_strings.last().constData();
}

lxw_format *WorkbookWriter::formatFor(const Format &format)
{
    // A null format tells the library's write functions to use the default one.
    if (format.isDefault())
        return nullptr;
    const QString key = formatKey(format);
    // A missing key yields null, so one lookup answers both questions. The workbook owns the
    // formats; the hash only borrows them.
    if (lxw_format *known = m_formats.value(key))
        return known;
    lxw_format *f = workbook_add_format(m_book);
    if (!f)
        return nullptr;
    if (format.fontSize() > 0)
        format_set_font_size(f, format.fontSize());
    // rgb() carries alpha in its top byte; the mask leaves the 0xRRGGBB value the library takes.
    if (format.fontColor().isValid())
        format_set_font_color(f, format.fontColor().rgb() & 0xFFFFFF);
    if (format.horizontalAlignment() != Format::AlignHGeneral)
        format_set_align(f, horizontal(format.horizontalAlignment()));
    // This second call does not undo the horizontal one: the library tells the two kinds of
    // alignment apart by value and stores them separately.
    if (format.verticalAlignment() != Format::AlignBottom)
        format_set_align(f, vertical(format.verticalAlignment()));
    m_formats.insert(key, f);
    return f;
}

bool WorkbookWriter::writeCell(lxw_worksheet *target, int row, int column, const Cell &cell)
{
    // Rows and columns count from 1 in Worksheet and from 0 in the library: row 3, column 2
    // becomes (2, 1). Both must be at least 1, since the library's types are unsigned and 0 would
    // wrap round.
    const lxw_row_t r = lxw_row_t(row - 1);
    const lxw_col_t c = lxw_col_t(column - 1);
    lxw_format *format = formatFor(cell.format());
    const QVariant value = cell.value();
    switch (value.userType()) {
    case QMetaType::Double:
        return check(worksheet_write_number(target, r, c, writableNumber(value.toDouble()), format), "number");
    case QMetaType::Bool:
        return check(worksheet_write_boolean(target, r, c, value.toBool() ? 1 : 0, format),
                     "boolean");
    default:
        // Always a plain string: text that starts with "=" or looks like a link stays text.
        return check(worksheet_write_string(target, r, c,
                                            keep(Xml::protectEscapes(value.toString()).toUtf8()), format),
                     "text");
    }
}

bool WorkbookWriter::writeSheet(const Worksheet &sheet)
{
    lxw_worksheet *target = workbook_add_worksheet(m_book, keep(sheet.sheetName().toUtf8()));
    if (!target) {
        qCWarning(lcXlsx) << "sheet not accepted:" << sheet.sheetName();
        return false;
    }
    bool ok = true;
    // The callback has no way to stop the iteration, so after a failure the remaining cells are
    // passed over and the false result is kept.
    sheet.forEachCell([&](int row, int column, const Cell &cell) {
        if (ok)
            ok = writeCell(target, row, column, cell);
    });
    return ok;
}

bool WorkbookWriter::writeSheets(const Workbook &book)
{
    // A spreadsheet file needs at least one sheet, so an empty workbook gets a blank one.
    if (book.sheetCount() == 0)
        return workbook_add_worksheet(m_book, "Sheet1") != nullptr;
    for (int i = 0; i < book.sheetCount(); ++i) {
        const AbstractSheet *sheet = book.sheet(i);
        // This test is what makes the static_cast below valid.
        if (sheet->sheetType() != AbstractSheet::ST_WorkSheet) {
            qCWarning(lcXlsx) << "cannot write sheet" << sheet->sheetName() << "of type"
                              << sheet->sheetType();
            return false;
        }
        if (!writeSheet(*static_cast<const Worksheet *>(sheet)))
            return false;
    }
    return true;
}

bool WorkbookWriter::writeScratch(const Workbook &book, const QString &folder, const QString &file)
{
    // Declared first so that it is still in force during workbook_close(), when the library
    // formats the cells it has held in memory.
    const CNumericLocale numbers;
    if (!numbers.isActive()) {
        qCWarning(lcXlsx) << "cannot switch to the C numeric locale; nothing written";
        return false;
    }
    lxw_workbook_options options = {};
    // With the cells kept in memory they may arrive in any order; constant-memory mode would
    // demand them row by row.
    options.constant_memory = LXW_FALSE;
    options.tmpdir = const_cast<char *>(keep(QFile::encodeName(folder)));
    m_book = workbook_new_opt(keep(QFile::encodeName(file)), &options);
    if (!m_book) {
        qCWarning(lcXlsx) << "cannot start workbook";
        return false;
    }
    const bool filled = writeSheets(book);
    // Closing writes the scratch file and frees everything, also after a failed fill.
    const bool closed = check(workbook_close(m_book), "workbook");
    // Closing has freed the book and its formats, so the pointer and the cached values would
    // dangle.
    m_book = nullptr;
    m_formats.clear();
    return filled && closed;
}

bool WorkbookWriter::write(const Workbook &book, const QString &fileName)
{
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        qCWarning(lcXlsx) << "no scratch folder:" << scratch.errorString();
        return false;
    }
    const QString scratchFile = scratch.filePath(QStringLiteral("book.xlsx"));
    if (!writeScratch(book, scratch.path(), scratchFile))
        return false;

    // Declared after scratch and so destroyed before it: the file is closed by the time the folder
    // is removed.
    QFile built(scratchFile);
    if (!built.open(QIODevice::ReadOnly)) {
        qCWarning(lcXlsx) << "cannot read back" << scratchFile << built.errorString();
        return false;
    }
    const QByteArray bytes = built.readAll();
    // Until commit() the bytes go to a temporary file, so each early return leaves an existing
    // target as it was.
    QSaveFile out(fileName);
    // Qt 5 commits a file whose buffered bytes failed to reach the disk: flush first.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush()
        || !out.commit()) {
        qCWarning(lcXlsx).noquote() << "cannot write" << fileName << "-" << out.errorString();
        return false;
    }
    return true;
}

} // namespace QXlsx
