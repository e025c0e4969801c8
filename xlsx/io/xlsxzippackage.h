#ifndef XLSXZIPPACKAGE_H
#define XLSXZIPPACKAGE_H

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>

namespace QXlsx {

// Read access to the parts of a zip package, on zlib. QuaZip cannot be used here: it exports
// its own minizip under the same symbol names as the system libminizip that libxlsxwriter
// calls, so a process linking both crashes when it writes.
// Sizes are bounded whatever the headers claim: a part unpacks to at most kMaxPartBytes and
// the whole package to kMaxTotalBytes; every part is checked against its CRC. A package that
// names one part twice is refused: which of the two a reader takes is anyone's guess.
class ZipPackage
{
public:
    // The sheet part of a real configuration export is 7.6 KB, that of an export of 10^5 rows
    // (300,003 cells) 14.9 MB. A part of 16 MiB is scanned and parsed in about 0.2 s and 65 MB
    // (release build).
    static constexpr qint64 kMaxPartBytes = 16 * 1024 * 1024;
    // All parts a read unpacks: relationships, workbook, shared strings and sheets. Four parts
    // at the limit take about 0.8 s and 72 MB.
    static constexpr qint64 kMaxTotalBytes = 64 * 1024 * 1024;

    explicit ZipPackage(const QString &fileName);

    // Reads the central directory.
    bool open();
    // Part names are matched case-insensitively, as Open Packaging names are.
    bool hasPart(const QString &name) const;
    bool readPart(const QString &name, QByteArray *data);
    QString errorString() const { return m_error; }

private:
    struct Entry {
        QString name;
        quint16 flags = 0;
        quint16 method = 0;
        quint32 crc = 0;
        qint64 packedSize = 0;
        qint64 size = 0;
        qint64 headerOffset = 0;
    };

    ZipPackage(const ZipPackage &) = delete;
    ZipPackage &operator=(const ZipPackage &) = delete;

    bool fail(const QString &reason);
    // A part that would unpack to size bytes, past the limit of a part or of the package.
    bool failTooLarge(const QString &name, qint64 size);
    bool readDirectory(qint64 offset, qint64 size, int count);
    bool readStored(const Entry &entry, qint64 limit, QByteArray *data);
    bool readDeflated(const Entry &entry, qint64 limit, QByteArray *data);

    QFile m_file;
    qint64 m_directoryOffset = 0;
    QHash<QString, Entry> m_entries;   // by lower-case name
    qint64 m_bytesRead = 0;
    QString m_error;
};

} // namespace QXlsx

#endif // XLSXZIPPACKAGE_H
