#ifndef DEVPROFILE_H
#define DEVPROFILE_H

#include <QByteArray>
#include <QList>
#include <QString>

#include "devicerecords.h"

// The device file (DataFolders::devProFile()): a JSON array with one object per external
// device. The connection bar writes it, the device list reads it at start-up; both go through
// this one codec, so its keys live here only.
namespace DevProFile {

// The most devices a device file may list: the unicast addresses of a Modbus line (1 to 247).
// A longer list cannot be served and would only take minutes to start.
constexpr int kMaxDevices = 247;

// One entry as the file holds it: numbers whole, so a checker sees what was written. A missing
// or non-numeric number reads as 0, one that is no int (too large, a fraction) as -1.
struct Device {
    int devType = 0;
    int devId = 0;
    int proto = 0;
    int portType = 0;
    int com = 0;
    int addr = 0;
    int baud = 0;
    int mode = 0;
    QString IP;
    int port = 0;
    QString name;   // written only when there is one
};

// The entries of a device file's text; false (and no entries) when it is no JSON array.
bool decode(const QByteArray &text, QList<Device> *devices);
// Compact JSON, as the file is kept.
QByteArray encode(const QList<Device> &devices);

// Why the entry does not fit the device list's record (a byte field outside 0 to 255, a
// serial device's com outside 1 to 255, a port outside 0 to 65535); empty when it fits.
QString outOfRange(const Device &device);
// The device list's record of an entry that fits.
DevInfoStruct toDevInfo(const Device &device);

} // namespace DevProFile

#endif // DEVPROFILE_H
