#ifndef SERIALPORTNAMES_H
#define SERIALPORTNAMES_H

#include <QList>
#include <QString>

// The program names serial ports "COM1".."COM255" on every system. On Linux this layer maps
// those names to links in a port folder and to the system's ttyS, ttyUSB and ttyACM ports;
// nothing else in the program knows device paths.
namespace SerialPortNames {

struct Port {
    int number = 0;      // n of "COM<n>"
    QString name;        // "COM<n>"
    QString path;        // what to open
};

struct SystemPort {
    QString portName;        // "ttyUSB0"
    QString systemLocation;  // "/dev/ttyUSB0"
};

// The folder searched for "COM<n>" links: $UPS_COM_DIR, else dev/ in the program folder.
QString linkFolder();

// The ports to offer, links first then system ports, each group in ascending number.
QList<Port> availablePorts();

// The path to open for COM<number>; empty when no such port is known.
QString portPath(int number);
// The same over the given system ports (a link in the port folder still comes first).
QString portPath(int number, const QList<SystemPort> &systemPorts);

// The system's serial ports, or what the source set for tests gives.
QList<SystemPort> systemPorts();
// Tests stand in for the system's ports with their own list; null restores the system's.
using SystemPortSource = QList<SystemPort> (*)();
void setSystemPortSource(SystemPortSource source);

// Pure mapping, for tests: links found in linkDir plus the given system ports.
QList<Port> mapPorts(const QString &linkDir, const QList<SystemPort> &systemPorts);

// What the system's port list depends on: the names of the ttyS, ttyUSB and ttyACM nodes in
// devDir. The costly enumeration of the system's ports runs again only when it changed.
QString portFingerprint(const QString &devDir);

// COM number of a system port name (ttyS<k> -> k+1, ttyUSB<k> -> k+101, ttyACM<k> -> k+201);
// 0 for other kinds of device or numbers outside 1..255.
int systemPortNumber(const QString &portName);

} // namespace SerialPortNames

#endif // SERIALPORTNAMES_H
