/*
 * Builds Modbus request frames and judges the replies to them, in RTU or ASCII framing. A request
 * is put together as bare bytes by appendPdu and then gets its CRC, or its LRC and hex digits.
 * Replies go the reverse way through unframe, so most checks compare decoded bytes and need not
 * care about the framing. The RTU size check looks at raw bytes without the request, so it can be
 * asked while a reply is still arriving.
 */
#include "ModbusFrame.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <cstring>

namespace {

quint8 byteAt(const QByteArray &bytes, int i)
{
    return static_cast<quint8>(bytes.at(i));
}

// High byte first, the order of a Modbus register: 0x12 0x34 gives 0x1234. Both i and i + 1 must
// be valid indexes.
quint16 wordAt(const QByteArray &bytes, int i)
{
    return quint16((byteAt(bytes, i) << 8) | byteAt(bytes, i + 1));
}

void appendWord(QByteArray *out, quint16 value)
{
    out->append(char(value >> 8));
    out->append(char(value & 0xFF));
}

bool appendPdu(const ModbusFrameStruct &f, QByteArray *pdu)
{
    pdu->append(char(f.addr));
    pdu->append(char(f.func & 0xFF));
    appendWord(pdu, f.start);
    switch (f.func) {
    case 1: case 2: case 3: case 4:
        appendWord(pdu, f.quantity);
        break;
    case 5:
        // On the line a coil is 0xFF00 for on and 0x0000 for off, so a value other than 1 switches
        // it off.
        appendWord(pdu, f.value == 1 ? 0xFF00 : 0x0000);
        break;
    case 6: case 0x68:
        appendWord(pdu, f.value);
        break;
    case 15: {
        if (f.data.size() < f.quantity)
            return false;
        appendWord(pdu, f.quantity);
        // Rounded up to whole bytes: 10 coils take 2, and the six spare bits of the second stay 0.
        const int count = (f.quantity + 7) / 8;
        pdu->append(char(count & 0xFF));
        QByteArray packed(count, '\0');
        // Coil k goes to bit k % 8 of byte k / 8, the first coil lowest: 1, 0, 1 packs into 0x05.
        for (int k = 0; k < f.quantity; ++k) {
            if (byteAt(f.data, k) == 1)
                packed[k / 8] = char(byteAt(packed, k / 8) | (1 << (k % 8)));
        }
        pdu->append(packed);
        break;
    }
    case 16: case 0x69:
        if (f.data.size() < 2 * f.quantity)
            return false;
        appendWord(pdu, f.quantity);
        pdu->append(char((2 * f.quantity) & 0xFF));
        pdu->append(f.data.left(2 * f.quantity));
        break;
    // A function without a case goes out as address, function and start alone.
    default:
        break;
    }
    return true;
}

// The unit inside a frame of the given framing, checksum verified and removed.
bool unframe(int mode, const QByteArray &frame, QByteArray *unit)
{
    // Decoded into a local, so unit stays as it was when a check fails.
    QByteArray bytes;
    if (mode == 1) {
        if (!frame.startsWith(':') || !frame.endsWith("\r\n"))
            return false;
        // The colon and CR LF are the three characters taken off. ":010300000001FB" with its CR LF
        // has 17 characters and gives 7 bytes, the last being the LRC. An odd digit left over is
        // dropped here, which is why modbusIsWholeReply compares the length as well.
        const int pairs = (frame.size() - 3) / 2;
        for (int i = 0; i < pairs; ++i)
            bytes.append(char(hexPairToByte(frame.at(1 + 2 * i), frame.at(2 + 2 * i))));
        if (bytes.isEmpty())
            return false;
        const quint8 lrc = byteAt(bytes, bytes.size() - 1);
        bytes.chop(1);
        if (lrcMake(bytes) != lrc)
            return false;
    } else {
        if (frame.size() < 2)
            return false;
        bytes = frame.left(frame.size() - 2);
        // crc16Make returns its low byte in the high half, so the two received bytes can be read
        // as a plain word and compared directly.
        const quint16 check = wordAt(frame, frame.size() - 2);
        if (!crc16Check(bytes, check))
            return false;
    }
    *unit = bytes;
    return true;
}

} // namespace

bool modbusBuildFrame(const ModbusFrameStruct &frame, QByteArray *out)
{
    if (!out)
        return false;
    out->clear();
    QByteArray pdu;
    if (!appendPdu(frame, &pdu))
        return false;
    if (frame.mode == 1) {
        // The LRC covers the binary bytes, not their digits, so it is added before they are
        // spelled out.
        pdu.append(char(lrcMake(pdu)));
        out->append(':');
        for (char c : qAsConst(pdu)) {
            out->append(hexDigit(quint8(c) >> 4));
            out->append(hexDigit(quint8(c)));
        }
        out->append("\r\n");
    } else {
        *out = pdu;
        appendWord(out, crc16Make(pdu));
    }
    return true;
}

bool modbusCheckResponse(int mode, const QByteArray &request, const QByteArray &response,
                         QByteArray *data, ModbusFrameStruct *info, int capacity)
{
    if (response.size() < 4)
        return false;
    QByteArray reply;
    QByteArray asked;
    if (!unframe(mode, response, &reply) || !unframe(mode, request, &asked))
        return false;
    if (reply.size() < 2 || asked.size() < 2 || reply.left(2) != asked.left(2))
        return false; // another slave, another function or an exception reply
    QByteArray values;
    switch (byteAt(reply, 1)) {
    case 1: case 2: case 3: case 4: {
        // Without its checksum a read request is six bytes, the quantity in the last two.
        if (asked.size() != 6 || reply.size() < 3)
            return false;
        const int quantity = wordAt(asked, 4);
        const bool bits = byteAt(reply, 1) <= 2;
        const int count = bits ? (quantity + 7) / 8 : 2 * quantity;
        // Capacity is measured on the unpacked values: 10 coils arrive in 2 bytes but fill 10 in
        // data.
        const int size = bits ? quantity : count;
        // Bytes behind the announced values are let through here; modbusIsWholeReply demands the
        // exact length.
        if (byteAt(reply, 2) != count || reply.size() - 3 < count || size > capacity)
            return false;
        if (bits) {
            for (int k = 0; k < quantity; ++k)
                values.append(char((byteAt(reply, 3 + k / 8) >> (k % 8)) & 1));
        } else {
            values = reply.mid(3, count);
        }
        break;
    }
    case 5: case 6: case 0x68:
        // These writes are answered by an echo. The frames are compared as sent, so in ASCII the
        // case of the digits counts, while modbusIsWholeReply compares the decoded bytes.
        if (response != request)
            return false;
        break;
    case 15: case 16: case 0x69:
        // The reply repeats address, function, start and quantity; the written values do not come
        // back.
        if (reply.size() < 6 || asked.size() < 6 || reply.left(6) != asked.left(6))
            return false;
        break;
    default:
        return false;
    }
    // Reached only when the checks have passed, so a refused reply leaves both results alone.
    // After a write, data becomes empty.
    if (data)
        *data = values;
    if (info) {
        info->func = byteAt(asked, 1);
        info->start = asked.size() >= 4 ? wordAt(asked, 2) : 0;
    }
    return true;
}

bool modbusIsExceptionReply(int mode, const QByteArray &request, const QByteArray &response)
{
    QByteArray reply;
    QByteArray asked;
    if (!unframe(mode, response, &reply) || !unframe(mode, request, &asked))
        return false;
    // Address, function and exception code are the three bytes: a refused function 3 comes back as
    // 0x83.
    return reply.size() == 3 && asked.size() >= 2 && reply.at(0) == asked.at(0)
        && byteAt(reply, 1) == (byteAt(asked, 1) | 0x80);
}

bool modbusIsWholeReply(int mode, const QByteArray &request, const QByteArray &response)
{
    QByteArray reply;
    QByteArray asked;
    if (!unframe(mode, response, &reply) || !unframe(mode, request, &asked))
        return false;
    // An ASCII frame is a colon, two digits per byte and the LRC, CR LF: no digit more.
    if (mode == 1 && response.size() != 2 * reply.size() + 5)
        return false;
    if (reply.size() < 2 || asked.size() < 2 || reply.at(0) != asked.at(0))
        return false;
    const quint8 func = byteAt(asked, 1);
    if (byteAt(reply, 1) == (func | 0x80))
        return reply.size() == 3;
    if (byteAt(reply, 1) != func)
        return false;
    switch (func) {
    case 1: case 2: case 3: case 4: case 0x66: {
        if (asked.size() != 6 || reply.size() < 3)
            return false;
        // 0x66 counts like a register read: a quantity of 6 needs 12 value bytes, 15 with the
        // three in front.
        const int quantity = wordAt(asked, 4);
        const int count = func <= 2 ? (quantity + 7) / 8 : 2 * quantity;
        return byteAt(reply, 2) == count && reply.size() == 3 + count;
    }
    case 5: case 6: case 0x68:
        return reply == asked;
    case 15: case 16: case 0x69:
        return reply.size() == 6 && asked.size() >= 6 && reply == asked.left(6);
    default:
        return false;
    }
}

int modbusFramingOf(const QByteArray &frame)
{
    // Only ASCII is tested for, so bytes that are valid in neither framing count as RTU.
    QByteArray unit;
    return unframe(1, frame, &unit) ? 1 : 0;
}

int modbusFrameSilenceMs(int baud)
{
    constexpr int kMinMs = 2;
    constexpr int kSilenceBitMs = 35 * 11 * 100; // 3.5 characters of 11 bits, in bit-ms
    if (baud <= 0)
        return kMinMs;
    // Adding baud - 1 rounds the division up: 9600 baud gives (38500 + 9599) / 9600 = 5 ms; 115200
    // gives 1, raised to 2.
    return qMax(kMinMs, (kSilenceBitMs + baud - 1) / baud);
}

int modbusRtuReplySize(const QByteArray &head)
{
    if (head.size() < 2)
        return 0;
    const quint8 func = byteAt(head, 1);
    // Tested before the switch, since bit 7 marks an exception whatever function lies below it.
    if (func & 0x80)
        return 5; // address, function, exception code, CRC
    switch (func) {
    case 1: case 2: case 3: case 4: case 0x66:
        // The third byte counts the value bytes; address, function, that count and two CRC bytes
        // make up the 5. A count of 4 means 9 bytes in all.
        return head.size() < 3 ? 0 : 5 + byteAt(head, 2);
    case 5: case 6: case 15: case 16: case 0x68: case 0x69:
        // Replies to writes have a fixed length: address, function, two words and the CRC.
        return 8;
    default:
        return -1;
    }
}

bool modbusRtuReplyComplete(const QByteArray &bytes)
{
    if (modbusRtuReplySize(bytes) != bytes.size())
        return false;
    return crc16Check(bytes.left(bytes.size() - 2), wordAt(bytes, bytes.size() - 2));
}

quint16 crc16Make(const QByteArray &bytes)
{
    quint16 crc = 0xFFFF;
    for (char c : bytes) {
        crc ^= quint8(c);
        // 0xA001 is the polynomial 0x8005 with its bits reversed, as this CRC works from the
        // lowest bit up.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return quint16((crc << 8) | (crc >> 8));
}

bool crc16Check(const QByteArray &bytes, quint16 expected)
{
    return crc16Make(bytes) == expected;
}

quint8 lrcMake(const QByteArray &bytes)
{
    quint8 sum = 0;
    for (char c : bytes)
        sum = quint8(sum + quint8(c));
    // Chosen so that sum and LRC add up to 0 modulo 256: a sum of 5 gives 0xFB.
    return quint8(-sum);
}

bool lrcCheck(const QByteArray &bytes, quint8 lrc)
{
    return lrcMake(bytes) == lrc;
}

char hexDigit(int value)
{
    return "0123456789ABCDEF"[value & 0xF];
}

int hexCharValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

quint8 hexPairToByte(char high, char low)
{
    return quint8((hexCharValue(high) << 4) | hexCharValue(low));
}

int modbusFuncClass(quint8 func)
{
    if (func == 1 || func == 2)
        return 1;
    if (func == 3 || func == 4)
        return 2;
    return 0;
}

quint8 lrcMakeSigned(const QByteArray &bytes)
{
    // The signed and unsigned reading of a byte differ by 0 or 256, which the final cast drops;
    // hence the same result as lrcMake.
    int sum = 0;
    for (char c : bytes)
        sum += qint8(c);
    return quint8(-sum);
}

quint32 hexTextToInt(const QByteArray &digits)
{
    quint32 value = 0;
    // Each digit shifts the value by four bits, so of more than eight digits the last eight count.
    for (char c : digits)
        value = (value << 4) | quint32(hexCharValue(c));
    return value;
}

char decDigit(quint8 value)
{
    return value < 10 ? char('0' + value) : '0';
}

QByteArray swapBytePairs(const QByteArray &src)
{
    QByteArray dst = src;
    for (int i = 0; i + 1 < dst.size(); i += 2) {
        dst[i] = src.at(i + 1);
        dst[i + 1] = src.at(i);
    }
    return dst;
}

bool swappedDecToInt(const QByteArray &text, quint32 *out)
{
    bool ok = false;
    // "2143" is turned into "1234" before it is parsed. A failed parse leaves out untouched, and a
    // null out just tests the text.
    const quint32 value = swapBytePairs(text).toUInt(&ok, 10);
    if (ok && out)
        *out = value;
    return ok;
}

QString randomLetters(int n)
{
    // Reseeding changes the qrand sequence for the whole calling thread, not only for these
    // letters.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    qsrand(uint(qrand()));
    QString letters;
    for (int i = 0; i < n; ++i)
        letters.append(QChar(char('a' + qrand() % 26)));
    QT_WARNING_POP
    return letters;
}

quint16 decodeTypedValue(const QVector<quint16> &words, const QString &type, double scale,
                         quint8 sBit, quint8 eBit, const QString &map)
{
    // An unknown type name counts as wide too; it gives 0 here or in the last else.
    const bool wide = type != QLatin1String("uint16") && type != QLatin1String("int16");
    if (words.size() < (wide ? 2 : 1))
        return 0;
    const quint32 first = words.at(0);
    const quint32 pair = wide ? (first << 16) | words.at(1) : first;
    double value = 0;
    if (type == QLatin1String("uint16")) {
        value = first;
    } else if (type == QLatin1String("int16")) {
        value = qint16(first);
    } else if (type == QLatin1String("uint32")) {
        value = pair;
    } else if (type == QLatin1String("uint32_big")) {
        value = (quint32(words.at(1)) << 16) | first;
    } else if (type == QLatin1String("int32")) {
        value = qint32(pair);
    } else if (type == QLatin1String("float")) {
        float f = 0;
        // Reads the 32-bit pattern as a float without breaking the aliasing rules: words 0x41C8
        // 0x0000 are 25.0.
        std::memcpy(&f, &pair, sizeof f);
        // Rounding comes before the scale: 2.6 with scale 10 gives 30.
        value = std::floor(double(f) + 0.5);
    } else {
        return 0;
    }
    const double scaled = value * scale;
    // Written as a negated comparison so that NaN is refused too. Beyond the bound the cast to
    // qint64 would be undefined.
    if (!(std::fabs(scaled) < 9.2e18) || eBit < sBit || eBit > 63)
        return 0;
    const int bits = eBit - sBit + 1;
    // Shifting by 64 is undefined, hence the separate full mask. Bits 4 to 7 give the mask 0xF, so
    // 0x5A yields 5.
    const quint64 mask = bits >= 64 ? ~quint64(0) : (quint64(1) << bits) - 1;
    // Going through qint64 keeps negative values in two's complement: -1 with bits 0 to 15 gives
    // 65535.
    const quint64 field = (quint64(qint64(scaled)) >> sBit) & mask;

    static const QRegularExpression ignored(QStringLiteral("[()\\s]"));
    QString text = map;
    text.remove(ignored);
    const QStringList items = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // The first matching pair wins: "(1,10);(2,20)" turns 2 into 20. ok is tested as well, so a
    // raw part that is no number does not match a field of 0. Without a match the field passes
    // unchanged.
    for (const QString &item : items) {
        const QStringList parts = item.split(QLatin1Char(','));
        bool ok = false;
        if (parts.size() == 2 && parts.at(0).toULongLong(&ok) == field && ok)
            return quint16(parts.at(1).toUInt());
    }
    return quint16(field);
}
