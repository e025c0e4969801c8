// upsctl: the device data core without window or shell, for tests and for debugging a line.
//
//   upsctl [--app-dir DIR] [--dev-file FILE] [--seconds N] [--interval MS]
//          [--dev-type T] [--dev-id I] [--read VIDLIST]... [--write VIDLIST=VALUE]...
//          [--repeat-writes]
//
// Runs from the program folder (default: where upsctl lies), takes the device file from FILE
// when given (it becomes the program's device file, as the connection bar writes it), connects, sends the
// writes once (with --repeat-writes again at every interval) and prints every interval the rows of each read and the link counter, one JSON
// object per line on stdout. Exit code 0 after the run, 1 when the device side did not start,
// 2 for bad arguments.
#include "probe.h"

#include "DataFolders.h"
#include "RecordDb.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <climits>
#include <cstdio>

namespace {

constexpr int kMaxSeconds = INT_MAX / 1000;

bool copyDeviceFile(const QString &from)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = source.readAll();
    QFile target(DataFolders::devProFile());
    // Flushed here: a write that did not reach the disk must not pass as copied.
    return target.open(QIODevice::WriteOnly | QIODevice::Truncate) && target.write(text) == text.size()
           && target.flush();
}

bool wholeNumber(const QString &text, int min, int max, int *out)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < min || value > max)
        return false;
    *out = value;
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
#ifdef QT_NO_DEBUG
    // The program's log rules: a release build shows only what went wrong; QT_LOGGING_RULES,
    // read after these, can still turn the rest on.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
#endif
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Runs the device data core headless and prints JSON lines."));
    parser.addHelpOption();
    const QCommandLineOption appDir(QStringLiteral("app-dir"), QStringLiteral("program folder"), QStringLiteral("DIR"),
                                    QCoreApplication::applicationDirPath());
    const QCommandLineOption devFile(QStringLiteral("dev-file"), QStringLiteral("device file to connect with"),
                                     QStringLiteral("FILE"));
    const QCommandLineOption seconds(QStringLiteral("seconds"), QStringLiteral("run time"), QStringLiteral("N"),
                                     QStringLiteral("5"));
    const QCommandLineOption interval(QStringLiteral("interval"), QStringLiteral("ms between reports"),
                                      QStringLiteral("MS"), QStringLiteral("1000"));
    const QCommandLineOption devType(QStringLiteral("dev-type"), QStringLiteral("device type"), QStringLiteral("T"),
                                     QStringLiteral("2"));
    const QCommandLineOption devId(QStringLiteral("dev-id"), QStringLiteral("device id"), QStringLiteral("I"),
                                   QStringLiteral("0"));
    const QCommandLineOption read(QStringLiteral("read"), QStringLiteral("vIdList to read every interval"),
                                  QStringLiteral("VIDLIST"));
    const QCommandLineOption write(QStringLiteral("write"), QStringLiteral("write once: VIDLIST=VALUE"),
                                   QStringLiteral("VIDLIST=VALUE"));
    const QCommandLineOption repeatWrites(QStringLiteral("repeat-writes"),
                                          QStringLiteral("send the writes again at every interval"));
    parser.addOptions({appDir, devFile, seconds, interval, devType, devId, read, write, repeatWrites});
    parser.process(app);

    Probe::Options options;
    options.reads = parser.values(read);
    options.repeatWrites = parser.isSet(repeatWrites);
    // The run time becomes milliseconds in an int; device type and id are bytes on the line.
    bool ok = wholeNumber(parser.value(seconds), 0, kMaxSeconds, &options.seconds)
              && wholeNumber(parser.value(interval), 50, INT_MAX, &options.intervalMs)
              && wholeNumber(parser.value(devType), 0, 255, &options.devType)
              && wholeNumber(parser.value(devId), 0, 255, &options.devId);
    for (const QString &w : parser.values(write)) {
        const int eq = w.indexOf(QLatin1Char('='));
        ok = ok && eq > 0;
        options.writes.append({w.left(eq), w.mid(eq + 1)});
    }
    if (!ok) {
        std::fprintf(stderr, "upsctl: bad arguments, see --help\n");
        return 2;
    }
    // A relative device file is the caller's; data files are relative to the program folder.
    const QString deviceFile = parser.isSet(devFile) ? QFileInfo(parser.value(devFile)).absoluteFilePath() : QString();
    if (!QDir::setCurrent(parser.value(appDir))) {
        std::fprintf(stderr, "upsctl: no program folder %s\n", qPrintable(parser.value(appDir)));
        return 2;
    }
    QDir().mkpath(QStringLiteral("data"));
    if (!deviceFile.isEmpty() && !copyDeviceFile(deviceFile)) {
        std::fprintf(stderr, "upsctl: device file %s not copied\n", qPrintable(deviceFile));
        return 2;
    }

    if (!openRecordDb())
        std::fprintf(stderr, "upsctl: %s did not open; nothing is recorded\n", qPrintable(DataFolders::recordDb()));
    int result = 0;
    {
        Probe probe(options);
        QObject::connect(&probe, &Probe::finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
        if (probe.start())
            app.exec();
        else
            result = 1;
    }
    closeRecordDb();
    return result;
}
