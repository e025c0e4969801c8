#ifndef REQUESTRECORD_H
#define REQUESTRECORD_H

#include <QString>

// A page's request to the device data core, filled on the caller's stack.
struct RequestRecord {
    int type = 0;       // 1 read, 2 write, 3 write answers (low byte significant)
    int devType = 0;    // 0 the panel's local device, 2 the UPS (low byte)
    int devId = 0;      // number within the type (low byte)
    int readBit = 0;    // requester's read mark 0..15 (low byte)
    int frameId = 0;    // echoed whole in the reply
    QString vIdList;    // "10007-10010,10088,..."
    QString value;      // write value(s)

    // The one request builder: pages and the shell build every request through these two.
    static RequestRecord read(const QString &vIdList, int frameId, int devType = 2, int devId = 0,
                              int readBit = 2)
    {
        RequestRecord cmd;
        cmd.type = 1;
        cmd.devType = devType;
        cmd.devId = devId;
        cmd.readBit = readBit;
        cmd.frameId = frameId;
        cmd.vIdList = vIdList;
        return cmd;
    }

    // What the device answered to the last write of each id: one row per id with the key
    // "answer": "waiting", "accepted", "refused", "unanswered", or "none" for a write the line
    // does not carry.
    static RequestRecord answers(const QString &vIdList, int frameId, int devType = 2, int devId = 0)
    {
        RequestRecord cmd = read(vIdList, frameId, devType, devId);
        cmd.type = 3;
        return cmd;
    }

    static RequestRecord write(const QString &vIdList, const QString &value, int frameId,
                               int devType = 2, int devId = 0, int readBit = 2)
    {
        RequestRecord cmd = read(vIdList, frameId, devType, devId, readBit);
        cmd.type = 2;
        cmd.value = value;
        return cmd;
    }
};

#endif // REQUESTRECORD_H
