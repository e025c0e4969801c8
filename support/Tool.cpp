#include "Tool.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <climits>

namespace {

// Frame ids that pages send with fixed meanings (table reads, grid writes, S-Code download).
bool isReservedFrameId(int id)
{
    return id == 1200 || id == 1300 || id == 1400 || id == 100861;
}

} // namespace

int Tool::uniqueNumber()
{
    static QAtomicInt counter(0);
    int id = 0;
    do {
        // Added in 64 bits: the step past INT_MAX must not overflow an int.
        const qint64 next = qint64(counter.fetchAndAddOrdered(1)) + 1;
        if (next <= 0 || next > INT_MAX) {   // wrapped after 2^31 ids: start over above 0
            counter.storeRelaxed(0);
            id = 0;
            continue;
        }
        id = int(next);
    } while (id <= 0 || isReservedFrameId(id));
    return id;
}

bool Tool::Stringfilter(const QString &text, StrfilterEnum kind)
{
    switch (kind) {
    case eStrfilterDigits:
        if (text.isEmpty())
            return false;
        for (const QChar c : text) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        }
        return true;
    case eStrfilterNone:
        return true;
    }
    return false;
}

bool Tool::fileCreateFromRes(const QString &path, QIODevice::OpenModeFlag mode, const QString &resource)
{
    QFile source(resource);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = source.readAll();

    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    // Written beside the target and swapped in, so a failed write leaves the old file whole.
    QSaveFile target(path);
    if (!target.open(mode | QIODevice::WriteOnly))
        return false;
    // Qt 5 commits a file whose buffered bytes failed to reach the disk: flush first.
    if (target.write(content) != content.size() || !target.flush()) {
        target.cancelWriting();
        return false;
    }
    return target.commit();
}
