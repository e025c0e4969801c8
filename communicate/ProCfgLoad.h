#ifndef PROCFGLOAD_H
#define PROCFGLOAD_H

#include "ParaCfgStruct.h"
#include "ProCfgStruct.h"

#include <QByteArray>
#include <QList>
#include <QLoggingCategory>
#include <QString>

// The configuration loader's category: warnings shown, debug output off unless a rule enables it.
Q_DECLARE_LOGGING_CATEGORY(lcProLoad)

// The protocol configurations of the device types in use, and the value codec they drive.
//
// loadProCfg() reads one (devType, protoId) configuration from table DEVPROTO of the protocol
// database (read-only) and the device's stored alarm levels and defaults from table devCfg of the
// device configuration database (created, seeded and realigned here), both named by DataFolders and
// relative to the working directory. Configurations go into one program-wide list whose index is
// the cfgIndex a device keeps; the list only grows, is filled in the GUI thread before the worker
// runs and is read without locks afterwards. Devices of one type and model share the configuration
// loaded first; their own aLevel/def values live in their devCfg rows, one row per parameter in vId
// order; read them "order by vId" so row i belongs to parameter i. Stored rows that do not line up
// with the parameters (another count, another vId at some position, or engine rows, vIds 0 to 4,
// that differ from the model's) are rewritten in one transaction: shared vIds keep their stored
// values, new vIds and the engine rows take the model's.
class ProCfgLoad
{
public:
    ProCfgLoad() = delete;

    // True when both files opened and DEVPROTO holds at least one row for the pair. Afterwards
    // devCfg holds exactly one row per parameter for (devType, devId), in vId order.
    static bool loadProCfg(quint8 devType, quint8 protoId, quint8 devId);
    // A device configuration database that is no SQLite database, fails its quick check or
    // holds tables but no devCfg of the expected columns would keep every device from starting:
    // it is renamed aside (FileAside::keep), with a warning naming both files, so loadProCfg
    // builds a new one from the protocol configuration as on a first start. False only when
    // such a file could not be moved. Run before the first loadProCfg of a start-up, with no
    // connection to the file open.
    static bool setAsideDamagedDevCfg();
    static int findCfgIndex(quint8 devType, quint8 protoId);
    // Null when cfgIndex is not below the list's size.
    static ProCfgStruct *getCfg(quint8 cfgIndex);
    // Index of vId in the configuration by the dense vId groups, -1 when absent.
    static int getParaIndex(quint8 cfgIndex, quint16 vId);
    // The same in a configuration already at hand, for a pass over many ids.
    static int getParaIndex(const ProCfgStruct &cfg, quint16 vId);
    static bool hasCfg(quint8 devType, quint8 protoId);
    static quint16 getParaCount(quint8 devType, quint8 protoId);

    // Value codec, pure functions of the parameter record.
    //
    // Encodes value / coff by the parameter's pvType into the bytes as sent on the wire
    // (integer codes round half up in 64 bits and keep the low 8, 16 or 32 bits): 1 byte for
    // code 0, 2 for codes 1 to 4, 4 for codes 5 to 8 and 13 to 15. For a register write of
    // code 0 the byte is the register's low byte. False, out unchanged, for codes without an
    // encoding, a coff of 0 or a value that is not finite.
    static bool valToBytes(const ParaCfgStruct &para, double value, QByteArray *out);
    // Decodes a numeric parameter from data (wire order, from the parameter's first byte):
    // raw gets the whole value, result the scaled bit field passed through the value map
    // (unless disp is 7). False, nothing written, for text codes, codes without decoding, an
    // invalid bit field or too few bytes.
    static bool bytesToVal(const ParaCfgStruct &para, const QByteArray &data, double *result, double *raw);
    // Decodes a text parameter (codes 9 to 12, `bytes` bytes). False, nothing written, otherwise.
    static bool bytesToVal(const ParaCfgStruct &para, const QByteArray &data, QString *result);
    // The value mapped to x (0 when no item matches).
    static double mapReadVal(const QString &map, double x);
    // The key mapped to y (y itself when no item matches).
    static double mapWriteVal(const QString &map, double y);
};

#endif // PROCFGLOAD_H
