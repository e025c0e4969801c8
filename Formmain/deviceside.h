#ifndef DEVICESIDE_H
#define DEVICESIDE_H

#include <QString>

// Start and stop of the device data core as the connection bar and main see them.
namespace DeviceSide {
// True when the device list was loaded and checked and the device side runs.
bool start();
// Stops timers, worker and port; safe when nothing runs.
void stop(const QString &portName);
}

#endif // DEVICESIDE_H
