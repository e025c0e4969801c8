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

// One entry as the file holds it: numbers whole, so a checker sees what was written. A missing,
// non-numeric or out-of-range number reads as 0.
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

// The device list's record: the numbers cut to its widths.
DevInfoStruct toDevInfo(const Device &device);

} // namespace DevProFile

#endif // DEVPROFILE_H
