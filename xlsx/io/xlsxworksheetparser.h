#ifndef XLSXWORKSHEETPARSER_H
#define XLSXWORKSHEETPARSER_H

#include <QByteArray>
#include <QString>

class QVariant;
class QXmlStreamReader;

namespace QXlsx {

class SharedStrings;
class Worksheet;

// Reads the cells of one worksheet part into a Worksheet. The sheet's own dimension claim is
// not trusted: the range follows from the cells that are there.
class WorksheetParser
{
public:
    explicit WorksheetParser(const SharedStrings &strings);

    // False for malformed XML or a cell that breaks the format (bad reference, a number that
    // is not one, a shared string that does not exist) or holds a text the writer could not
    // store again. A number past the range of doubles is taken as the nearest one; an empty
    // text as a blank cell.
    bool parse(const QByteArray &xml, Worksheet *sheet);
    QString errorString() const { return m_error; }
    // The characters of the texts read that are not shared strings.
    qint64 textCharacters() const { return m_textCharacters; }

private:
    enum class Step { Go, Stop };

    Step readRow(QXmlStreamReader &reader, Worksheet *sheet, int row);
    Step readCell(QXmlStreamReader &reader, Worksheet *sheet, int row, int *column);
    bool cellValue(QXmlStreamReader &reader, const QString &type, const QString &v,
                   const QString &inlineText, QVariant *value);

    const SharedStrings &m_strings;
    qint64 m_textCharacters = 0;
    QString m_error;
};

} // namespace QXlsx

#endif // XLSXWORKSHEETPARSER_H
