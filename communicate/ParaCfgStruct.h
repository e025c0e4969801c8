#ifndef PARACFGSTRUCT_H
#define PARACFGSTRUCT_H

#include <QList>
#include <QString>

// One parameter of a device model: one row of table DEVPROTO (field = column of that name).
struct ParaCfgStruct {
    quint16 vId = 0;        // variable id, the key inside the configuration
    quint16 vNameId = 0;    // word number of the name
    quint32 vType = 0;      // 0 number, 1 text
    quint16 vPrec = 1;      // readers round to 1/vPrec; never 0
    quint16 vUnit = 0;
    bool dBase = false;
    quint16 aLevel = 0;     // alarm level, 0 none; per device from devCfg
    bool north = false;
    quint32 disp = 0;       // 7 keeps the value map out of decoding
    QString map;            // value map text "k:v;!k:v"; empty none
    float max = 0;
    float min = 0;
    QString def;            // default value text; per device from devCfg
    quint32 auth = 0;
    QString rFunc;          // Modbus read function (decimal) or text-protocol request; empty not polled
    quint16 rAddr = 0;
    quint32 rCycl = 0;      // poll period in ms
    QString wFunc;          // write function (decimal); empty not written to the device
    quint16 wAddr = 0;
    quint32 pvType = 0;     // encoding code on the wire
    quint16 bytes = 0;      // size on the wire in bytes (bits for functions 1 and 2)
    quint16 sBit = 0;       // bit field, inclusive (text protocol: byte range of the field)
    quint16 eBit = 0;
    float coff = 1;         // engineering value = raw value x coff
    quint16 bID = 0;
    quint16 reuse = 0;
    quint16 reOff = 0;
    QString joint;
    QList<quint16> jointIds; // the ids of joint, for vIds 1000..9999 only
};

#endif // PARACFGSTRUCT_H
