#ifndef XLSXSHAREDSTRINGS_H
#define XLSXSHAREDSTRINGS_H

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace QXlsx {

// The shared string table of a workbook (xl/sharedStrings.xml).
class SharedStrings
{
public:
    // False for malformed XML.
    bool parse(const QByteArray &xml);
    QString errorString() const { return m_error; }

    int count() const { return m_strings.size(); }
    // The characters of all entries together.
    qint64 characters() const { return m_characters; }
    QString at(int index) const { return m_strings.at(index); }

private:
    QStringList m_strings;
    qint64 m_characters = 0;
    QString m_error;
};

} // namespace QXlsx

#endif // XLSXSHAREDSTRINGS_H
