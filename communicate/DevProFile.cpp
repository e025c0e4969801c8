/*
 * Translates the device list between JSON text and records in two stages. decode keeps the numbers
 * as whole ints without judging them; outOfRange then tells whether an entry fits, and toDevInfo
 * narrows it to the list's record. The narrowing casts cut silently, so outOfRange has to come
 * first. encode goes the other way and writes each key even when its value is 0 or empty, except
 * an empty name.
 */
#include "DevProFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <limits>

namespace DevProFile {

namespace {

constexpr int kPortTypeSerial = 1;

// A number too large for an int, or with a fraction, reads as -1: refused, never cut.
int number(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    // An absent key gives an undefined value, which is no double either, so it ends here like a
    // text does.
    if (!value.isDouble())
        return 0;
    const double v = value.toDouble();
    // Checked before the cast, since converting a double outside the range of int is undefined:
    // 3000000000 and 1.5 both stop here.
    if (v != std::floor(v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return -1;
    return int(v);
}

Device fromJson(const QJsonObject &object)
{
    Device d;
    d.devType = number(object, "devType");
    d.devId = number(object, "devId");
    d.proto = number(object, "proto");
    d.portType = number(object, "portType");
    d.com = number(object, "com");
    d.addr = number(object, "addr");
    d.baud = number(object, "baud");
    d.mode = number(object, "mode");
    d.IP = object.value(QLatin1String("IP")).toString();
    d.port = number(object, "port");
    d.name = object.value(QLatin1String("name")).toString();
    return d;
}

QJsonObject toJson(const Device &d)
{
    QJsonObject object;
    object.insert(QStringLiteral("devType"), d.devType);
    object.insert(QStringLiteral("devId"), d.devId);
    object.insert(QStringLiteral("proto"), d.proto);
    object.insert(QStringLiteral("portType"), d.portType);
    object.insert(QStringLiteral("com"), d.com);
    object.insert(QStringLiteral("addr"), d.addr);
    object.insert(QStringLiteral("baud"), d.baud);
    object.insert(QStringLiteral("mode"), d.mode);
    object.insert(QStringLiteral("IP"), d.IP);
    object.insert(QStringLiteral("port"), d.port);
    if (!d.name.isEmpty())
        object.insert(QStringLiteral("name"), d.name);
    return object;
}

} // namespace

bool decode(const QByteArray &text, QList<Device> *devices)
{
    devices->clear();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return false;
    const QJsonArray entries = doc.array();
    // An entry that is no object becomes an empty object, so it still yields a Device, with its
    // numbers 0 and its texts empty.
    for (const QJsonValue &entry : entries)
        devices->append(fromJson(entry.toObject()));
    return true;
}

QByteArray encode(const QList<Device> &devices)
{
    QJsonArray entries;
    for (const Device &d : devices)
        entries.append(toJson(d));
    return QJsonDocument(entries).toJson(QJsonDocument::Compact);
}

QString outOfRange(const Device &d)
{
    // baud is left out, as toDevInfo passes it on without a narrowing cast.
    const struct {
        const char *key;
        int value;
        int min;
    } bytes[] = {
        {"devType", d.devType, 0}, {"devId", d.devId, 0}, {"proto", d.proto, 0},
        {"portType", d.portType, 0}, {"com", d.com, d.portType == kPortTypeSerial ? 1 : 0},
        {"addr", d.addr, 0}, {"mode", d.mode, 0},
    };
    // The first misfit decides the text: a serial entry with com 0 gives "com 0 is not within 1 to
    // 255". The -1 that number() gives for an unusable value fails here as well.
    for (const auto &field : bytes) {
        if (field.value < field.min || field.value > 255)
            return QStringLiteral("%1 %2 is not within %3 to 255").arg(QLatin1String(field.key)).arg(field.value).arg(field.min);
    }
    if (d.port < 0 || d.port > 65535)
        return QStringLiteral("port %1 is not within 0 to 65535").arg(d.port);
    return QString();
}

DevInfoStruct toDevInfo(const Device &d)
{
    DevInfoStruct info;
    info.devType = static_cast<quint8>(d.devType);
    info.devId = static_cast<quint8>(d.devId);
    info.proto = static_cast<quint8>(d.proto);
    info.portType = static_cast<quint8>(d.portType);
    info.com = static_cast<quint8>(d.com);
    info.addr = static_cast<quint8>(d.addr);
    info.baud = d.baud;
    info.mode = static_cast<quint8>(d.mode);
    info.IP = d.IP;
    info.port = static_cast<quint16>(d.port);
    info.name = d.name;
    return info;
}

} // namespace DevProFile
