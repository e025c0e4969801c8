#ifndef FUZZSUPPORT_H
#define FUZZSUPPORT_H

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>

// What every fuzz target shares: a Qt application object, quiet logging and scratch files.
namespace FuzzSupport {

// Creates the application object once (the program folder is the target's own folder) and
// drops Qt's log output, which would otherwise cost most of the run; fatal messages still abort.
void start(int *argc, char ***argv);
// Copies the generated protocol database to cfg/proto.db of the working directory.
bool copyProtoDb();
// Replaces the file at path with the bytes; aborts when it cannot.
void writeFile(const QString &path, const uint8_t *data, size_t size);
QByteArray bytes(const uint8_t *data, size_t size);
// With UPS_FUZZ_WRITE_SEEDS=DIR set, writes the target's seeds into DIR and ends the process.
void writeSeedsIfAsked(const std::function<void(const QString &dir)> &write);

} // namespace FuzzSupport

// A property that must hold, checked in every build (the fuzz build has no NDEBUG promise).
#define FUZZ_CHECK(cond) \
    do { \
        if (!(cond)) \
            FuzzSupport::fail(#cond, __FILE__, __LINE__); \
    } while (false)

namespace FuzzSupport {
[[noreturn]] void fail(const char *what, const char *file, int line);
} // namespace FuzzSupport

#endif // FUZZSUPPORT_H
