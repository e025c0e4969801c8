#ifndef DATACOREFIXTURE_H
#define DATACOREFIXTURE_H

#include "devicefile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// A small protocol configuration written to cfg/proto.db of the working directory:
//  - the local device (0, 1) with the fixed indexes of the panel (5 alarm JSON, 38 to 41
//    counts, 48 device file, 51 recorder interval, 80 reset flag, 81/82 clearing commands);
//  - a UPS model (2, 2), laid out by the Ups* indexes below;
//  - a text-protocol model (2, 4) and a "DIO" model (2, 5).
namespace Fixture {

enum UpsIndex {
    UpsProtocol = 0,
    UpsTrans = 4,
    UpsComm = 5,        // vId 1000, level 3, default "100" (history copy on)
    UpsSummary = 6,     // vId 1001
    UpsLevel1 = 7,      // vId 1002
    UpsLevel2 = 8,      // vId 1003
    UpsLevel3 = 9,      // vId 1004, bID 3
    UpsLevel4 = 10,     // vId 1005
    UpsCombined = 11,   // vId 1006, level 3, joint "1007"
    UpsPlain = 12,      // vId 1007, no alarm level
    UpsVolts = 13,      // vId 10000, vPrec 10, level 1, dBase, limits 0..1000
    UpsText = 14,       // vId 10001, text "hello"
    UpsTemplate = 15,   // vId 10002, text template "Ubat=$10000f1V"
    UpsLimited = 16,    // vId 10003, dBase, limits 0..100
    UpsSnapshot = 17,   // vId 10004, level 2, vPrec 1000
    UpsJsonText = 18,   // vId 10005, text holding a JSON array
    UpsSetDevice = 19,  // vId 20000, wFunc 6, limits 0..50, default 10
    UpsSetMapped = 20,  // vId 20001, no wFunc, map "0:12;1:13", default 1
    UpsSetText = 21,    // vId 20002, text, no wFunc, default "abc"
    UpsSetTextDev = 22, // vId 20003, text, wFunc 16
    UpsSetBadFunc = 23, // vId 20004, wFunc 3
    UpsSetLocal = 24,   // vId 20005, no wFunc, vPrec 10, default "12.5"
    UpsSetDevice2 = 25  // vId 20006, wFunc 16, limits 0..100
};

// Creates cfg/ and data/, writes cfg/proto.db and removes data/devCfg.db and data/devPro.
void prepareFolders();
// One UPS of model 2 as the connection bar writes it.
QByteArray upsDevice(int devId = 0, int proto = 2, int portType = 1);
// A devCfg row's stored def, or a null text when the row is missing.
QString storedDef(int devType, int devId, int vId);
// The rows of a record table as "v1,v2,..." without the id column.
QStringList tableRows(const QString &table);

} // namespace Fixture

#endif // DATACOREFIXTURE_H
