/*
 * Converts register values to text, tests bits and input, and reads files and the screen size. The
 * register-pair texts build on regPair, getRegAsciiStr on the byte helpers, and readJsonFile
 * parses what readFileText returns. The screen size is kept between calls: readScreenSize changes
 * it and getScreenSize reports it. Both random functions reseed Qt's generator on each call, which
 * also affects other users of qrand in the same thread.
 */
#include "Utilities.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegExp>
#include <QStringList>
#include <QTime>

#include <chrono>
#include <cstdio>

namespace {

int s_screenWidth = 1024;
int s_screenHeight = 600;

const int kScreenOutputLimit = 100;

quint32 regPair(quint16 low, quint16 high)
{
    // Widened before multiplying: low 1 and high 2 give 131073, and the largest pair, 4294967295,
    // still fits.
    return quint32(low) + quint32(high) * 65536u;
}

QString inputPattern(unsigned type)
{
    switch (type) {
    case 1: return QStringLiteral("^[0-9]+$");
    case 2: return QStringLiteral("^\\d*\\.?\\d+$");
    case 3: return QStringLiteral("^-?\\d*\\.?\\d+$");
    case 4: return QStringLiteral("[0-9a-zA-Z\\x4E00-\\x9FA5]*");
    case 5: return QStringLiteral("^[a-zA-Z0-9_]{3,16}$");
    default: return QString();
    }
}

} // namespace

int getRandNum()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now).count() % 1000000;
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    qsrand(uint(micros));
    return qrand();
    QT_WARNING_POP
}

void getScreenSize(int *width, int *height)
{
    // Either pointer may be null to skip that half.
    if (width)
        *width = s_screenWidth;
    if (height)
        *height = s_screenHeight;
}

QString getRegTimeStr(quint16 low, quint16 high)
{
    return QDateTime::fromSecsSinceEpoch(regPair(low, high)).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString getRegValueStr(quint16 low, quint16 high, double scale)
{
    return QString::number(double(regPair(low, high)) * scale, 'g', 6);
}

QString getRegUIntStr(quint16 low, quint16 high)
{
    return QString::number(regPair(low, high));
}

QString getConnectStateStr(quint16 state)
{
    switch (state) {
    case 1: return QString::fromUtf8("未连接");
    case 2: return QString::fromUtf8("已连接");
    default: return QString::fromUtf8("无效");
    }
}

quint8 getLowByte(quint16 word)
{
    return quint8(word & 0xFF);
}

quint8 getHighByte(quint16 word)
{
    return quint8(word >> 8);
}

QString getRegAsciiStr(const QVector<quint16> &registers, int count)
{
    QString text;
    const int n = qMin(count, registers.size());
    // Registers 0x4142, 0x4300, 0 give "ABC": the zero register ends the loop, and the NUL from
    // the low byte of 0x4300 is removed below.
    for (int i = 0; i < n && registers.at(i) != 0; ++i) {
        text.append(QChar(getHighByte(registers.at(i))));
        text.append(QChar(getLowByte(registers.at(i))));
    }
    text.remove(QChar(0));
    return text;
}

int getBitValue(int value, int bit)
{
    // The unsigned cast keeps the shift in 0 to 31 even for a negative bit: -1 becomes 31.
    return (value >> (unsigned(bit) % 32)) & 1;
}

unsigned setBitValue(unsigned value, int bit, int on)
{
    const unsigned mask = 1u << (unsigned(bit) % 32);
    if (on == 1)
        return value | mask;
    if (on == 0)
        return value & ~mask;
    return 0;
}

bool checkInput(const QString &text, unsigned type)
{
    if (type == 0)
        return true;
    QRegExp pattern(inputPattern(type));
    // exactMatch needs the whole text to fit, so the pattern of type 4 works without anchors.
    return pattern.exactMatch(text);
}

bool getJsonArray(const QJsonDocument &document, QJsonArray &out)
{
    // A document that holds an object or nothing gives an empty array, hence false.
    out = document.array();
    return !out.isEmpty();
}

int getRandCode()
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    qsrand(uint(QTime(0, 0).secsTo(QTime::currentTime())));
    // Gives 100000 to 999998.
    return qrand() % 899999 + 100000;
    QT_WARNING_POP
}

QString readFileText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QByteArray bytes = file.readAll();
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return QString::fromUtf8(bytes);
}

QString whyNoText(const QString &path)
{
    const QFileInfo info(path);
    // The order matters: a folder exists too, but as a file it would only fail to open, with a
    // less telling message.
    if (!info.exists())
        return QString();
    if (info.isDir())
        return QStringLiteral("is a folder");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot be read (%1)").arg(file.errorString());
    return file.size() == 0 ? QStringLiteral("is empty") : QStringLiteral("holds no text");
}

bool readJsonFile(const QString &path, QJsonDocument *out)
{
    QJsonParseError error;
    // An unreadable or empty file gives empty text, which is not valid JSON, so the result is
    // false and *out becomes a null document.
    const QJsonDocument document = QJsonDocument::fromJson(readFileText(path).toUtf8(), &error);
    if (out)
        *out = document;
    return error.error == QJsonParseError::NoError;
}

int readScreenSize()
{
    QProcess fbset;
    fbset.start(QStringLiteral("/usr/sbin/fbset"), QStringList());
    if (!fbset.waitForStarted(3000))
        return -1;
    // Together the two waits may block the caller for about six seconds.
    fbset.waitForFinished(3000);
    QByteArray geometry;
    const QList<QByteArray> lines = fbset.readAllStandardOutput().split('\n');
    for (const QByteArray &line : lines) {
        if (line.contains("geometry"))
            geometry.append(line).append('\n');
    }
    geometry.truncate(kScreenOutputLimit);
    if (geometry.isEmpty())
        return -1;
    int width = 0;
    int height = 0;
    // From "geometry 1024 600 ..." this reads 1024 and 600. The skipped parts are not counted, so
    // read is the number of sizes found; a width without a height is stored but still returns -1.
    const int read = std::sscanf(geometry.constData(), "%*[^0-9]%d%*[^0-9]%d", &width, &height);
    if (read >= 1)
        s_screenWidth = width;
    if (read >= 2)
        s_screenHeight = height;
    return read == 2 ? 0 : -1;
}
