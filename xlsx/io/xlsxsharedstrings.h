#ifndef XLSXSHAREDSTRINGS_H
#define XLSXSHAREDSTRINGS_H

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace QXlsx {

// The shared string table of a workbook (xl/sharedStrings.xml), at most kMaxStrings entries.
class SharedStrings
{
public:
    static constexpr int kMaxStrings = 1000000;

    // False for malformed XML. A longer table is cut at kMaxStrings and says so in isCapped.
    bool parse(const QByteArray &xml);
    QString errorString() const { return m_error; }

    int count() const { return m_strings.size(); }
    QString at(int index) const { return m_strings.at(index); }
    bool isCapped() const { return m_capped; }

private:
    QStringList m_strings;
    bool m_capped = false;
    QString m_error;
};

} // namespace QXlsx

#endif // XLSXSHAREDSTRINGS_H
