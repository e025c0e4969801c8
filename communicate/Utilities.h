#ifndef UTILITIES_H
#define UTILITIES_H

#include <QJsonArray>
#include <QJsonDocument>
#include <QString>
#include <QVector>
#include <QtGlobal>

// Small helpers of the device data core: random numbers, the screen size, register-pair texts,
// byte and bit helpers, input checks and file readers.

// A pseudo-random number, the generator seeded from the current microseconds (frame ids).
int getRandNum();
// The screen size the panel works with: 1024 x 600 unless readScreenSize() changed it.
void getScreenSize(int *width, int *height);

// A register pair is low + high x 65536.
QString getRegTimeStr(quint16 low, quint16 high);        // local time "yyyy-MM-dd hh:mm:ss"
QString getRegValueStr(quint16 low, quint16 high, double scale); // 'g', 6 digits
QString getRegUIntStr(quint16 low, quint16 high);
QString getConnectStateStr(quint16 state);
quint8 getLowByte(quint16 word);
quint8 getHighByte(quint16 word);
// Two Latin-1 characters per register, high byte first, ending before the first zero register
// and after count registers; NUL characters are dropped.
QString getRegAsciiStr(const QVector<quint16> &registers, int count);
// Bit numbers are taken modulo 32.
int getBitValue(int value, int bit);
// on 1 sets the bit, 0 clears it; any other on gives 0.
unsigned setBitValue(unsigned value, int bit, int on);
// Whether the whole text is of the input type: 0 anything, 1 digits, 2 unsigned decimal,
// 3 signed decimal, 4 digits/Latin letters/CJK ideographs (may be empty), 5 a name of 3 to 16
// letters, digits or underscores; higher types accept only the empty text.
bool checkInput(const QString &text, unsigned type);
// out = the document's array; true when it is not empty.
bool getJsonArray(const QJsonDocument &document, QJsonArray &out);
// A six-digit code, the generator seeded from the seconds since midnight.
int getRandCode();
// The file's text up to its first NUL byte, as UTF-8; empty when it cannot be read.
QString readFileText(const QString &path);
// Why readFileText gives the empty text for a file that is there ("is a folder", "cannot be
// read (...)", "is empty", "holds no text"); empty when there is no file.
QString whyNoText(const QString &path);
// True when the file's text parses as JSON.
bool readJsonFile(const QString &path, QJsonDocument *out);
// Reads the framebuffer geometry from /usr/sbin/fbset into the stored screen size:
// 0 when width and height were read, -1 otherwise (also when the program is missing).
int readScreenSize();

#endif // UTILITIES_H
