/*
 * Reads parts of a zip package from disk, unpacking one at a time into memory. open() must succeed
 * first: it finds the end record, and readDirectory() then fills m_entries from the central
 * directory. readPart() looks up a name, applies the size limits, follows the local header to the
 * data and compares length and checksum after unpacking. m_bytesRead grows over these calls, so a
 * part's limit depends on what was read before it. Failures go through fail(), which keeps the
 * reason for the caller.
 */
#include "xlsxzippackage.h"

#include <QFileInfo>
#include <QtEndian>

#include <zlib.h>

namespace QXlsx {

namespace {

// The signatures are compared as little-endian numbers, so in the file their bytes run the other
// way and begin with "PK".
constexpr quint32 kEndOfDirectory = 0x06054b50;
constexpr quint32 kDirectoryEntry = 0x02014b50;
constexpr quint32 kLocalHeader = 0x04034b50;
// These three sizes cover just the fixed part of each record; names, extra fields and comments
// follow it.
constexpr int kEndSize = 22;
constexpr int kEntrySize = 46;
constexpr int kLocalSize = 30;
constexpr int kMaxComment = 0xFFFF;
constexpr quint16 kEncrypted = 0x0001;
constexpr quint16 kUtf8Names = 0x0800;
constexpr quint16 kStored = 0;
constexpr quint16 kDeflated = 8;
constexpr qint64 kChunk = 64 * 1024;

quint16 u16(const QByteArray &b, int at)
{
    // No bounds check is made here: the caller has to know that the whole field lies inside the
    // array.
    return qFromLittleEndian<quint16>(b.constData() + at);
}

quint32 u32(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

} // namespace

ZipPackage::ZipPackage(const QString &fileName)
    : m_file(fileName)
{
}

bool ZipPackage::fail(const QString &reason)
{
    // Returning false lets callers record the reason and leave in one statement.
    m_error = reason;
    return false;
}

bool ZipPackage::failTooLarge(const QString &name, qint64 size)
{
    // readPart() uses the smaller of two limits. A size within the limit for one part can
    // therefore only have broken the one for the whole package.
    if (size > kMaxPartBytes)
        return fail(QStringLiteral("part %1 unpacks to more than %2 bytes").arg(name).arg(kMaxPartBytes));
    return fail(QStringLiteral("part %1 takes the package past %2 bytes unpacked in all")
                    .arg(name)
                    .arg(kMaxTotalBytes));
}

bool ZipPackage::open()
{
    // Also turns away folders.
    if (!QFileInfo(m_file.fileName()).isFile())
        return fail(QStringLiteral("no such file"));
    if (!m_file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot open: %1").arg(m_file.errorString()));
    // The end record sits in the last 22 bytes plus at most a 64 KiB comment.
    const qint64 fileSize = m_file.size();
    const qint64 tailSize = qMin<qint64>(fileSize, kEndSize + kMaxComment);
    if (!m_file.seek(fileSize - tailSize))
        return fail(QStringLiteral("not a zip package (cannot read)"));
    const QByteArray tail = m_file.read(tailSize);
    // Searches backwards, starting where the record lies if there is no comment: a full tail of
    // 65557 bytes starts at 65535. A file shorter than 22 bytes gives a negative start, so the
    // loop is skipped and the last error applies.
    for (int at = tail.size() - kEndSize; at >= 0; --at) {
        if (u32(tail, at) != kEndOfDirectory)
            continue;
        const int count = u16(tail, at + 10);
        const quint32 size = u32(tail, at + 12);
        const quint32 offset = u32(tail, at + 16);
        // Both disk numbers must be 0, and the entries on this disk must equal the total.
        if (u16(tail, at + 4) != 0 || u16(tail, at + 6) != 0 || u16(tail, at + 8) != count)
            return fail(QStringLiteral("multi-part zip packages are not supported"));
        // All bits set in one of these fields means that the real value is in a ZIP64 record.
        if (count == 0xFFFF || size == 0xFFFFFFFFu || offset == 0xFFFFFFFFu)
            return fail(QStringLiteral("ZIP64 packages are not supported"));
        const qint64 endOffset = fileSize - tailSize + at;
        // Widened to 64 bits before adding, because two 32-bit values could wrap round to a small
        // sum. The directory has to end at or before the end record.
        if (qint64(offset) + size > endOffset)
            return fail(QStringLiteral("not a zip package (directory outside the file)"));
        return readDirectory(offset, size, count);
    }
    return fail(QStringLiteral("not a zip package (no end of central directory)"));
}

bool ZipPackage::readDirectory(qint64 offset, qint64 size, int count)
{
    // Kept as the upper bound for part data, which readPart() checks against.
    m_directoryOffset = offset;
    if (!m_file.seek(offset))
        return fail(QStringLiteral("not a zip package (cannot read the directory)"));
    const QByteArray dir = m_file.read(size);
    if (dir.size() != size)
        return fail(QStringLiteral("not a zip package (directory cut short)"));
    int at = 0;
    for (int i = 0; i < count; ++i) {
        // The fixed 46 bytes must be there before a field is read from them.
        if (at + kEntrySize > dir.size() || u32(dir, at) != kDirectoryEntry)
            return fail(QStringLiteral("damaged zip directory (entry %1)").arg(i));
        Entry e;
        e.flags = u16(dir, at + 8);
        e.method = u16(dir, at + 10);
        e.crc = u32(dir, at + 16);
        e.packedSize = u32(dir, at + 20);
        e.size = u32(dir, at + 24);
        e.headerOffset = u32(dir, at + 42);
        const int nameLength = u16(dir, at + 28);
        // The next entry starts after the name, the extra field and the comment: with an 11-byte
        // name and neither of the others, 57 bytes on.
        const int next = at + kEntrySize + nameLength + u16(dir, at + 30) + u16(dir, at + 32);
        if (next > dir.size())
            return fail(QStringLiteral("damaged zip directory (entry %1)").arg(i));
        const QByteArray rawName = dir.mid(at + kEntrySize, nameLength);
        // Without the UTF-8 flag each byte is taken as one Latin-1 character; plain ASCII names
        // come out the same either way.
        e.name = (e.flags & kUtf8Names) ? QString::fromUtf8(rawName) : QString::fromLatin1(rawName);
        // Lower-case keys make hasPart() and readPart() ignore case, and two names that differ
        // only in case count as duplicates.
        const QString key = e.name.toLower();
        if (m_entries.contains(key))
            return fail(QStringLiteral("two zip entries named \"%1\"").arg(e.name.left(80)));
        m_entries.insert(key, e);
        at = next;
    }
    return true;
}

bool ZipPackage::hasPart(const QString &name) const
{
    return m_entries.contains(name.toLower());
}

bool ZipPackage::readPart(const QString &name, QByteArray *data)
{
    // Cleared at the start and again after a failed read, so the caller gets no partial data along
    // with a false result.
    data->clear();
    const auto it = m_entries.constFind(name.toLower());
    if (it == m_entries.constEnd())
        return fail(QStringLiteral("part %1 missing").arg(name));
    const Entry &e = *it;
    // What is left of the package's total can be less than the limit for a single part.
    const qint64 limit = qMin(kMaxPartBytes, kMaxTotalBytes - m_bytesRead);
    // Tests only the size the directory claims, before any work is done; the two read functions
    // hold the actual bytes to the same limit.
    if (e.size > limit)
        return failTooLarge(name, e.size);
    if (e.flags & kEncrypted)
        return fail(QStringLiteral("part %1 is encrypted").arg(name));
    if (e.method != kStored && e.method != kDeflated)
        return fail(QStringLiteral("part %1: compression method %2 not supported").arg(name).arg(e.method));

    if (!m_file.seek(e.headerOffset))
        return fail(QStringLiteral("part %1 is damaged (bad offset)").arg(name));
    const QByteArray local = m_file.read(kLocalSize);
    if (local.size() != kLocalSize || u32(local, 0) != kLocalHeader)
        return fail(QStringLiteral("part %1 is damaged (no local header)").arg(name));
    // The local header has its own name and extra lengths, which may differ from the directory's,
    // so the start of the data is computed from these.
    const qint64 dataOffset = e.headerOffset + kLocalSize + u16(local, 26) + u16(local, 28);
    if (dataOffset + e.packedSize > m_directoryOffset || !m_file.seek(dataOffset))
        return fail(QStringLiteral("part %1 is damaged (data outside the file)").arg(name));

    const bool ok = e.method == kStored ? readStored(e, limit, data) : readDeflated(e, limit, data);
    if (!ok) {
        data->clear();
        return false;
    }
    // The inner call returns the checksum's starting value.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef *>(data->constData()),
                            uInt(data->size()));
    if (data->size() != e.size || crc != e.crc) {
        data->clear();
        return fail(QStringLiteral("part %1 is damaged (size or checksum differs)").arg(name));
    }
    // Added only once the part has passed its checks. Reading the same part twice counts it twice.
    m_bytesRead += data->size();
    return true;
}

bool ZipPackage::readStored(const Entry &entry, qint64 limit, QByteArray *data)
{
    // Stored data is not compressed, so its packed size is what it will take in memory. readPart()
    // has already moved the file to the first data byte.
    if (entry.packedSize > limit)
        return failTooLarge(entry.name, entry.packedSize);
    *data = m_file.read(entry.packedSize);
    if (data->size() != entry.packedSize)
        return fail(QStringLiteral("part %1 is damaged (cut short)").arg(entry.name));
    return true;
}

bool ZipPackage::readDeflated(const Entry &entry, qint64 limit, QByteArray *data)
{
    z_stream z = {};
    // A negative window size selects raw deflate data, which is how zip stores it, without zlib's
    // header and trailer.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return fail(QStringLiteral("part %1: inflate not available").arg(entry.name));
    qint64 packedLeft = entry.packedSize;
    // One allocation when the size claim is honest; a false one costs only the growth.
    data->reserve(int(qMin(entry.size, limit)));
    // Declared outside the loop because z.next_in points into it and a chunk of input can last for
    // several rounds.
    QByteArray in;
    char out[kChunk];
    int result = Z_OK;
    QString why;
    qint64 tooLarge = 0;
    while (result != Z_STREAM_END && why.isEmpty() && tooLarge == 0) {
        // More is read only when inflate() has used up its input; otherwise the unread rest would
        // be lost.
        if (z.avail_in == 0) {
            in = m_file.read(qMin(packedLeft, kChunk));
            // Empty when the packed bytes are used up or the read fails. Either way the stream has
            // not reached its end.
            if (in.isEmpty()) {
                why = QStringLiteral("is damaged (data ends early)");
                break;
            }
            packedLeft -= in.size();
            z.next_in = reinterpret_cast<Bytef *>(in.data());
            z.avail_in = uInt(in.size());
        }
        z.next_out = reinterpret_cast<Bytef *>(out);
        z.avail_out = uInt(sizeof out);
        result = inflate(&z, Z_NO_FLUSH);
        // The output buffer is offered afresh each round, so what it no longer has free is what
        // was produced. This is tested against the limit before it is appended, and data never
        // grows past it.
        const qint64 produced = qint64(sizeof out) - z.avail_out;
        if (result != Z_OK && result != Z_STREAM_END)
            why = QStringLiteral("is damaged (bad compressed data)");
        else if (data->size() + produced > limit)
            tooLarge = data->size() + produced;
        else
            data->append(out, int(produced));
    }
    // Failures inside the loop are noted in why or tooLarge instead of returned, so this one call
    // releases zlib's memory on each way out.
    inflateEnd(&z);
    if (tooLarge > 0)
        return failTooLarge(entry.name, tooLarge);
    if (!why.isEmpty())
        return fail(QStringLiteral("part %1 %2").arg(entry.name, why));
    return true;
}

} // namespace QXlsx
