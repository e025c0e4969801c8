/*
 * Tests the spreadsheet layer from both ends, with openpyxl, run as a separate Python process, as
 * an independent peer. Workbooks the layer writes are dumped to JSON by the script and compared
 * cell by cell, and often read back by the layer too. For reading, small XML parts are put
 * together in a map and packed by a zip writer of the tests' own, so that a single field, part or
 * count can be wrong. A package that is refused must give a warning naming the reason and leave
 * the document without sheets. Files go to the current folder, and names such as bad.xlsx and
 * package.xlsx are reused from row to row.
 */
#include <QtTest>

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

#include <zlib.h>

#include "xlsxcell.h"
#include "xlsxcellrange.h"
#include "xlsxcellreference.h"
#include "xlsxdocument.h"
#include "xlsxformat.h"
#include "xlsxworkbook.h"
#include "xlsxworksheet.h"

using QXlsx::AbstractSheet;
using QXlsx::CellReference;
using QXlsx::Document;
using QXlsx::Format;
using QXlsx::Workbook;
using QXlsx::Worksheet;

namespace {

// The transitional namespaces, used by the fixtures below. One reading row builds a package on the
// strict pair instead, so the reader may not depend on these strings alone.
const QByteArray kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const QByteArray kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const QByteArray kPkgRelNs = "http://schemas.openxmlformats.org/package/2006/relationships";

// UPS_SOURCE_DIR is a string literal from the build, joined to the path by the compiler; the
// script is run from the source tree.
QString script()
{
    return QStringLiteral(UPS_SOURCE_DIR "/tests/xlsx/xlsx_openpyxl.py");
}

// Runs the script with the given arguments and waits up to 60 seconds. A timeout, a crash or an
// exit code other than 0 returns false, prints what Python wrote to stderr and leaves out
// untouched.
bool runPython(const QStringList &args, QByteArray *out)
{
    QProcess p;
    p.start(QStringLiteral(UPS_PYTHON), QStringList{script()} + args);
    // The exit code means something only after a normal exit, so the exit status is asked first.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning() << "python failed:" << p.readAllStandardError();
        return false;
    }
    *out = p.readAllStandardOutput();
    return true;
}

// openpyxl's reading of a file: sheet names in order, and per sheet the cells by reference.
bool openpyxlDump(const QString &file, QJsonArray *sheets)
{
    // Output that is not the expected JSON ends up as an empty array with the result still true;
    // the callers' checks of names and cells then fail.
    QByteArray json;
    if (!runPython({QStringLiteral("dump"), file}, &json))
        return false;
    *sheets = QJsonDocument::fromJson(json).object().value(QLatin1String("sheets")).toArray();
    return true;
}

// The two overloads give the names in the same form, so what openpyxl saw and what the layer holds
// are compared with the same kind of list.
QStringList sheetNames(const QJsonArray &sheets)
{
    QStringList names;
    for (const QJsonValue &s : sheets)
        names << s.toObject().value(QLatin1String("name")).toString();
    return names;
}

QStringList sheetNames(const Workbook *book)
{
    QStringList names;
    for (int i = 0; i < book->sheetCount(); ++i)
        names << book->sheet(i)->sheetName();
    return names;
}

// Rows come before columns, both counted from 1: the range A1:C1 becomes 1,1:1,3. A sheet with no
// cells gives the word empty, which the data tables use as well.
QString rangeText(const QXlsx::CellRange &r)
{
    if (!r.isValid())
        return QStringLiteral("empty");
    return QStringLiteral("%1,%2:%3,%4").arg(r.firstRow()).arg(r.firstColumn()).arg(r.lastRow()).arg(r.lastColumn());
}

// Without a colour the font colour is not set at all, and openpyxl then reports none. Size 12
// tells these cells from those in the default format, which have 11.
Format bodyFormat(const QColor &color = QColor())
{
    Format f;
    f.setHorizontalAlignment(Format::AlignLeft);
    f.setVerticalAlignment(Format::AlignVCenter);
    f.setFontSize(12);
    if (color.isValid())
        f.setFontColor(color);
    return f;
}

// Little-endian, as zip wants it. Higher bits are dropped without notice, so a value must fit 16
// bits.
void put16(QByteArray *b, quint32 v)
{
    b->append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
}

// Low half first: 0x04034b50 becomes the bytes 50 4b 03 04, which begin with the letters PK.
void put32(QByteArray *b, quint32 v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

QByteArray rawDeflate(const QByteArray &data)
{
    z_stream z = {};
    // The negative window size asks zlib for a bare deflate stream without its own header and
    // checksum, which is what zip method 8 holds.
    deflateInit2(&z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound() gives the largest size the result can have, so one deflate() call with
    // Z_FINISH is enough and no loop is needed. The array is cut to the real length afterwards.
    QByteArray out(int(deflateBound(&z, uLong(data.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(int(z.total_out));
    deflateEnd(&z);
    return out;
}

// A zip package built from part names and contents: a plain zip writer for fixtures, so that
// single fields can be broken on purpose.
struct ZipFixture {
    // With the data left unpacked, a test can find a word in the finished file and change it in
    // place.
    bool stored = false;
    // Added to the flag that marks names as UTF-8, in both headers of every entry.
    quint16 flags = 0;
    quint16 method = 0xFFFF;       // 0xFFFF: stored or deflate as chosen
    // Goes into the local header and the directory alike, so the two agree with each other and
    // disagree only with the data.
    qint64 sizeDelta = 0;          // added to the claimed unpacked size
    qint64 directoryDelta = 0;     // added to the claimed directory offset
    QString smallClaim;            // a part whose unpacked size is claimed as 1 byte
    QString extraName;             // an entry after the parts, whose name may repeat one
    QByteArray extraData;
};

// Writes a local header and the data for each entry, then the directory with one record per entry,
// then the end record. Entries follow the map's order by name, so the bytes are the same on every
// run. Only the claims in the headers change with the fixture; packing and checksum always follow
// the real data.
QByteArray zipBytes(const QMap<QString, QByteArray> &parts, const ZipFixture &how = ZipFixture())
{
    // A list and not a map, because the extra entry may repeat a name that is already there.
    QList<QPair<QString, QByteArray>> entries;
    for (auto it = parts.cbegin(); it != parts.cend(); ++it)
        entries.append({it.key(), it.value()});
    if (!how.extraName.isEmpty())
        entries.append({how.extraName, how.extraData});
    QByteArray file;
    QByteArray directory;
    for (const auto &entry : qAsConst(entries)) {
        const QByteArray name = entry.first.toUtf8();
        const QByteArray &data = entry.second;
        // The size to claim: 1 for the part named in smallClaim, otherwise the true length plus
        // the delta, so 0 keeps it honest.
        const qint64 size = entry.first == how.smallClaim ? 1 : data.size() + how.sizeDelta;
        const QByteArray packed = how.stored ? data : rawDeflate(data);
        // An override changes the number in the headers only; the data stays stored or deflated as
        // before.
        const quint16 method = how.method != 0xFFFF ? how.method : (how.stored ? 0 : 8);
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size())));
        // Has to be read before the header is appended, since the directory record points to the
        // start of the local header.
        const quint32 offset = quint32(file.size());
        // One writer for both kinds, as a directory record holds the same fields in the same order
        // with a few more around them: the version that made it in front, and comment length,
        // disk, attributes and offset after the lengths.
        auto header = [&](QByteArray *b, bool central) {
            put32(b, central ? 0x02014b50 : 0x04034b50);
            if (central)
                put16(b, 20);
            put16(b, 20);
            // Bit 11 says that the names are UTF-8.
            put16(b, how.flags | 0x0800);
            put16(b, method);
            put32(b, 0);   // time and date
            put32(b, crc);
            put32(b, quint32(packed.size()));
            put32(b, quint32(size));
            put16(b, quint32(name.size()));
            // No extra field.
            put16(b, 0);
            // Comment length, disk number, internal and external attributes, all zero, then the
            // place of the local header.
            if (central) {
                put16(b, 0);
                put16(b, 0);
                put16(b, 0);
                put32(b, 0);
                put32(b, offset);
            }
            b->append(name);
        };
        header(&file, false);
        file.append(packed);
        header(&directory, true);
    }
    // Taken before the directory is appended, so it is where the directory really starts; the
    // delta is added only to the claim further down.
    const quint32 directoryOffset = quint32(file.size());
    file.append(directory);
    put32(&file, 0x06054b50);
    // Two 16-bit disk numbers in one go, both zero.
    put32(&file, 0);
    // Entries on this disk and entries in all; they are equal as there is one disk.
    put16(&file, quint32(entries.size()));
    put16(&file, quint32(entries.size()));
    put32(&file, quint32(directory.size()));
    put32(&file, quint32(directoryOffset + how.directoryDelta));
    // Zip comment length. With this the end record is 22 bytes long, so cutting 10 bytes off the
    // file, as one row does, leaves it incomplete.
    put16(&file, 0);
    return file;
}

// The rows go in as they are, without escaping, so a caller can pass broken XML on purpose.
// utf16Sheet() replaces the encoding in this declaration, so the two have to be changed together.
QByteArray sheetXml(const QByteArray &sheetData)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet xmlns=\"" + kMainNs
        + "\"><sheetData>" + sheetData + "</sheetData></worksheet>";
}

QByteArray rels(const QByteArray &relationships)
{
    return "<Relationships xmlns=\"" + kPkgRelNs + "\">" + relationships + "</Relationships>";
}

// The type is only the last word, such as worksheet; the namespace is put in front here.
QByteArray rel(const QByteArray &id, const QByteArray &type, const QByteArray &target)
{
    return "<Relationship Id=\"" + id + "\" Type=\"" + kRelNs + "/" + type + "\" Target=\"" + target + "\"/>";
}

// The smallest package Excel accepts, with one worksheet "Data" holding sheetData.
QMap<QString, QByteArray> package(const QByteArray &sheetData)
{
    QMap<QString, QByteArray> parts;
    // Lists no part by type, so reading these packages works only if the parts are found through
    // their relationships.
    parts.insert(QStringLiteral("[Content_Types].xml"),
                 "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>");
    // The first link of the chain: this leads to the workbook, the workbook's sheet entry names an
    // id, and the workbook's own relationships turn that id into the sheet part. The rId1 here and
    // the one below stand in different files and have nothing to do with each other.
    parts.insert(QStringLiteral("_rels/.rels"), rels(rel("rId1", "officeDocument", "xl/workbook.xml")));
    parts.insert(QStringLiteral("xl/workbook.xml"),
                 "<workbook xmlns=\"" + kMainNs + "\" xmlns:r=\"" + kRelNs
                     + "\"><sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    parts.insert(QStringLiteral("xl/_rels/workbook.xml.rels"), rels(rel("rId1", "worksheet", "worksheets/sheet1.xml")));
    parts.insert(QStringLiteral("xl/worksheets/sheet1.xml"), sheetXml(sheetData));
    return parts;
}

// Takes its own copy of the parts. Inserting replaces the workbook's relationships as a whole, so
// the worksheet's entry has to be repeated beside the new one.
QMap<QString, QByteArray> withSharedStrings(QMap<QString, QByteArray> parts, const QByteArray &items)
{
    parts.insert(QStringLiteral("xl/_rels/workbook.xml.rels"),
                 rels(rel("rId1", "worksheet", "worksheets/sheet1.xml")
                      + rel("rId2", "sharedStrings", "sharedStrings.xml")));
    parts.insert(QStringLiteral("xl/sharedStrings.xml"), "<sst xmlns=\"" + kMainNs + "\">" + items + "</sst>");
    return parts;
}

// The package with one sheet per name, each on a part of its own holding sheetData; with
// onePart, all on the first sheet's part.
QMap<QString, QByteArray> withSheetNames(const QList<QByteArray> &names,
                                         const QByteArray &sheetData = "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>",
                                         bool onePart = false)
{
    // Supplies the package relationships; the workbook, its relationships and the sheet parts are
    // replaced below.
    auto parts = package("");
    // One copy of the part's bytes, however many sheets: packages of large parts stay small.
    const QByteArray part = sheetXml(sheetData);
    QByteArray sheets;
    QByteArray relationships;
    for (int i = 0; i < names.size(); ++i) {
        // With onePart every sheet has its own id but the same target, and the repeated insert
        // only overwrites the one part.
        const QByteArray number = QByteArray::number(onePart ? 1 : i + 1);
        const QByteArray id = "rId" + QByteArray::number(i + 1);
        sheets += "<sheet name=\"" + names.at(i) + "\" sheetId=\"" + QByteArray::number(i + 1) + "\" r:id=\"" + id + "\"/>";
        relationships += rel(id, "worksheet", "worksheets/sheet" + number + ".xml");
        parts.insert(QStringLiteral("xl/worksheets/sheet%1.xml").arg(QString::fromLatin1(number)), part);
    }
    parts.insert(QStringLiteral("xl/workbook.xml"),
                 "<workbook xmlns=\"" + kMainNs + "\" xmlns:r=\"" + kRelNs + "\"><sheets>" + sheets + "</sheets></workbook>");
    parts.insert(QStringLiteral("xl/_rels/workbook.xml.rels"), rels(relationships));
    return parts;
}

// nested(2) opens two x elements and closes both. The depth counts on top of the elements around
// it, which are three inside a row: worksheet, sheetData and row.
QByteArray nested(int depth)
{
    return QByteArray("<x>").repeated(depth) + QByteArray("</x>").repeated(depth);
}

// Starts with a blank, so it can follow an element's name directly. The names a0, a1 and so on
// differ because XML does not allow an attribute twice.
QByteArray attributes(int count)
{
    QByteArray a;
    for (int i = 0; i < count; ++i)
        a += " a" + QByteArray::number(i) + "=\"1\"";
    return a;
}

// The text is not escaped, so markup and _x escapes reach the reader exactly as given.
QByteArray inlineText(const QByteArray &ref, const QByteArray &text)
{
    return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

// A sheet part in UTF-16, little-endian with its byte order mark.
QByteArray utf16Sheet(const QByteArray &sheetData)
{
    QByteArray xml = sheetXml(sheetData);
    // The declaration has to agree with the real encoding, or the reader would be told the wrong
    // one.
    xml.replace("encoding=\"UTF-8\"", "encoding=\"UTF-16\"");
    const QString text = QChar(QChar::ByteOrderMark) + QString::fromUtf8(xml);
    QByteArray bytes;
    // Low byte first for each UTF-16 unit; the byte order mark U+FEFF becomes FF FE at the front.
    for (const QChar c : text)
        bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return bytes;
}

// A short write counts as failure. The file is closed as f goes out of scope, so the document can
// open it right after the call.
bool writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Null when there is no sheet or when it is of another kind, which also makes the cast below
// correct. The sheet comes from the document's workbook, so callers keep the document in scope
// while they use it.
Worksheet *worksheet(const Document &doc, int index)
{
    AbstractSheet *sheet = doc.workbook()->sheet(index);
    if (!sheet || sheet->sheetType() != AbstractSheet::ST_WorkSheet)
        return nullptr;
    return static_cast<Worksheet *>(sheet);
}

struct ExpectedCell {
    QByteArray ref;
    const char *type;     // openpyxl's data type
    QVariant value;
    // Font size; 11 is what a cell written without a format is expected to have.
    int size;
    const char *color;    // ARGB, or null for the default colour
    // Null for a cell whose alignment was not set; the same goes for vertical.
    const char *horizontal;
    const char *vertical;
};

// Equal counts together with a lookup of each expected cell leave no room for a missing or an
// extra one. A failed check returns from this function only, but Qt Test has marked the test as
// failed by then.
void compareCells(const QJsonObject &cells, const QList<ExpectedCell> &expected)
{
    QCOMPARE(cells.size(), expected.size());
    for (const ExpectedCell &e : expected) {
        const QJsonObject c = cells.value(QString::fromLatin1(e.ref)).toObject();
        // Put into each message, as the comparison alone would not say which cell went wrong.
        const QByteArray where = QByteArray("cell ") + e.ref;
        QVERIFY2(!c.isEmpty(), where);
        QVERIFY2(c.value(QLatin1String("type")).toString() == QLatin1String(e.type), where);
        // The values may differ in type, for example an int expected and a JSON number read;
        // QVariant compares numbers by value.
        QVERIFY2(c.value(QLatin1String("value")).toVariant() == e.value, where);
        QVERIFY2(c.value(QLatin1String("size")).toInt() == e.size, where);
        QVERIFY2(c.value(QLatin1String("color")).toVariant() == QVariant(e.color ? QString(e.color) : QString()), where);
        QVERIFY2(c.value(QLatin1String("h")).toVariant() == QVariant(e.horizontal ? QString(e.horizontal) : QString()), where);
        QVERIFY2(c.value(QLatin1String("v")).toVariant() == QVariant(e.vertical ? QString(e.vertical) : QString()), where);
        // Text that looks like a web address must stay text and not become a link.
        QVERIFY2(c.value(QLatin1String("link")).isNull(), where);
    }
}

// The workbooks the panel writes, in their shapes. The alarm list: the first sheet of a new
// document, a title row and rows in their colours.
QList<ExpectedCell> fillAlarmList(Document *doc)
{
    // Adds no sheet itself: the first write to an empty document creates Sheet1.
    QList<ExpectedCell> expected;
    const Format title = bodyFormat();
    const QStringList titles{"No.", "Time", "Event", "Alarm"};
    for (int i = 0; i < titles.size(); ++i)
        doc->write(CellReference(QString(QChar('A' + i)) + QLatin1Char('1')), titles.at(i), title);
    // Several of these look like something else: a formula, times, a web address, a command. All
    // of them are expected back as plain strings of type s.
    const QStringList red{"1", "2026/12/21 10:00:00", "12", "=SUM(A1:A9)"};
    const QStringList green{"2", "0:0:0", "http://example.com/x", "@cmd|' /C calc'!A0"};
    // Columns count from 1 in write(), hence c + 1, while the letter for the expected reference is
    // counted from A.
    for (int c = 0; c < 4; ++c) {
        doc->write(2, c + 1, red.at(c), bodyFormat(QColor("#FF0000")));
        doc->write(3, c + 1, green.at(c), bodyFormat(QColor("#009325")));
        const QByteArray col(1, char('A' + c));
        expected << ExpectedCell{col + "1", "s", titles.at(c), 12, nullptr, "left", "center"};
        // Opaque alpha FF in front of the red FF0000; the green below is built the same way.
        expected << ExpectedCell{col + "2", "s", red.at(c), 12, "FFFF0000", "left", "center"};
        expected << ExpectedCell{col + "3", "s", green.at(c), 12, "FF009325", "left", "center"};
    }
    return expected;
}

// The S-Code and configuration workbooks: one named sheet, headings in the default format, the
// variable id as a number.
QList<ExpectedCell> fillNamedSheet(Document *doc, const QString &name)
{
    doc->workbook()->addSheet(name, AbstractSheet::ST_WorkSheet);
    // Directs the writes that follow to this sheet.
    doc->selectSheet(name);
    doc->write(CellReference(QStringLiteral("A1")), QStringLiteral("Module_Id"), Format());
    // Written without any format here and with an empty one above; both have to come out in the
    // default look, size 11 and no alignment.
    doc->write("B1", "S_Code");
    doc->write(2, 1, QStringLiteral("module 3"), bodyFormat());
    doc->write(2, 2, 10211, bodyFormat());
    doc->write(3, 2, QStringLiteral("0001 - 0002 - 00ff - 1000   0000 - ffff - 000a - 0000"), bodyFormat());
    doc->write(3, 3, true, bodyFormat());
    // B2 must arrive as a number and C3 as a boolean, although they were written by the same call
    // as the strings. A3 is never written and must not show up in the count.
    return {
        {"A1", "s", "Module_Id", 11, nullptr, nullptr, nullptr},
        {"B1", "s", "S_Code", 11, nullptr, nullptr, nullptr},
        {"A2", "s", "module 3", 12, nullptr, "left", "center"},
        {"B2", "n", 10211, 12, nullptr, "left", "center"},
        {"B3", "s", "0001 - 0002 - 00ff - 1000   0000 - ffff - 000a - 0000", 12, nullptr, "left", "center"},
        {"C3", "b", true, 12, nullptr, "left", "center"},
    };
}

} // namespace

class TstXlsx : public QObject
{
    Q_OBJECT

private slots:
    void cellReference_data();
    void cellReference();
    void refusedWritesStoreNothing_data();
    void refusedWritesStoreNothing();
    void addSheetNames_data();
    void addSheetNames();

    void alarmListReadsInOpenpyxl();
    void namedSheetsReadInOpenpyxl();
    void writesUnderDecimalCommaLocale_data();
    void writesUnderDecimalCommaLocale();
    void exportReadsBack();
    void saveFailureLeavesNoFile();

    void readsOpenpyxlWorkbook();
    void readsPackages_data();
    void readsPackages();
    void refusesBadFiles_data();
    void refusesBadFiles();
    void refusesPastTheLimits_data();
    void refusesPastTheLimits();
    void readsTheLargestConfiguration();
    void numbersReadBack();

private:
    // Shared by both tests of refused files: writes the bytes, opens them, and expects the warning
    // and an empty document.
    void checkRefused(const QByteArray &file, const QString &reason);

    // Locales built for the test, reached through LOCPATH.
    QTemporaryDir m_locales;
};

// For a row marked invalid the numbers are not looked at, so they are simply 0.
void TstXlsx::cellReference_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("valid");
    QTest::newRow("A1") << "A1" << 1 << 1 << true;
    QTest::newRow("D1") << "D1" << 1 << 4 << true;
    // Letters count in base 26 from A = 1: 1 * 26 + 1 = 27.
    QTest::newRow("AA10") << "AA10" << 10 << 27 << true;
    QTest::newRow("absolute") << "$B$3" << 3 << 2 << true;
    QTest::newRow("lower case") << "c7" << 7 << 3 << true;
    // X, F, D are 24, 6, 4: 24 * 676 + 6 * 26 + 4 = 16384, the last column. The row is 2 to the
    // power of 20. The next two rows go one past each limit.
    QTest::newRow("last cell") << "XFD1048576" << 1048576 << 16384 << true;
    QTest::newRow("column past XFD") << "XFE1" << 0 << 0 << false;
    QTest::newRow("row past limit") << "A1048577" << 0 << 0 << false;
    QTest::newRow("row 0") << "A0" << 0 << 0 << false;
    QTest::newRow("empty") << "" << 0 << 0 << false;
    QTest::newRow("digits first") << "1A" << 0 << 0 << false;
    QTest::newRow("letters only") << "A" << 0 << 0 << false;
    QTest::newRow("trailing text") << "A1:B2" << 0 << 0 << false;
    QTest::newRow("blank inside") << "A 1" << 0 << 0 << false;
}

void TstXlsx::cellReference()
{
    QFETCH(QString, text);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, valid);
    const CellReference ref(text);
    QCOMPARE(ref.isValid(), valid);
    if (valid) {
        QCOMPARE(ref.row(), row);
        QCOMPARE(ref.column(), column);
    }
}

void TstXlsx::refusedWritesStoreNothing_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("row 0") << 0 << 1 << QVariant("x");
    QTest::newRow("row past limit") << 1048577 << 1 << QVariant("x");
    QTest::newRow("column past XFD") << 1 << 16385 << QVariant("x");
    // An invalid QVariant, unlike the empty texts below, which are valid strings.
    QTest::newRow("no value") << 1 << 1 << QVariant();
    QTest::newRow("NaN") << 1 << 1 << QVariant(std::nan(""));
    QTest::newRow("infinity") << 1 << 1 << QVariant(std::numeric_limits<double>::infinity());
    QTest::newRow("text too long") << 1 << 1 << QVariant(QString(32768, QLatin1Char('x')));
    // The length is given because the text would otherwise end at its NUL.
    QTest::newRow("text with NUL") << 1 << 1 << QVariant(QString::fromLatin1("a\0b", 3));
    QTest::newRow("empty text") << 1 << 1 << QVariant(QStringLiteral(""));
    QTest::newRow("null text") << 1 << 1 << QVariant(QString());
    // Half of a surrogate pair is no character and cannot be written as UTF-8.
    QTest::newRow("lone high surrogate") << 1 << 1 << QVariant(QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b"));
    QTest::newRow("lone low surrogate") << 1 << 1 << QVariant(QString(QChar(0xDC00)));
    // Both halves are there, but the low one comes first, so they do not form a character.
    QTest::newRow("surrogates reversed") << 1 << 1 << QVariant(QString(QChar(0xDE00)) + QChar(0xD83D));
    // 32767 characters, but each escape-like run gains an escape of its own when written.
    QTest::newRow("escapes past the limit") << 1 << 1 << QVariant(QStringLiteral("_x0041_").repeated(4681));
}

void TstXlsx::refusedWritesStoreNothing()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QVariant, value);
    Document doc;
    // A refused write must not create the sheet either, which the count of 0 below shows.
    QVERIFY(!doc.write(row, column, value));
    QCOMPARE(doc.workbook()->sheetCount(), 0);
    // The longest text Excel holds is still taken.
    QVERIFY(doc.write(CellReference(QStringLiteral("A1")), QString(32767, QLatin1Char('y'))));
    // The refused write did not use up the name Sheet1.
    QCOMPARE(sheetNames(doc.workbook()), QStringList{"Sheet1"});
}

void TstXlsx::addSheetNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("stored");   // empty: refused
    QTest::newRow("S-Code") << "S-Code" << int(AbstractSheet::ST_WorkSheet) << "S-Code";
    // A name is made up. The sheet "set" is there already, yet the result is Sheet1 and not
    // Sheet2.
    QTest::newRow("no name") << "" << int(AbstractSheet::ST_WorkSheet) << "Sheet1";
    QTest::newRow("31 characters") << QString(31, QLatin1Char('n')) << int(AbstractSheet::ST_WorkSheet) << QString(31, QLatin1Char('n'));
    // One character more than the 31 allowed.
    QTest::newRow("32 characters") << QString(32, QLatin1Char('n')) << int(AbstractSheet::ST_WorkSheet) << "";
    QTest::newRow("apostrophe inside") << "it's" << int(AbstractSheet::ST_WorkSheet) << "it's";
    QTest::newRow("leading apostrophe") << "'quoted" << int(AbstractSheet::ST_WorkSheet) << "";
    QTest::newRow("trailing apostrophe") << "quoted'" << int(AbstractSheet::ST_WorkSheet) << "";
    // One row for each character that a sheet name may not contain.
    for (const char *c : {"[", "]", ":", "*", "?", "/", "\\"})
        QTest::newRow(qPrintable(QStringLiteral("with %1").arg(c))) << QStringLiteral("a%1b").arg(c) << int(AbstractSheet::ST_WorkSheet) << "";
    // Clashes with the sheet "set" that the test adds first; names are compared without regard to
    // case.
    QTest::newRow("name in use, other case") << "SET" << int(AbstractSheet::ST_WorkSheet) << "";
    QTest::newRow("chart sheet") << "Chart" << int(AbstractSheet::ST_ChartSheet) << "";
}

void TstXlsx::addSheetNames()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(QString, stored);
    Document doc;
    QVERIFY(doc.workbook()->addSheet(QStringLiteral("set")));
    // Has to be announced before the call that warns. If the warning does not come, Qt Test fails
    // the row, so this also proves that one is given.
    if (stored.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused|only worksheets")));
    AbstractSheet *sheet = doc.workbook()->addSheet(name, AbstractSheet::SheetType(type));
    if (stored.isEmpty()) {
        QVERIFY(!sheet);
        // The refusal must leave the sheets that were there alone.
        QCOMPARE(sheetNames(doc.workbook()), QStringList{"set"});
        return;
    }
    QVERIFY(sheet);
    QCOMPARE(sheet->sheetName(), stored);
    QCOMPARE(sheet->sheetType(), AbstractSheet::ST_WorkSheet);
    // A new sheet becomes the active one, so writes go to it without a selectSheet().
    QCOMPARE(doc.workbook()->activeSheet(), sheet);
}

void TstXlsx::alarmListReadsInOpenpyxl()
{
    Document doc;
    const QList<ExpectedCell> expected = fillAlarmList(&doc);
    const QString file = QDir::current().filePath(QStringLiteral("alarms.xlsx"));
    // Removed first, so the check cannot read the file of an earlier run.
    QFile::remove(file);
    QVERIFY(doc.saveAs(file));

    QJsonArray sheets;
    QVERIFY(openpyxlDump(file, &sheets));
    QCOMPARE(sheetNames(sheets), QStringList{"Sheet1"});
    compareCells(sheets.at(0).toObject().value(QLatin1String("cells")).toObject(), expected);
}

void TstXlsx::namedSheetsReadInOpenpyxl()
{
    // The two sheet names the named workbooks use; each gets a document and a file of its own.
    for (const QString &name : {QStringLiteral("S-Code"), QStringLiteral("set")}) {
        Document doc;
        const QList<ExpectedCell> expected = fillNamedSheet(&doc, name);
        const QString file = QDir::current().filePath(name + QStringLiteral(".xlsx"));
        QVERIFY(doc.saveAs(file));

        QJsonArray sheets;
        QVERIFY(openpyxlDump(file, &sheets));
        QCOMPARE(sheetNames(sheets), QStringList{name});
        compareCells(sheets.at(0).toObject().value(QLatin1String("cells")).toObject(), expected);
    }
}

void TstXlsx::writesUnderDecimalCommaLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("workbook");
    // Two locales by three workbooks give six rows. The names S-Code and set also serve as the
    // sheet names.
    for (const char *locale : {"de_DE", "ru_RU"}) {
        for (const char *workbook : {"alarm list", "S-Code", "set"})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(locale, workbook))) << locale << workbook;
    }
}

// Under a decimal comma in the C library, every number, page margins included, is written as
// openpyxl and our reader take it. The alarm list is saved in a thread of its own, as the
// panel saves it.
void TstXlsx::writesUnderDecimalCommaLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, workbook);
    QVERIFY(m_locales.isValid());
    const QString name = locale + QStringLiteral(".UTF-8");
    // Each locale is built once; the temporary folder lives as long as the test object, so later
    // rows find it there.
    if (!QFileInfo::exists(m_locales.filePath(name))) {
        QProcess localedef;
        localedef.start(QStringLiteral("localedef"),
                        {QStringLiteral("-i"), locale, QStringLiteral("-f"), QStringLiteral("UTF-8"),
                         QStringLiteral("-c"), m_locales.filePath(name)});
        QVERIFY2(localedef.waitForFinished(60000), "localedef did not finish");
        // Judged by the folder it made and not by the exit code, as localedef may complain and
        // still, with -c, produce the locale.
        QVERIFY2(QFileInfo::exists(m_locales.filePath(name)), localedef.readAllStandardError().constData());
    }
    // Copied at once, because the next setlocale() may overwrite the string it points to.
    const QByteArray before = std::setlocale(LC_ALL, nullptr);
    // Has to be set before setlocale(), which looks here for the locale just built.
    qputenv("LOCPATH", QFile::encodeName(m_locales.path()));
    const bool set = std::setlocale(LC_ALL, name.toLatin1().constData()) != nullptr;
    // Set up before the first check that can return, so the locale and the variable are put back
    // on every way out and later tests do not run with a decimal comma.
    const auto restore = qScopeGuard([&] {
        std::setlocale(LC_ALL, before.constData());
        qunsetenv("LOCPATH");
    });
    QVERIFY2(set, qPrintable(name));
    char half[8];
    // Proves that the comma is really in force; without it the test would pass and show nothing.
    std::snprintf(half, sizeof half, "%.1f", 0.5);
    QCOMPARE(QByteArray(half), QByteArray("0,5"));

    Document doc;
    const bool alarmList = workbook == QLatin1String("alarm list");
    QList<ExpectedCell> expected = alarmList ? fillAlarmList(&doc) : fillNamedSheet(&doc, workbook);
    // The sixth value is 2^53 + 1, which no double can hold: the literal is already
    // 9007199254740992, so the written and the expected number are the same.
    const QList<double> numbers{0.1, 2.5, -1234.5, 1e-7, 123456789012.25, -9007199254740993.0, 1.5e300};
    for (int i = 0; i < numbers.size(); ++i) {
        // Column 6 is F, to the right of all cells the two fill functions write, which end at D.
        QVERIFY(doc.write(i + 1, 6, numbers.at(i)));
        expected << ExpectedCell{"F" + QByteArray::number(i + 1), "n", numbers.at(i), 11, nullptr, nullptr, nullptr};
    }
    const QString file = QDir::current().filePath(QStringLiteral("comma.xlsx"));
    QFile::remove(file);
    bool saved = false;
    if (alarmList) {
        // wait() returns after the thread has finished, so saved can be read without a lock.
        std::unique_ptr<QThread> saver(QThread::create([&] { saved = doc.saveAs(file); }));
        saver->start();
        QVERIFY(saver->wait(60000));
    } else {
        saved = doc.saveAs(file);
    }
    QVERIFY(saved);
    // The caller's locale is back.
    std::snprintf(half, sizeof half, "%.1f", 0.5);
    QCOMPARE(QByteArray(half), QByteArray("0,5"));

    QJsonArray sheets;
    QVERIFY(openpyxlDump(file, &sheets));
    const QJsonObject sheet = sheets.at(0).toObject();
    // Nothing here sets margins. They come from the writer's defaults, and being fractions they
    // would show a decimal comma.
    QCOMPARE(sheet.value(QLatin1String("margins")).toVariant().toList(), (QVariantList{0.7, 0.7, 0.75, 0.75, 0.3, 0.3}));
    compareCells(sheet.value(QLatin1String("cells")).toObject(), expected);

    // The same file once more through the layer's own reader, with the same expectations.
    const Document in(file);
    const Worksheet *read = worksheet(in, 0);
    QVERIFY(read);
    QCOMPARE(read->cellCount(), expected.size());
    for (const ExpectedCell &e : qAsConst(expected)) {
        const QXlsx::Cell *cell = read->cellAt(CellReference(QString::fromLatin1(e.ref)));
        QVERIFY2(cell && cell->value() == e.value, e.ref.constData());
    }
}

// A configuration export read back through the layer, as the import reads it.
void TstXlsx::exportReadsBack()
{
    Document out;
    QVERIFY(out.workbook()->addSheet(QStringLiteral("set"), AbstractSheet::ST_WorkSheet));
    QVERIFY(out.selectSheet(QStringLiteral("set")));
    // Selecting goes by the exact case, although adding a sheet treats set and Set as one name.
    QVERIFY(!out.selectSheet(QStringLiteral("Set")));
    // Each text is hard to carry through XML in its own way: a formula's look, line breaks, a
    // carriage return that an XML parser would turn into a line feed, blanks at the ends,
    // something that looks like an escape, a control character and a character outside the 16-bit
    // range.
    const QStringList texts{"230.5", "=1+1", "line\nbreak\ttab", "cr\r\nlf  ", " lead", "_x0041_ stays", QString::fromUtf8("Ünïcödé ✓ 日本"),
                            QString(QChar(0x01)) + "ctl", QString::fromUtf8("pair \xF0\x9F\x98\x80")};
    QVERIFY(out.write(CellReference(QStringLiteral("A1")), QStringLiteral("Name")));
    for (int i = 0; i < texts.size(); ++i) {
        // The ids are written as int; the texts start in row 4, leaving rows 2 and 3 empty.
        QVERIFY(out.write(4 + i, 2, 10211 + i, bodyFormat()));
        QVERIFY(out.write(4 + i, 3, texts.at(i), bodyFormat()));
    }
    const QString file = QDir::current().filePath(QStringLiteral("config.xlsx"));
    QVERIFY(out.saveAs(file));

    const Document in(file);
    QCOMPARE(sheetNames(in.workbook()), QStringList{"set"});
    Worksheet *sheet = worksheet(in, 0);
    QVERIFY(sheet);
    // Nine texts in rows 4 to 12 and Name in A1 give 1,1:12,3.
    QCOMPARE(rangeText(sheet->dimension()), QStringLiteral("1,1:%1,3").arg(3 + texts.size()));
    // The gap between heading and rows must give no cell at all, not one without a value.
    QVERIFY(!sheet->cellAt(2, 2));
    QVERIFY(!sheet->cellAt(CellReference(QStringLiteral("C2"))));
    QCOMPARE(sheet->cellAt(1, 1)->value(), QVariant(QStringLiteral("Name")));
    for (int i = 0; i < texts.size(); ++i) {
        const QVariant id = sheet->cellAt(4 + i, 2)->value();
        // The file knows only numbers, so an int comes back as a double; its text must still be
        // 10211 without a decimal point.
        QCOMPARE(id.userType(), int(QMetaType::Double));
        QCOMPARE(id.toString(), QString::number(10211 + i));
        const QXlsx::Cell *text = sheet->cellAt(4 + i, 3);
        QVERIFY2(text, qPrintable(texts.at(i)));
        QCOMPARE(text->value(), QVariant(texts.at(i)));
    }
}

void TstXlsx::saveFailureLeavesNoFile()
{
    Document doc;
    QVERIFY(doc.write(1, 1, QStringLiteral("x")));
    // Each failing save needs its own announcement, as one covers a single message.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot write")));
    QVERIFY(!doc.saveAs(QDir::current().filePath(QStringLiteral("no/such/folder/a.xlsx"))));
    // A save must not create the missing folders on its way.
    QVERIFY(!QFileInfo::exists(QStringLiteral("no/such/folder")));
    // A folder that bears the target's name cannot be replaced by a file.
    QVERIFY(QDir::current().mkpath(QStringLiteral("a-folder.xlsx")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot write")));
    QVERIFY(!doc.saveAs(QDir::current().filePath(QStringLiteral("a-folder.xlsx"))));

    // A sheet kind the writer cannot make fails the save and leaves the old file as it was.
    const QString chartBook = QDir::current().filePath(QStringLiteral("with-chart.xlsx"));
    QByteArray ignored;
    // The workbook made by the script includes a chart sheet, which the layer can read past but
    // not write.
    QVERIFY(runPython({QStringLiteral("make"), chartBook}, &ignored));
    const QString target = QDir::current().filePath(QStringLiteral("kept.xlsx"));
    QVERIFY(writeFile(target, "old contents"));
    Document withChart(chartBook);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot write sheet")));
    QVERIFY(!withChart.saveAs(target));
    QCOMPARE(readFile(target), QByteArray("old contents"));
    // The same target then takes a workbook that can be written, so the failed save left nothing
    // behind that blocks it.
    QVERIFY(doc.saveAs(target));
    QCOMPARE(Document(target).workbook()->sheetCount(), 1);

    // A document never written to still saves a workbook Excel opens: one empty sheet.
    const QString empty = QDir::current().filePath(QStringLiteral("empty.xlsx"));
    // Saving is expected to add the empty Sheet1 by itself, as no write has done so.
    QVERIFY(Document().saveAs(empty));
    QJsonArray sheets;
    QVERIFY(openpyxlDump(empty, &sheets));
    QCOMPARE(sheetNames(sheets), QStringList{"Sheet1"});
}

// openpyxl writes inline strings and absolute part paths.
void TstXlsx::readsOpenpyxlWorkbook()
{
    const QString file = QDir::current().filePath(QStringLiteral("openpyxl.xlsx"));
    QByteArray ignored;
    QVERIFY(runPython({QStringLiteral("make"), file}, &ignored));
    const Document doc(file);
    const Workbook *book = doc.workbook();
    // The chart sheet keeps its place in the list, so the sheet Last stays at index 3.
    QCOMPARE(sheetNames(book), (QStringList{"set", "Other", "Chart", "Last"}));
    QCOMPARE(book->sheet(2)->sheetType(), AbstractSheet::ST_ChartSheet);
    QVERIFY(!worksheet(doc, 2));

    Worksheet *set = worksheet(doc, 0);
    QVERIFY(set);
    // Covers cells with a value only: the formula in row 7, column 5 has none and does not widen
    // the range to column 5.
    QCOMPARE(rangeText(set->dimension()), QStringLiteral("1,1:9,4"));
    QCOMPARE(set->cellCount(), 10);
    QCOMPARE(set->cellAt(1, 2)->value(), QVariant(QStringLiteral("vId")));
    QCOMPARE(set->cellAt(2, 1)->value(), QVariant(QStringLiteral("Output voltage")));
    // Numbers are read as double, whole ones too.
    QCOMPARE(set->cellAt(2, 2)->value(), QVariant(10211.0));
    QCOMPARE(set->cellAt(2, 3)->value(), QVariant(QStringLiteral("230.5")));
    QCOMPARE(set->cellAt(2, 4)->value(), QVariant(true));
    QCOMPARE(set->cellAt(5, 2)->value(), QVariant(2.5));
    QCOMPARE(set->cellAt(5, 3)->value(), QVariant(QStringLiteral("after a gap")));
    QVERIFY(!set->cellAt(3, 2));
    QVERIFY(!set->cellAt(7, 5));   // a formula without a calculated value
    QCOMPARE(set->cellAt(9, 1)->value(), QVariant(QString::fromUtf8("Ünïcödé ✓ 日本")));
    QCOMPARE(worksheet(doc, 1)->cellAt(1, 1)->value(), QVariant(QStringLiteral("second sheet")));
    QCOMPARE(worksheet(doc, 3)->cellAt(3, 3)->value(), QVariant(-1.25e-7));
}

// Column cells lists every cell the sheet may hold, since the test also compares the count;
// anything in the XML but not in the map has to be read as blank.
void TstXlsx::readsPackages_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QVariantMap>("cells");
    QTest::addColumn<QString>("dimension");

    // Runs are joined (ri and ch make rich), while the phonetic text in rPh is left out. _x0009_
    // and _x000D_ become a tab and a carriage return; _x00zz_ is not hexadecimal and stays as it
    // is.
    QTest::newRow("inline and rich strings")
        << zipBytes(package("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>plain</t></is></c>"
                            "<c r=\"B1\" t=\"inlineStr\"><is><r><t>ri</t></r><r><rPr><b/></rPr><t>ch</t></r>"
                            "<rPh sb=\"0\" eb=\"1\"><t>skip</t></rPh></is></c>"
                            "<c r=\"C1\" t=\"inlineStr\"><is><t>_x0009_tab_x000D_ a_x00zz_b</t></is></c></row>"))
        << QVariantMap{{"A1", "plain"}, {"B1", "rich"}, {"C1", "\ttab\r a_x00zz_b"}} << "1,1:1,3";
    // The cells give indexes into the table, and one entry may serve several: A1 and D1 both point
    // to 0.
    QTest::newRow("shared strings")
        << zipBytes(withSharedStrings(package("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
                                              "<c r=\"C1\" t=\"s\"><v>2</v></c><c r=\"D1\" t=\"s\"><v>0</v></c></row>"),
                                      "<si><t>zero</t></si><si><r><t>o</t></r><r><t>ne</t></r></si>"
                                      "<si><t xml:space=\"preserve\"> two </t></si>"))
        << QVariantMap{{"A1", "zero"}, {"B1", "one"}, {"C1", " two "}, {"D1", "zero"}} << "1,1:1,4";
    // G1 has only a style, H1 a formula without a result and I1 an empty result, so none of them
    // is a cell. Where a formula has a result, as in F1 and J1, that is the value. J is column 10.
    QTest::newRow("numbers booleans errors formulas")
        << zipBytes(package("<row r=\"1\"><c r=\"A1\"><v>1.5</v></c><c r=\"B1\" t=\"n\"><v>-2E3</v></c>"
                            "<c r=\"C1\" t=\"b\"><v>1</v></c><c r=\"D1\" t=\"b\"><v>0</v></c>"
                            "<c r=\"E1\" t=\"e\"><v>#DIV/0!</v></c><c r=\"F1\" t=\"str\"><f>A1</f><v>calc</v></c>"
                            "<c r=\"G1\" s=\"3\"/><c r=\"H1\"><f>A1*2</f></c><c r=\"I1\"><f>A1</f><v></v></c>"
                            "<c r=\"J1\"><f>A1*3</f><v>4.5</v></c></row>"))
        << QVariantMap{{"A1", 1.5}, {"B1", -2000.0}, {"C1", true}, {"D1", false}, {"E1", "#DIV/0!"},
                       {"F1", "calc"}, {"J1", 4.5}}
        << "1,1:1,10";
    // The last row has no number and follows row 5, so it is 6. Cells without a reference take the
    // next column: A and B at the start, and G after the explicit F6.
    QTest::newRow("gaps and positions without references")
        << zipBytes(package("<row r=\"2\"><c r=\"B2\"><v>1</v></c></row><row r=\"5\"><c r=\"D5\"><v>2</v></c></row>"
                            "<row><c><v>3</v></c><c><v>4</v></c><c r=\"F6\"><v>5</v></c><c><v>6</v></c></row>"))
        << QVariantMap{{"B2", 1.0}, {"D5", 2.0}, {"A6", 3.0}, {"B6", 4.0}, {"F6", 5.0}, {"G6", 6.0}} << "2,1:6,7";
    {
        // A target that begins with a slash counts from the package's root and not from the folder
        // of the part that names it.
        auto parts = package("<row r=\"3\"><c r=\"C3\"><v>7</v></c></row>");
        parts.insert(QStringLiteral("_rels/.rels"), rels(rel("rId1", "officeDocument", "/xl/workbook.xml")));
        parts.insert(QStringLiteral("xl/_rels/workbook.xml.rels"), rels(rel("rId1", "worksheet", "/xl/worksheets/sheet1.xml")));
        QTest::newRow("absolute part paths") << zipBytes(parts) << QVariantMap{{"C3", 7.0}} << "3,3:3,3";
    }
    {
        auto parts = package(QByteArray());
        const QByteArray sheet = parts.take(QStringLiteral("xl/worksheets/sheet1.xml"));
        parts.insert(QStringLiteral("xl/worksheets/my sheet.xml"), sheetXml("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"));
        // Resolves to xl/worksheets/my sheet.xml: the dots are worked out and %20 is decoded to a
        // blank.
        parts.insert(QStringLiteral("xl/_rels/workbook.xml.rels"),
                     rels(rel("rId1", "worksheet", "./worksheets/../worksheets/my%20sheet.xml")));
        QTest::newRow("dotted and encoded target") << zipBytes(parts) << QVariantMap{{"A1", 1.0}} << "1,1:1,1";
    }
    {
        auto parts = package("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
        // With no link from the package to its workbook, the reader has to look in the usual
        // place, xl/workbook.xml.
        parts.remove(QStringLiteral("_rels/.rels"));
        QTest::newRow("no package relationships") << zipBytes(parts) << QVariantMap{{"A1", 1.0}} << "1,1:1,1";
    }
    {
        // Nothing stands in its usual place here. The relationships of book/main.xml lie in
        // book/_rels, and their targets count from book. The id attribute uses the prefix q, so it
        // must be found by namespace and not by the letter r.
        QMap<QString, QByteArray> parts;
        parts.insert(QStringLiteral("_rels/.rels"), rels(rel("rId7", "officeDocument", "book/main.xml")));
        parts.insert(QStringLiteral("book/main.xml"),
                     "<workbook xmlns=\"" + kMainNs + "\" xmlns:q=\"" + kRelNs
                         + "\"><sheets><sheet name=\"Data\" sheetId=\"1\" q:id=\"s1\"/></sheets></workbook>");
        parts.insert(QStringLiteral("book/_rels/main.xml.rels"), rels(rel("s1", "worksheet", "sheets/one.xml")));
        parts.insert(QStringLiteral("book/sheets/one.xml"), sheetXml("<row r=\"1\"><c r=\"B1\"><v>2</v></c></row>"));
        QTest::newRow("workbook in another folder") << zipBytes(parts) << QVariantMap{{"B1", 2.0}} << "1,2:1,2";
    }
    {
        // Other namespaces and a prefix on every element: names have to be compared without the
        // prefix, and both families of namespaces accepted.
        const QByteArray strictMain = "http://purl.oclc.org/ooxml/spreadsheetml/main";
        const QByteArray strictRel = "http://purl.oclc.org/ooxml/officeDocument/relationships";
        QMap<QString, QByteArray> parts;
        parts.insert(QStringLiteral("_rels/.rels"),
                     rels("<Relationship Id=\"rId1\" Type=\"" + strictRel + "/officeDocument\" Target=\"xl/workbook.xml\"/>"));
        parts.insert(QStringLiteral("xl/workbook.xml"),
                     "<x:workbook xmlns:x=\"" + strictMain + "\" xmlns:r=\"" + strictRel
                         + "\"><x:sheets><x:sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></x:sheets></x:workbook>");
        parts.insert(QStringLiteral("xl/_rels/workbook.xml.rels"),
                     rels("<Relationship Id=\"rId1\" Type=\"" + strictRel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"));
        parts.insert(QStringLiteral("xl/worksheets/sheet1.xml"),
                     "<x:worksheet xmlns:x=\"" + strictMain + "\"><x:sheetData><x:row r=\"1\"><x:c r=\"A1\" t=\"inlineStr\">"
                     "<x:is><x:t>strict</x:t></x:is></x:c></x:row></x:sheetData></x:worksheet>");
        QTest::newRow("prefixed strict namespaces") << zipBytes(parts) << QVariantMap{{"A1", "strict"}} << "1,1:1,1";
    }
    {
        auto parts = package(QByteArray());
        // The sheet claims all 1048576 * 16384 cells, about 17 billion. The range must come from
        // the cells found and not from this claim.
        parts.insert(QStringLiteral("xl/worksheets/sheet1.xml"),
                     "<worksheet xmlns=\"" + kMainNs + "\"><dimension ref=\"A1:XFD1048576\"/><sheetData>"
                     "<row r=\"1\" spans=\"1:16384\"><c r=\"A1\"><v>1</v></c></row></sheetData></worksheet>");
        QTest::newRow("huge dimension claim") << zipBytes(parts) << QVariantMap{{"A1", 1.0}} << "1,1:1,1";
    }
    // One cell in the last corner, so a store sized by position would need the whole sheet.
    QTest::newRow("far corner cell")
        << zipBytes(package("<row r=\"1048576\"><c r=\"XFD1048576\" t=\"inlineStr\"><is><t>corner</t></is></c></row>"))
        << QVariantMap{{"XFD1048576", "corner"}} << "1048576,16384:1048576,16384";
    {
        auto parts = package(QByteArray());
        const QByteArray sheet = parts.take(QStringLiteral("xl/worksheets/sheet1.xml"));
        // The relationship still says worksheets/sheet1.xml; part names match without regard to
        // case.
        parts.insert(QStringLiteral("xl/Worksheets/Sheet1.XML"), sheetXml("<row r=\"1\"><c r=\"A1\"><v>8</v></c></row>"));
        QTest::newRow("part name in other case") << zipBytes(parts) << QVariantMap{{"A1", 8.0}} << "1,1:1,1";
    }
    QTest::newRow("empty sheet") << zipBytes(package("")) << QVariantMap{} << "empty";
    // Values too large are held at the largest double and those too small become 0. A1 is the
    // largest double rounded to 16 digits, which is already past the range.
    QTest::newRow("numbers past the range of doubles")
        << zipBytes(package("<row r=\"1\"><c r=\"A1\"><v>1.797693134862316E+308</v></c><c r=\"B1\"><v>-1e999</v></c>"
                            "<c r=\"C1\"><v>1e-400</v></c><c r=\"D1\"><v>4.9E-324</v></c>"
                            "<c r=\"E1\"><v>1.7976931348623157e308</v></c></row>"))
        << QVariantMap{{"A1", std::numeric_limits<double>::max()}, {"B1", -std::numeric_limits<double>::max()},
                       {"C1", 0.0}, {"D1", std::numeric_limits<double>::denorm_min()},
                       {"E1", std::numeric_limits<double>::max()}}
        << "1,1:1,5";
    // A1, B1 and A2 hold empty text and are no cells, so the range is C1 alone and does not reach
    // row 2.
    QTest::newRow("empty texts are blank cells")
        << zipBytes(withSharedStrings(package("<row r=\"1\">" + inlineText("A1", "") + "<c r=\"B1\" t=\"s\"><v>0</v></c>"
                                              + inlineText("C1", "x") + "</row><row r=\"2\">" + inlineText("A2", "")
                                              + "</row>"),
                                      "<si><t></t></si>"))
        << QVariantMap{{"C1", "x"}} << "1,3:1,3";
    // Two escapes in a row make one character outside the 16-bit range. _x005F_ is an escaped
    // underscore, and what comes out is not decoded a second time: the result is the text _x0041_
    // and not A.
    QTest::newRow("escaped surrogate pair and escaped escape")
        << zipBytes(package("<row r=\"1\">" + inlineText("A1", "_xD83D__xDE00_") + inlineText("B1", "_x005F_x0041_")
                            + "</row>"))
        << QVariantMap{{"A1", QString::fromUtf8("\xF0\x9F\x98\x80")}, {"B1", "_x0041_"}} << "1,1:1,2";
    // Exactly at both limits: 63 attributes and r make 64, and worksheet, sheetData and row with
    // 29 nested elements make 32. What looks like elements inside the comment and the CDATA
    // section must not be counted.
    QTest::newRow("nesting and attributes at the limits")
        << zipBytes(package("<row r=\"1\"" + attributes(63) + "><c r=\"A1\"><v>1</v></c>" + nested(29) + "</row>"
                            "<!-- <a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a> -->"
                            "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t><![CDATA[<a><a><a>" + QByteArray("<b>").repeated(40)
                            + "]]></t></is></c></row>"))
        << QVariantMap{{"A1", 1.0}, {"A2", "<a><a><a>" + QString("<b>").repeated(40)}} << "1,1:2,1";
    {
        // The check mark is outside Latin-1, so the text survives only if the bytes are really
        // decoded as UTF-16.
        auto parts = package(QByteArray());
        parts.insert(QStringLiteral("xl/worksheets/sheet1.xml"), utf16Sheet("<row r=\"1\">" + inlineText("A1", "utf-16 ✓") + "</row>"));
        QTest::newRow("sheet in UTF-16") << zipBytes(parts) << QVariantMap{{"A1", QString::fromUtf8("utf-16 ✓")}} << "1,1:1,1";
    }
}

void TstXlsx::readsPackages()
{
    QFETCH(QByteArray, file);
    QFETCH(QVariantMap, cells);
    QFETCH(QString, dimension);
    QVERIFY(!file.isEmpty());
    const QString name = QDir::current().filePath(QStringLiteral("package.xlsx"));
    QVERIFY(writeFile(name, file));
    const Document doc(name);
    QCOMPARE(sheetNames(doc.workbook()), QStringList{"Data"});
    Worksheet *sheet = worksheet(doc, 0);
    QVERIFY(sheet);
    QCOMPARE(rangeText(sheet->dimension()), dimension);
    // Catches cells that were read but should not be there; the loop below looks only for the
    // expected ones.
    QCOMPARE(sheet->cellCount(), cells.size());
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
        const QXlsx::Cell *cell = sheet->cellAt(CellReference(it.key()));
        QVERIFY2(cell, qPrintable(it.key()));
        QCOMPARE(cell->value(), it.value());
        // Checked besides the value, as QVariant may call values of two types equal, such as 1 and
        // true.
        QCOMPARE(cell->value().userType(), it.value().userType());
    }

    // What was read saves again and reads back the same (numbers to the 16 digits written).
    const QString copy = QDir::current().filePath(QStringLiteral("package-again.xlsx"));
    QVERIFY(doc.saveAs(copy));
    const Document again(copy);
    Worksheet *resaved = worksheet(again, 0);
    QVERIFY(resaved);
    QCOMPARE(rangeText(resaved->dimension()), dimension);
    QCOMPARE(resaved->cellCount(), cells.size());
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
        const QXlsx::Cell *cell = resaved->cellAt(CellReference(it.key()));
        QVERIFY2(cell, qPrintable(it.key()));
        QCOMPARE(cell->value().userType(), it.value().userType());
        // On two plain doubles QCOMPARE allows a tiny relative difference, which the rounding to
        // 16 digits can need.
        if (it.value().userType() == QMetaType::Double)
            QCOMPARE(cell->value().toDouble(), it.value().toDouble());
        else
            QCOMPARE(cell->value(), it.value());
    }
}

// Each row is a working package with one thing wrong, and reason is a literal piece of the warning
// that has to appear. The text therefore has to follow the reader's messages when those change.
void TstXlsx::refusesBadFiles_data()
{
    QTest::addColumn<QByteArray>("file");     // null: no file at all
    QTest::addColumn<QString>("reason");

    const QByteArray good = zipBytes(package("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"));
    // Three ways to spoil the working package: take a part out, give other rows to the sheet, or
    // put other content into a part, which also adds the part if it is new.
    auto without = [](const QString &part) {
        auto parts = package("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
        parts.remove(part);
        return zipBytes(parts);
    };
    auto withSheet = [](const QByteArray &sheetData) { return zipBytes(package(sheetData)); };
    auto replacing = [](const QString &part, const QByteArray &content) {
        auto parts = package("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
        parts.insert(part, content);
        return zipBytes(parts);
    };

    // A null array means that no file is written. The empty one in the next row is not null and
    // gives a file of 0 bytes.
    QTest::newRow("no file") << QByteArray() << "no such file";
    QTest::newRow("empty file") << QByteArray("") << "not a zip";
    QTest::newRow("plain text") << QByteArray("hello, not a workbook") << "not a zip";
    QTest::newRow("truncated half") << good.left(good.size() / 2) << "not a zip";
    QTest::newRow("truncated end") << good.left(good.size() - 10) << "not a zip";
    QTest::newRow("no workbook part") << without(QStringLiteral("xl/workbook.xml")) << "xl/workbook.xml missing";
    QTest::newRow("no workbook relationships") << without(QStringLiteral("xl/_rels/workbook.xml.rels")) << "workbook.xml.rels missing";
    QTest::newRow("sheet part missing") << without(QStringLiteral("xl/worksheets/sheet1.xml")) << "sheet1.xml missing";
    QTest::newRow("malformed sheet XML") << withSheet("<row r=\"1\"><c r=\"A1\"><v>1</v></row>") << "worksheet:";
    // The sheet itself is complete, but a second element follows the root.
    QTest::newRow("trailing garbage") << replacing(QStringLiteral("xl/worksheets/sheet1.xml"), sheetXml("") + "<more/>") << "worksheet:";
    QTest::newRow("wrong root element") << replacing(QStringLiteral("xl/worksheets/sheet1.xml"), "<html/>") << "root element html";
    QTest::newRow("malformed workbook XML") << replacing(QStringLiteral("xl/workbook.xml"), "<workbook><sheets><sheet name=") << "xl/workbook.xml:";
    QTest::newRow("malformed package relationships") << replacing(QStringLiteral("_rels/.rels"), "<Relationships") << "_rels/.rels:";
    // Would expand to 8 * 8 * 10 = 640 characters. It is refused for the declaration alone,
    // whatever the size.
    QTest::newRow("entity expansion")
        << replacing(QStringLiteral("xl/worksheets/sheet1.xml"),
                     "<?xml version=\"1.0\"?><!DOCTYPE w [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
                     "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]><worksheet><sheetData><row><c t=\"inlineStr\"><is><t>&c;</t>"
                     "</is></c></row></sheetData></worksheet>")
        << "document type declaration";
    QTest::newRow("bad cell reference") << withSheet("<row r=\"1\"><c r=\"A0\"><v>1</v></c></row>") << "bad cell reference";
    QTest::newRow("column past XFD") << withSheet("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>") << "bad cell reference";
    // The second cell has no reference and would come after XFD, in column 16385.
    QTest::newRow("position past XFD") << withSheet("<row r=\"1\"><c r=\"XFD1\"><v>1</v></c><c><v>2</v></c></row>") << "bad cell reference";
    QTest::newRow("bad row number") << withSheet("<row r=\"0\"><c><v>1</v></c></row>") << "bad row number";
    QTest::newRow("not a number") << withSheet("<row r=\"1\"><c r=\"A1\"><v>abc</v></c></row>") << "is not a number";
    // Has a sign, a point and an exponent but not a single digit.
    QTest::newRow("number without digits") << withSheet("<row r=\"1\"><c r=\"A1\"><v>-.e5</v></c></row>") << "is not a number";
    QTest::newRow("infinity") << withSheet("<row r=\"1\"><c r=\"A1\"><v>inf</v></c></row>") << "is not a number";
    QTest::newRow("bad boolean") << withSheet("<row r=\"1\"><c r=\"A1\" t=\"b\"><v>2</v></c></row>") << "is not a boolean";
    QTest::newRow("unknown cell type") << withSheet("<row r=\"1\"><c r=\"A1\" t=\"zz\"><v>2</v></c></row>") << "unknown cell type";
    QTest::newRow("shared string without table") << withSheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>") << "no shared string";
    // The table has one entry, number 0, and the cell asks for number 1.
    QTest::newRow("shared string out of range")
        << zipBytes(withSharedStrings(package("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c></row>"), "<si><t>only</t></si>"))
        << "no shared string";
    QTest::newRow("malformed shared strings")
        << zipBytes(withSharedStrings(package(""), "<si><t>open</si>")) << "shared strings:";
    // The workbook asks for rId1 and only rId9 is there.
    QTest::newRow("sheet without relationship")
        << replacing(QStringLiteral("xl/_rels/workbook.xml.rels"), rels(rel("rId9", "worksheet", "worksheets/sheet1.xml")))
        << "no relationship";
    // The target climbs above the package's root, so it counts as no relationship at all.
    QTest::newRow("target outside the package")
        << replacing(QStringLiteral("xl/_rels/workbook.xml.rels"), rels(rel("rId1", "worksheet", "../../../etc/passwd")))
        << "no relationship";
    QTest::newRow("unknown sheet kind")
        << replacing(QStringLiteral("xl/_rels/workbook.xml.rels"), rels(rel("rId1", "picture", "worksheets/sheet1.xml")))
        << "unknown kind";
    // Three elements around it and 30 nested make 33, one more than allowed.
    QTest::newRow("nested one past the limit") << withSheet("<row r=\"1\">" + nested(30) + "</row>") << "nested deeper than 32";
    QTest::newRow("nesting flood") << withSheet(nested(1000000)) << "nested deeper than 32";
    // The same limit has to hold for decoded text; looking for single bytes would not find the
    // elements here.
    QTest::newRow("nesting flood in UTF-16")
        << replacing(QStringLiteral("xl/worksheets/sheet1.xml"), utf16Sheet(nested(100000))) << "nested deeper than 32";
    QTest::newRow("nesting flood in the shared strings")
        << zipBytes(withSharedStrings(package(""), nested(100000))) << "sharedStrings.xml: elements nested deeper";
    // 64 attributes and r make 65.
    QTest::newRow("attributes one past the limit") << withSheet("<row r=\"1\"" + attributes(64) + "/>") << "more than 64 attributes";
    QTest::newRow("attribute flood") << withSheet("<row" + attributes(200000) + "/>") << "more than 64 attributes";
    QTest::newRow("attribute flood in the package relationships")
        << replacing(QStringLiteral("_rels/.rels"), "<Relationships" + attributes(200000) + "/>")
        << "_rels/.rels: an element carries more than 64";
    QTest::newRow("attribute flood in the workbook")
        << replacing(QStringLiteral("xl/workbook.xml"), "<workbook" + attributes(200000) + "/>")
        << "xl/workbook.xml: an element carries more than 64";
    // Not only the sheets: each part that is read must be free of such declarations.
    QTest::newRow("entity declarations in the relationships")
        << replacing(QStringLiteral("xl/_rels/workbook.xml.rels"),
                     "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>" + rels(rel("rId1", "worksheet", "&x;")))
        << "document type declaration";
    // The escapes are decoded first and the result is then checked, so a character that XML itself
    // forbids cannot come in this way. The message gives the cell's row and column.
    QTest::newRow("NUL escape") << withSheet("<row r=\"1\">" + inlineText("A1", "a_x0000_b") + "</row>") << "row 1, column 1 holds a NUL";
    QTest::newRow("lone surrogate escape")
        << withSheet("<row r=\"2\">" + inlineText("B2", "a_xD800_b") + "</row>") << "row 2, column 2 holds a NUL, a lone surrogate";
    QTest::newRow("lone surrogate in a shared string")
        << zipBytes(withSharedStrings(package("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"), "<si><t>_xDC00_</t></si>"))
        << "lone surrogate";
    QTest::newRow("text of 70000 characters")
        << withSheet("<row r=\"1\">" + inlineText("A1", QByteArray(70000, 'x')) + "</row>") << "more than 32767 characters";
    // Read, the text is _x0041_ 4681 times, 7 * 4681 = 32767 characters and so just within the
    // limit. Written again, each underscore needs its escape, which makes 13 * 4681 = 60853.
    QTest::newRow("text past the limit once written")
        << withSheet("<row r=\"1\">" + inlineText("A1", QByteArray("_x005F_x0041_").repeated(4681)) + "</row>")
        << "more than 32767 characters";
    QTest::newRow("two sheets of one name") << zipBytes(withSheetNames({"Data", "Data"})) << "two sheets named \"Data\"";
    // The refusal names the second of the two, in its own spelling.
    QTest::newRow("two sheets of one name in other case") << zipBytes(withSheetNames({"set", "Set"})) << "two sheets named \"Set\"";
    QTest::newRow("sheet without a name") << zipBytes(withSheetNames({""})) << "sheet name \"\" refused";
    QTest::newRow("sheet name with a slash") << zipBytes(withSheetNames({"a/b"})) << "sheet name \"a/b\" refused";
    QTest::newRow("sheet name past 31 characters")
        << zipBytes(withSheetNames({QByteArray(32, 'n')})) << "sheet name \"nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn\" refused";
    {
        auto parts = package("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>checksum</t></is></c></row>");
        ZipFixture how;
        // Unpacked, so that the word can be found in the finished file. Changing one letter keeps
        // every length as it was, and only the checksum no longer fits.
        how.stored = true;
        QByteArray stored = zipBytes(parts, how);
        const int at = stored.indexOf("checksum");
        stored[at] = 'C';
        QTest::newRow("damaged data") << stored << "damaged";
    }
    {
        const auto parts = package("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
        // Takes a plain function pointer; the lambdas below capture nothing and convert to one.
        auto broken = [&](void (*change)(ZipFixture *)) {
            ZipFixture how;
            change(&how);
            return zipBytes(parts, how);
        };
        // Bit 0 marks an entry as encrypted. The data is not, so the refusal must come from the
        // flag.
        QTest::newRow("encrypted parts") << broken([](ZipFixture *h) { h->flags = 1; }) << "is encrypted";
        QTest::newRow("unknown compression") << broken([](ZipFixture *h) { h->method = 12; }) << "compression method 12";
        // Three bytes less or more than the data really gives; both directions must be noticed.
        QTest::newRow("size claimed too small") << broken([](ZipFixture *h) { h->sizeDelta = -3; }) << "size or checksum differs";
        QTest::newRow("size claimed too large") << broken([](ZipFixture *h) { h->sizeDelta = 3; }) << "size or checksum differs";
        // Claims about 100 MiB for tiny parts, which is refused for the claim itself.
        QTest::newRow("size claim over the limit")
            << broken([](ZipFixture *h) { h->sizeDelta = 100 * 1024 * 1024; }) << "unpacks to more than";
        // Points three bytes before the directory, where no directory record begins.
        QTest::newRow("directory offset off") << broken([](ZipFixture *h) { h->directoryDelta = -3; }) << "damaged zip directory";
        // Points 1 MiB too far, in a file of a few kilobytes.
        QTest::newRow("directory past the end")
            << broken([](ZipFixture *h) { h->directoryDelta = 1 << 20; }) << "directory outside the file";
    }
}

void TstXlsx::refusesBadFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);
    checkRefused(file, reason);
}

// Each limit the reader keeps, and the hostile packages it keeps out: the limit a package
// passes is named in the refusal, which comes before anything past it is parsed.
void TstXlsx::refusesPastTheLimits_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("reason");
    // The limits are in binary units, so 16 MiB is the 16777216 in the message; some rows below
    // use decimal megabytes.
    constexpr int kMiB = 1024 * 1024;
    const QString sheet1 = QStringLiteral("xl/worksheets/sheet1.xml");
    const QString tooLarge = QStringLiteral("part xl/worksheets/sheet1.xml unpacks to more than 16777216 bytes");
    auto names = [](int count) {
        QList<QByteArray> list;
        for (int i = 1; i <= count; ++i)
            list << "S" + QByteArray::number(i);
        return list;
    };
    // One row of cells without numbers or references, each taking the next position. It can
    // therefore be repeated to fill a sheet.
    auto cells = [](int count) { return "<row>" + QByteArray("<c><v>1</v></c>").repeated(count) + "</row>"; };

    {
        auto parts = package("");
        // Filled up with blanks behind the root, which XML allows, to 16 MiB and 1 byte exactly.
        parts.insert(sheet1, sheetXml("") + QByteArray(16 * kMiB + 1 - sheetXml("").size(), ' '));
        QTest::newRow("part 1 byte past 16 MiB") << zipBytes(parts) << tooLarge;
    }
    // Blanks pack to very little, so the file is small. The first part is already too large, and
    // the total is not reached.
    QTest::newRow("five parts of 63 MB")
        << zipBytes(withSheetNames(names(5), QByteArray(63 * 1000 * 1000, ' '))) << tooLarge;
    {
        ZipFixture how;
        // The limit must follow what really comes out of unpacking and not the size in the header.
        how.smallClaim = sheet1;
        QTest::newRow("part past 16 MiB, its size claimed as 1 byte")
            << zipBytes(withSheetNames({"S1"}, QByteArray(20 * kMiB, ' ')), how) << tooLarge;
    }
    // Four parts of 15 MiB make 60 and pass; the fifth would make 75, past 64, so the message
    // names sheet5.
    QTest::newRow("parts past 64 MiB in all")
        << zipBytes(withSheetNames(names(5), QByteArray(15 * kMiB, ' ')))
        << "part xl/worksheets/sheet5.xml takes the package past 67108864 bytes unpacked in all";
    // Each text is within its own limit, but 2000 of them come to about 65 MB in one part.
    QTest::newRow("inline texts of 32767 characters")
        << zipBytes(package(("<row>" + inlineText("A1", QByteArray(32767, 'x')) + "</row>").repeated(2000))) << tooLarge;
    QTest::newRow("an attribute of 20 MB")
        << zipBytes(package("<row r=\"1\" x=\"" + QByteArray(20 * 1000 * 1000, 'a') + "\"/>")) << tooLarge;
    {
        // The directory then lists one name twice with different contents, and either could be
        // meant.
        ZipFixture how;
        how.extraName = sheet1;
        how.extraData = sheetXml("<row r=\"1\"><c r=\"A1\"><v>2</v></c></row>");
        QTest::newRow("two zip entries of one name")
            << zipBytes(package("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"), how)
            << "two zip entries named \"xl/worksheets/sheet1.xml\"";
        // Differs in case only. The message has the spelling of the later entry.
        how.extraName = QStringLiteral("XL/Worksheets/Sheet1.xml");
        QTest::newRow("two zip entries of one name in other case")
            << zipBytes(package("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"), how)
            << "two zip entries named \"XL/Worksheets/Sheet1.xml\"";
    }
    // Each sheet would have 20 * 5000 = 100000 cells from a part stored once. The second use of
    // the part is refused, before any cell limit is met.
    QTest::newRow("one part named by five sheets")
        << zipBytes(withSheetNames(names(5), cells(20).repeated(5000), true))
        << "sheets \"S1\" and \"S2\" name the same part xl/worksheets/sheet1.xml";
    QTest::newRow("257 sheets") << zipBytes(withSheetNames(names(257))) << "the workbook holds more than 256 sheets";
    // 1100000 cells in all, but the number of sheets is checked first.
    QTest::newRow("1100 sheets of 1000 cells")
        << zipBytes(withSheetNames(names(1100), cells(10).repeated(100))) << "the workbook holds more than 256 sheets";
    QTest::newRow("400,001 cells")
        << zipBytes(package(cells(1000).repeated(400) + cells(1))) << "the workbook holds more than 400000 cells (sheet Data)";
    // About 15 MB of XML and thus below the limit for a part, so the cell limit is what refuses
    // it.
    QTest::newRow("1,000,000 cells")
        << zipBytes(package(cells(1000).repeated(1000))) << "the workbook holds more than 400000 cells (sheet Data)";
    // Each sheet has 200000 cells and a blank one, 400002 together. Without the blank ones it
    // would be 400000 and pass, so blank cells count too, and the count runs on from sheet to
    // sheet.
    QTest::newRow("400,001 cells over two sheets")
        << zipBytes(withSheetNames({"S1", "S2"}, cells(1000).repeated(200) + "<row><c/></row>"))
        << "the workbook holds more than 400000 cells (sheet S2)";
    // The longest text a cell may have. 244 of them are 7995148 characters and pass, 245 are
    // 8027915 and do not.
    const QByteArray longText(32767, 'x');
    QTest::newRow("inline texts past 8 million characters")
        << zipBytes(package(("<row>" + inlineText("A1", longText) + "</row>").repeated(245)))
        << "xl/worksheets/sheet1.xml: the texts of the workbook pass 8000000 characters";
    QTest::newRow("shared strings past 8 million characters")
        << zipBytes(withSharedStrings(package(""), ("<si><t>" + longText + "</t></si>").repeated(245)))
        << "xl/sharedStrings.xml: the texts of the workbook pass 8000000 characters";
    // 122 texts in the table and 123 in the cells, about 4 million characters each. Only the sum
    // passes the limit, so both have to go into one count.
    QTest::newRow("shared and inline texts past 8 million characters together")
        << zipBytes(withSharedStrings(package(("<row>" + inlineText("A1", longText) + "</row>").repeated(123)),
                                      ("<si><t>" + longText + "</t></si>").repeated(122)))
        << "xl/worksheets/sheet1.xml: the texts of the workbook pass 8000000 characters";
    // One character per entry keeps the text far below its limit, so the number of entries is what
    // refuses the table.
    QTest::newRow("400,001 shared strings")
        << zipBytes(withSharedStrings(package(""), QByteArray("<si><t>s</t></si>").repeated(400001)))
        << "xl/sharedStrings.xml: the shared string table holds more than 400000 entries";
}

void TstXlsx::refusesPastTheLimits()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);
    checkRefused(file, reason);
}

void TstXlsx::checkRefused(const QByteArray &file, const QString &reason)
{
    const QString name = QDir::current().filePath(QStringLiteral("bad.xlsx"));
    // The name is used by every row, and the row without a file must not find the one from before.
    QFile::remove(name);
    if (!file.isNull())
        QVERIFY(writeFile(name, file));
    // The reason is escaped because it holds dots, brackets and parentheses that a pattern would
    // read differently. A row without this warning fails.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(reason)));
    const Document doc(name);
    // A refused file must leave nothing of itself, not even the sheets read before the fault was
    // met.
    QCOMPARE(doc.workbook()->sheetCount(), 0);
    QVERIFY(!doc.workbook()->activeSheet());
}

// The largest workbook the panel has to take: a configuration export of 10^5 rows.
void TstXlsx::readsTheLargestConfiguration()
{
    constexpr int kRows = 100000;
    const QString file = QDir::current().filePath(QStringLiteral("largest.xlsx"));
    {
        // In a block of its own, so the written document is freed before the file is read back.
        Document out;
        QVERIFY(out.workbook()->addSheet(QStringLiteral("set")));
        QVERIFY(out.write(CellReference(QStringLiteral("A1")), QStringLiteral("Name")));
        QVERIFY(out.write(CellReference(QStringLiteral("B1")), QStringLiteral("vId")));
        QVERIFY(out.write(CellReference(QStringLiteral("C1")), QStringLiteral("Value")));
        // These writes are not checked one by one; the cell count below would show a missing one.
        for (int i = 0; i < kRows; ++i) {
            out.write(i + 2, 1, QStringLiteral("Output voltage setting %1").arg(i % 300), bodyFormat());
            out.write(i + 2, 2, 10000 + i, bodyFormat());
            out.write(i + 2, 3, QString::number((i % 1000) / 10.0), bodyFormat());
        }
        QVERIFY(out.saveAs(file));
    }

    const Document in(file);
    Worksheet *sheet = worksheet(in, 0);
    QVERIFY(sheet);
    // Three columns of 100000 rows and three headings make 300003, within the reader's limit of
    // 400000 cells.
    QCOMPARE(sheet->cellCount(), 3 * kRows + 3);
    // The last row comes from i = 99999: 99999 % 300 is 99, the id is 109999, and 999 / 10 is
    // 99.9.
    QCOMPARE(sheet->cellAt(kRows + 1, 1)->value(), QVariant(QStringLiteral("Output voltage setting 99")));
    QCOMPARE(sheet->cellAt(kRows + 1, 2)->value(), QVariant(double(10000 + kRows - 1)));
    QCOMPARE(sheet->cellAt(kRows + 1, 3)->value(), QVariant(QStringLiteral("99.9")));
}

// Numbers at the ends of the range are written so that openpyxl and the layer read them as
// numbers again; libxlsxwriter's 16 digits would round the largest ones up to an overflow.
void TstXlsx::numbersReadBack()
{
    const double max = std::numeric_limits<double>::max();
    // The largest double is 1.7976931348623157e308. Rounded to 16 digits it ends in 316 and is out
    // of range, so the third value and its next neighbour test the edge where more digits are
    // needed. The smallest double above 0 covers the other end.
    const QList<double> numbers{max, -max, 1.797693134862315e308, std::nextafter(1.797693134862315e308, max),
                                std::numeric_limits<double>::denorm_min(), -2.5e-300, 0.1, 9007199254740993.0};
    Document doc;
    for (int i = 0; i < numbers.size(); ++i)
        QVERIFY(doc.write(i + 1, 1, numbers.at(i)));
    const QString file = QDir::current().filePath(QStringLiteral("numbers.xlsx"));
    QVERIFY(doc.saveAs(file));

    QJsonArray sheets;
    QVERIFY(openpyxlDump(file, &sheets));
    const QJsonObject cells = sheets.at(0).toObject().value(QLatin1String("cells")).toObject();
    const Document in(file);
    Worksheet *sheet = worksheet(in, 0);
    QVERIFY(sheet);
    for (int i = 0; i < numbers.size(); ++i) {
        const QString ref = QStringLiteral("A%1").arg(i + 1);
        const QJsonValue peer = cells.value(ref).toObject().value(QLatin1String("value"));
        // A number written as text would fail here, and one that overflowed when read would fail
        // the next check.
        QVERIFY2(peer.isDouble(), qPrintable(ref));
        QVERIFY2(std::isfinite(peer.toDouble()), qPrintable(ref));
        QCOMPARE(peer.toDouble(), numbers.at(i));
        const QXlsx::Cell *cell = sheet->cellAt(i + 1, 1);
        QVERIFY2(cell, qPrintable(ref));
        QCOMPARE(cell->value().toDouble(), numbers.at(i));
    }
}

// Runs without a display: only a QCoreApplication is made, and QColor is a plain value that needs
// no more.
QTEST_GUILESS_MAIN(TstXlsx)
#include "tst_xlsx.moc"
