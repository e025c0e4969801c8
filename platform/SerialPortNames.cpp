/*
 * Translates between COM numbers and the device paths to open. On Linux, mapPorts() merges the
 * links of the port folder with the system's ports, and both availablePorts() and portPath() go
 * through it, so the list offered and the path opened follow the same rules. The system's ports
 * come from a replaceable source or from an enumeration cached behind a fingerprint of /dev. On
 * Windows the numbers are used directly.
 */
#include "SerialPortNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSerialPortInfo>
#include <QSet>

#include <algorithm>

Q_LOGGING_CATEGORY(lcPorts, "main.ports")

namespace SerialPortNames {

namespace {

constexpr int kMaxCom = 255;

Port makePort(int number, const QString &path)
{
    return Port{number, QStringLiteral("COM%1").arg(number), path};
}

SystemPortSource g_systemPortSource = nullptr;

QList<SystemPort> systemSerialPorts()
{
    // Asked every two seconds by the connection bar: the enumeration opens and stats thousands
    // of files under /sys, a listing of /dev tells whether it can have changed.
    static QMutex mutex;
    // An empty /dev listing equals the initial empty fingerprint, so this flag is what forces the
    // first enumeration.
    static bool known = false;
    static QString lastFingerprint;
    static QList<SystemPort> ports;
    // Taken before the enumeration: a port that appears in between leaves an older fingerprint
    // stored, and the next call enumerates again.
    const QString fingerprint = portFingerprint(QStringLiteral("/dev"));
    QMutexLocker locker(&mutex);
    if (known && fingerprint == lastFingerprint)
        return ports;
    ports.clear();
    const auto infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : infos)
        ports.append(SystemPort{info.portName(), info.systemLocation()});
    lastFingerprint = fingerprint;
    known = true;
    return ports;
}

} // namespace

QList<SystemPort> systemPorts()
{
    return g_systemPortSource ? g_systemPortSource() : systemSerialPorts();
}

void setSystemPortSource(SystemPortSource source)
{
    g_systemPortSource = source;
}

QString linkFolder()
{
    const QString fromEnv = qEnvironmentVariable("UPS_COM_DIR");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/dev");
}

int systemPortNumber(const QString &portName)
{
    static const QRegularExpression re(QStringLiteral("^tty(S|USB|ACM)(\\d{1,3})$"));
    const QRegularExpressionMatch m = re.match(portName);
    if (!m.hasMatch())
        return 0;
    const QString kind = m.captured(1);
    // ttyS4 gives 5, ttyUSB0 gives 101 and ttyACM54 gives 255, while ttyACM55 would be 256 and
    // yields 0. The ranges can meet: ttyS100 is also 101, and mapPorts() then keeps whichever
    // comes first in the system list.
    const int base = kind == QLatin1String("S") ? 1 : kind == QLatin1String("USB") ? 101 : 201;
    const int number = base + m.captured(2).toInt();
    return number <= kMaxCom ? number : 0;
}

QList<Port> mapPorts(const QString &linkDir, const QList<SystemPort> &system)
{
    QList<Port> links;
    static const QRegularExpression linkRe(QStringLiteral("^COM([1-9]\\d{0,2})$"));
    // QDir::System is needed because a link to a device node is not a regular file; it also lists
    // links whose target is gone.
    const QFileInfoList entries = QDir(linkDir).entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QRegularExpressionMatch m = linkRe.match(entry.fileName());
        if (!m.hasMatch())
            continue;
        const int number = m.captured(1).toInt();
        if (number > kMaxCom) {
            qCWarning(lcPorts) << "serial port link out of range:" << entry.filePath();
            continue;
        }
        links.append(makePort(number, entry.filePath()));
    }
    auto byNumber = [](const Port &a, const Port &b) { return a.number < b.number; };
    std::sort(links.begin(), links.end(), byNumber);

    // Links claim their numbers first, so a link COM1 hides ttyS0, and each number appears at most
    // once among the system ports.
    QSet<int> taken;
    for (const Port &p : qAsConst(links))
        taken.insert(p.number);

    QList<Port> mapped;
    for (const SystemPort &sp : system) {
        const int number = systemPortNumber(sp.portName);
        if (number == 0) {
            qCDebug(lcPorts) << "serial port left out:" << sp.portName;
            continue;
        }
        if (taken.contains(number))
            continue;
        taken.insert(number);
        mapped.append(makePort(number, sp.systemLocation));
    }
    // The two groups are sorted apart, so the joined list need not ascend throughout: a link COM7
    // stands before a mapped COM1.
    std::sort(mapped.begin(), mapped.end(), byNumber);
    return links + mapped;
}

QString portFingerprint(const QString &devDir)
{
    // Sorting by name makes the joined string depend on the set of nodes alone, not on directory
    // order.
    return QDir(devDir)
        .entryList({QStringLiteral("ttyS*"), QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*")},
                   QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name)
        .join(QLatin1Char(' '));
}

QList<Port> availablePorts()
{
#ifdef Q_OS_WIN
    QList<Port> ports;
    const auto infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : infos) {
        // Text that is not a number converts to 0 and fails the range test below.
        const int number = info.portName().mid(3).toInt();
        if (info.portName().startsWith(QLatin1String("COM")) && number >= 1 && number <= kMaxCom)
            ports.append(makePort(number, QStringLiteral("\\\\.\\COM%1").arg(number)));
    }
    return ports;
#else
    return mapPorts(linkFolder(), systemPorts());
#endif
}

QString portPath(int number)
{
#ifdef Q_OS_WIN
    // No lookup happens here: a path is built for any number, whether or not the port exists.
    return QStringLiteral("\\\\.\\COM%1").arg(number);
#else
    return portPath(number, systemPorts());
#endif
}

QString portPath(int number, const QList<SystemPort> &systemPorts)
{
    const auto ports = mapPorts(linkFolder(), systemPorts);
    for (const Port &p : ports) {
        if (p.number == number)
            return p.path;
    }
    return QString();
}

} // namespace SerialPortNames
