/*
 * Sets up the process for a fuzz target, handles its scratch files and ends the run when something
 * breaks. start belongs in the fuzzer's initialise hook, ahead of the first input. writeFile and
 * fail print to stderr and abort, which the fuzzer records as a crash on the current input. The
 * paths in copyProtoDb are relative, so the working directory decides where its files land.
 */
#include "fuzzsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <cstdio>
#include <cstdlib>

namespace FuzzSupport {

namespace {

void quiet(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "fatal: %s\n", qPrintable(message));
        std::abort();
    }
}

} // namespace

void start(int *argc, char ***argv)
{
    static QCoreApplication *app = nullptr;
    if (app)
        return;
    // Off at the categories, so the messages are not even formatted.
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    qInstallMessageHandler(quiet);
    // QCoreApplication keeps a reference to *argc, so the caller's variables must outlive it; the
    // object is not deleted before the process ends.
    app = new QCoreApplication(*argc, *argv);
}

void writeSeedsIfAsked(const std::function<void(const QString &dir)> &write)
{
    const QByteArray dir = qgetenv("UPS_FUZZ_WRITE_SEEDS");
    if (dir.isEmpty())
        return;
    write(QString::fromLocal8Bit(dir));
    std::exit(0);
}

bool copyProtoDb()
{
    QDir().mkpath(QStringLiteral("cfg"));
    QDir().mkpath(QStringLiteral("data"));
    // QFile::copy does not overwrite, so a database left by an earlier run has to go first.
    QFile::remove(QStringLiteral("cfg/proto.db"));
    return QFile::copy(QStringLiteral(UPS_FUZZ_PROTO_DB), QStringLiteral("cfg/proto.db"));
}

void writeFile(const QString &path, const uint8_t *data, size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
}

QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), int(size));
}

void fail(const char *what, const char *file, int line)
{
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, what);
    std::abort();
}

} // namespace FuzzSupport
