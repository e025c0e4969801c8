#ifndef REQUESTRECORD_H
#define REQUESTRECORD_H

#include <QString>

// A page's request to the device data core, filled on the caller's stack.
struct RequestRecord {
    int type = 0;       // 1 read, 2 write (low byte significant)
    int devType = 0;    // 0 the panel's local device, 2 the UPS (low byte)
    int devId = 0;      // number within the type (low byte)
    int readBit = 0;    // requester's read mark 0..15 (low byte)
    int frameId = 0;    // echoed whole in the reply
    QString vIdList;    // "10007-10010,10088,..."
    QString value;      // write value(s)
};

#endif // REQUESTRECORD_H
