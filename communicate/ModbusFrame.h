#ifndef MODBUSFRAME_H
#define MODBUSFRAME_H

#include <QByteArray>
#include <QString>
#include <QVector>
#include <QtGlobal>

// Modbus master frames, RTU (CRC-16/MODBUS) and ASCII (LRC): pure functions, bytes in and out.

// The largest data area a reply may fill: register bytes or unpacked coils.
constexpr int kModbusDataCapacity = 256;

struct ModbusFrameStruct {
    quint8 addr = 0;     // slave address
    int mode = 0;        // 1 ASCII, anything else RTU
    int func = 0;        // function code; its low byte is sent
    quint16 start = 0;   // first register or coil
    quint16 quantity = 0;
    quint16 value = 0;   // function 5: 1 on, else off; functions 6 and 0x68: the register value
    // function 15: one byte per coil, 1 on; functions 16 and 0x69: 2 x quantity bytes, each
    // register high byte first (as ProCfgLoad::valToBytes lays them out)
    QByteArray data;
};

// Replaces out with the complete request frame. False, out empty, when data holds fewer coils
// or register bytes than quantity asks for.
bool modbusBuildFrame(const ModbusFrameStruct &frame, QByteArray *out);

// Checks response against the request it answers (both as on the line, in the framing of
// mode). When valid: data receives the reply's values (registers as sent, high byte first;
// coils unpacked one byte 0/1 each), info (may be null) the request's func and start, and the
// result is true. Invalid replies, and replies whose data would exceed capacity bytes, give
// false with data and info untouched.
bool modbusCheckResponse(int mode, const QByteArray &request, const QByteArray &response,
                         QByteArray *data, ModbusFrameStruct *info, int capacity = kModbusDataCapacity);

// True when response is a well-formed exception reply to request: the same slave, the
// request's function with bit 7 set, one exception code and a valid check.
bool modbusIsExceptionReply(int mode, const QByteArray &request, const QByteArray &response);
// True when response is exactly one whole reply to request, in the framing of mode: the
// request's slave, its function or that function's exception form, the length the function
// and the request's quantity give, and a valid CRC or LRC. Known functions: reads 1 to 4 and
// 0x66 (history, six registers), writes 5, 6, 0x68, 15, 16 and 0x69; any other is never whole.
bool modbusIsWholeReply(int mode, const QByteArray &request, const QByteArray &response);
// The framing of a frame as it goes on the line: 1 (ASCII) for a valid ASCII frame, else 0.
int modbusFramingOf(const QByteArray &frame);
// The silence that keeps two frames apart on a line of baud: 3.5 characters of 11 bits in
// whole ms, rounded up, and 2 ms at least (also for a baud rate of 0 or less).
int modbusFrameSilenceMs(int baud);
// The size a complete RTU reply starting with these bytes has, told by its function code:
// 0 while the bytes are too few to tell, -1 for a function no reply of ours carries.
int modbusRtuReplySize(const QByteArray &head);
// True when bytes are exactly one RTU reply of a known function with a valid CRC.
bool modbusRtuReplyComplete(const QByteArray &bytes);

// CRC-16/MODBUS with its low byte in the high half, so sending high byte first gives the wire
// order; 0xFFFF for no bytes.
quint16 crc16Make(const QByteArray &bytes);
// expected is the two received check bytes as first x 256 + second.
bool crc16Check(const QByteArray &bytes, quint16 expected);
// Two's complement of the 8-bit sum; 0 for no bytes.
quint8 lrcMake(const QByteArray &bytes);
bool lrcCheck(const QByteArray &bytes, quint8 lrc);
// Upper-case digit of the low four bits.
char hexDigit(int value);
// Two digits of either case; a character that is no digit counts 0.
quint8 hexPairToByte(char high, char low);

// The rest of the frame kit.
// 1 for bit functions (1, 2), 2 for register reads (3, 4), else 0.
int modbusFuncClass(quint8 func);
// The LRC over the bytes taken as signed; equal to lrcMake.
quint8 lrcMakeSigned(const QByteArray &bytes);
// Hexadecimal digits (either case), most significant first; an invalid digit counts 0.
quint32 hexTextToInt(const QByteArray &digits);
int hexCharValue(char c);
// The digit of a value below 10, else '0'.
char decDigit(quint8 value);
// Exchanges the two bytes of each pair; an odd last byte is copied as it is.
QByteArray swapBytePairs(const QByteArray &src);
// Parses a decimal text whose byte pairs are exchanged; false when it is no number.
bool swappedDecToInt(const QByteArray &text, quint32 *out);
// n random letters a to z.
QString randomLetters(int n);
// One value from register words by type name ("uint16", "int16", "uint32" first word high,
// "uint32_big" second word high, "int32", "float" first word high and rounded), times scale,
// bits sBit..eBit, then mapped through "raw,result;raw,result" (parentheses and blanks
// ignored). 0 for another type name or too few words.
quint16 decodeTypedValue(const QVector<quint16> &words, const QString &type, double scale,
                         quint8 sBit, quint8 eBit, const QString &map);

#endif // MODBUSFRAME_H
