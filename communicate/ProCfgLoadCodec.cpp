// The value codec of ProCfgLoad: parameter values to wire bytes and back.
#include "ProCfgLoad.h"

#include <QDebug>
#include <QRegularExpression>
#include <QStringList>

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

struct MapItem {
    double key = 0;
    int value = 0;
    bool negated = false;
};

// Strips all whitespace, splits at ';' and then ':', and keeps the order of the text, since the
// first matching entry wins. "0:5; !0:7" gives {0, 5, false} and {0, 7, true}. A piece without
// exactly one colon, such as the empty one after a trailing ';', is skipped.
QList<MapItem> parseMap(const QString &map)
{
    static const QRegularExpression blanks(QStringLiteral("\\s"));
    QString text = map;
    text.remove(blanks);
    QList<MapItem> items;
    const QStringList parts = text.split(QLatin1Char(';'));
    for (const QString &part : parts) {
        const QStringList pair = part.split(QLatin1Char(':'));
        if (pair.size() != 2)
            continue;
        MapItem item;
        QString key = pair.at(0);
        if (key.startsWith(QLatin1Char('!'))) {
            item.negated = true;
            key.remove(0, 1);
        }
        item.key = key.toDouble();
        item.value = pair.at(1).toInt(nullptr, 10);
        items.append(item);
    }
    return items;
}

quint8 byteAt(const QByteArray &data, int i)
{
    // Plain char may be signed, so without the cast a byte 0xFF would widen to -1 and fill the
    // upper bits of a word.
    return static_cast<quint8>(data.at(i));
}

// hi and lo are byte positions, so swapping them selects the byte order: for bytes 34 12, word(d,
// 1, 0) is 0x1234.
quint32 word(const QByteArray &d, int hi, int lo)
{
    return (quint32(byteAt(d, hi)) << 8) | byteAt(d, lo);
}

// Size on the wire of a numeric code, 0 for codes without a numeric decoding.
int numericSize(quint32 code)
{
    if (code == 0)
        return 1;
    if (code >= 1 && code <= 4)
        return 2;
    if ((code >= 5 && code <= 8) || (code >= 13 && code <= 15) || code == 17)
        return 4;
    return 0;
}

// The whole integer of an integer code, signed codes sign-extended.
qint64 assembleInt(quint32 code, const QByteArray &d)
{
    switch (code) {
    case 0: return byteAt(d, 0);
    // The narrowing cast makes the sign: bytes FF FE are 65534 as code 3 but -2 here.
    case 1: return qint16(word(d, 0, 1));
    case 2: return qint16(word(d, 1, 0));
    case 3: return word(d, 0, 1);
    case 4: return word(d, 1, 0);
    case 5: return qint32((word(d, 0, 1) << 16) | word(d, 2, 3));
    case 6: return qint32((word(d, 3, 2) << 16) | word(d, 1, 0));
    case 7: return (word(d, 0, 1) << 16) | word(d, 2, 3);
    case 8: return (word(d, 3, 2) << 16) | word(d, 1, 0);
    // Low word first, each word high byte first: 56 78 12 34 gives 0x12345678.
    case 17: return (word(d, 2, 3) << 16) | word(d, 0, 1);
    default: return 0;
    }
}

quint32 assembleFloatBits(quint32 code, const QByteArray &d)
{
    switch (code) {
    case 13: return (word(d, 0, 1) << 16) | word(d, 2, 3);
    case 14: return (word(d, 3, 2) << 16) | word(d, 1, 0);
    default: return (word(d, 2, 3) << 16) | word(d, 0, 1); // 15: low word first
    }
}

bool isSignedCode(quint32 code)
{
    return code == 1 || code == 2 || code == 5 || code == 6;
}

void appendBigEndian(QByteArray *out, quint64 value, int size)
{
    for (int i = size - 1; i >= 0; --i)
        out->append(char((value >> (8 * i)) & 0xFF));
}

void appendLittleEndian(QByteArray *out, quint64 value, int size)
{
    for (int i = 0; i < size; ++i)
        out->append(char((value >> (8 * i)) & 0xFF));
}

bool dropWrite(const ParaCfgStruct &para, double value)
{
    qCWarning(lcProLoad) << "valToBytes: vId" << para.vId << "value" << value << "coff" << para.coff
               << "cannot be encoded, write dropped";
    return false;
}

} // namespace

// Undoes the scaling of bytesToVal, but not its map or bit field: the value is divided by coff and
// fills the whole 1, 2 or 4 bytes. Code 17 can be decoded but is refused here. *out is assigned
// only on success.
bool ProCfgLoad::valToBytes(const ParaCfgStruct &para, double value, QByteArray *out)
{
    const quint32 code = para.pvType;
    const bool integer = code <= 8;
    const bool single = code >= 13 && code <= 15;
    if (!out || (!integer && !single))
        return false;
    if (!std::isfinite(value) || para.coff == 0.0f)
        return dropWrite(para, value);
    const double x = value / double(para.coff);
    QByteArray bytes;
    if (integer) {
        // round half up in 64 bits, then keep the code's low bits
        if (!(x > -9.2e18 && x < 9.2e18))
            return dropWrite(para, value);
        // The range test above keeps the conversion to qint64 defined. An x of 2.5 becomes 3, and
        // -2.5 becomes -2, which code 1 sends as FF FE.
        const quint64 n = quint64(qint64(std::floor(x + 0.5)));
        switch (code) {
        case 0: appendBigEndian(&bytes, n, 1); break;
        case 1: case 3: appendBigEndian(&bytes, n, 2); break;
        case 2: case 4: appendLittleEndian(&bytes, n, 2); break;
        case 5: case 7: appendBigEndian(&bytes, n, 4); break;
        default: appendLittleEndian(&bytes, n, 4); break; // 6, 8
        }
    } else {
        // Written as a negated comparison so that a NaN from the division is dropped too, along
        // with what float cannot hold.
        if (!(std::fabs(x) <= double(FLT_MAX)))
            return dropWrite(para, value);
        const float f = float(x);
        quint32 bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        if (code == 13) {
            appendBigEndian(&bytes, bits, 4);
        } else if (code == 14) {
            appendLittleEndian(&bytes, bits, 4);
        } else {
            appendBigEndian(&bytes, bits & 0xFFFF, 2);
            appendBigEndian(&bytes, bits >> 16, 2);
        }
    }
    *out = bytes;
    return true;
}

// Gives two numbers: raw is the whole decoded value before scaling; result is the bit field sBit
// to eBit times coff, then passed through the map unless disp is 7. Float codes use neither bit
// field nor map. On false both outputs are untouched.
bool ProCfgLoad::bytesToVal(const ParaCfgStruct &para, const QByteArray &data, double *result, double *raw)
{
    const quint32 code = para.pvType;
    const int size = numericSize(code);
    if (!result || !raw || size == 0 || data.size() < size)
        return false;
    if (code >= 13 && code <= 15) {
        const quint32 bits = assembleFloatBits(code, data);
        float f = 0;
        std::memcpy(&f, &bits, sizeof f);
        const float scaled = para.coff * f;
        *result = double(scaled);
        *raw = double(f);
        return true;
    }
    const int width = 8 * size;
    if (para.eBit < para.sBit || para.eBit >= width)
        return false;
    const qint64 r = assembleInt(code, data);
    const int fieldBits = para.eBit - para.sBit + 1;
    // width is at most 32, so these 64-bit shifts stay defined even for a full 4-byte field.
    const quint64 widthMask = (quint64(1) << width) - 1;
    const quint64 fieldMask = (quint64(1) << fieldBits) - 1;
    // Masking first removes the sign extension of r. The shift binds tighter than the last '&':
    // 0x1234 with bits 4 to 7 gives 0x123 & 0xF = 3. A part of a signed code therefore comes out
    // unsigned.
    qint64 f = qint64((quint64(r) & widthMask) >> para.sBit & fieldMask);
    if (isSignedCode(code) && fieldBits == width)
        f = r; // a whole signed value keeps its sign
    const double s = double(para.coff) * double(f);
    *raw = double(r);
    *result = (!para.map.isEmpty() && para.disp != 7) ? mapReadVal(para.map, s) : s;
    return true;
}

bool ProCfgLoad::bytesToVal(const ParaCfgStruct &para, const QByteArray &data, QString *result)
{
    const quint32 code = para.pvType;
    if (!result || code < 9 || code > 12 || data.size() < para.bytes)
        return false;
    // An odd last byte is left out for codes 9, 10 and 12; code 11 takes every byte.
    const int units = para.bytes / 2;
    QString text;
    switch (code) {
    case 9:
        for (int i = 0; i < units; ++i)
            text.append(QChar(ushort(word(data, 2 * i, 2 * i + 1))));
        break;
    case 10:
        for (int i = 0; i < units; ++i)
            text.append(QChar(ushort(word(data, 2 * i + 1, 2 * i))));
        break;
    case 11:
        text = QString::fromLatin1(data.constData(), para.bytes);
        break;
    default: { // 12: a version text such as 1.2.3
        QStringList numbers;
        for (int i = 0; i < units; ++i)
            numbers << QString::number(word(data, 2 * i, 2 * i + 1));
        text = numbers.join(QLatin1Char('.'));
        break;
    }
    }
    *result = text;
    return true;
}

// Compares doubles exactly and takes the first entry that fits: with "0:5;!0:7", 0 gives 5 and 3
// gives 7. When nothing fits the result is 0.
double ProCfgLoad::mapReadVal(const QString &map, double x)
{
    const QList<MapItem> items = parseMap(map);
    for (const MapItem &item : items) {
        if ((item.key == x) != item.negated)
            return item.value;
    }
    return 0;
}

// Searches by the value and returns the key, so "0:5;1:6" turns 6 into 1. Unlike in mapReadVal, a
// number without an entry passes unchanged: 9 stays 9.
double ProCfgLoad::mapWriteVal(const QString &map, double y)
{
    const QList<MapItem> items = parseMap(map);
    for (const MapItem &item : items) {
        if ((double(item.value) == y) != item.negated)
            return item.key;
    }
    return y;
}
