/*
 * Runs the simulated UPS and the real data core for a test, and picks and raises alarms on it. The
 * folder is cleaned and the record database opened first; then the simulator is started, and the
 * data core after it from a freshly written device file. Alarms are chosen from the configuration
 * database and raised by text commands to the simulator.
 */
#include "simdevice.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include "DataFolders.h"
#include "LanguageInterface.h"
#include "RecordDb.h"
#include "mydatabase.h"

namespace {

QString devProPath()
{
    return DataFolders::inProgramDir(DataFolders::devProFile());
}

bool failed(const QString &what)
{
    qWarning().noquote() << "against the simulator:" << what;
    return false;
}

} // namespace

// The working directory is set before the removals, so a relative path among them resolves in the
// program folder.
bool SimDevice::open()
{
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    const QStringList leftOver{devProPath(), DataFolders::devCfgDb(), DataFolders::hisLogDb(),
                               DataFolders::tmpHisLogDb(), DataFolders::userFile()};
    for (const QString &file : leftOver)
        QFile::remove(file);
    QDir().mkpath(Simulator::programLinkDir());
    qputenv("UPS_COM_DIR", Simulator::programLinkDir().toLocal8Bit());
    m_open = openRecordDb();
    return m_open || failed(QStringLiteral("the record database did not open"));
}

// The data core stops while its record database is still open. The simulator is stopped outside
// the check, because startSimulator does not depend on open() having succeeded.
void SimDevice::close()
{
    if (m_open) {
        stopDataCore();
        closeRecordDb();
        m_open = false;
    }
    m_sim.stop();
}

bool SimDevice::startSimulator(int model)
{
    return m_sim.start(model, 1, Simulator::programLinkDir())
        || failed(QStringLiteral("the simulator of model %1 did not start").arg(model));
}

bool SimDevice::startDataCore(int model)
{
    // The two raw strings join into one JSON array with a single device; for model 2 it contains
    // "proto":2.
    const QByteArray device = QStringLiteral(R"([{"devType":2,"devId":0,"proto":%1,"portType":1,"com":1,"addr":1,)"
                                             R"("baud":9600,"mode":0,"IP":"","port":0}])")
                                  .arg(model)
                                  .toUtf8();
    QDir().mkpath(QFileInfo(devProPath()).path());
    QFile file(devProPath());
    // Comparing the length also catches a file that was only partly written.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(device) != device.size())
        return failed(QStringLiteral("the device file was not written"));
    // Flushes the text to disk before init() reads the file.
    file.close();
    return g_dataBase.init() || failed(QStringLiteral("the data core did not start from the device file"));
}

void SimDevice::stopDataCore()
{
    g_dataBase.stop(QStringLiteral("COM1"));
}

// Returns fewer than count points if the configuration has no more, and none if the database does
// not open. The language must not be null, as the sort asks it for each name.
QList<AlarmPoint> SimDevice::widestAlarms(int model, const QFont &font, int count, LanguageInterface *language) const
{
    // Only points the device raises itself: vId 1000 is the link state the data core keeps, and
    // a combined point (no register) follows its parts.
    QList<AlarmPoint> points;
    {
        // The inner block ends the life of the query and the handle before removeDatabase, which
        // would otherwise warn that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("simdevice_alarms"));
        db.setDatabaseName(QCoreApplication::applicationDirPath() + QStringLiteral("/cfg/proto.db"));
        if (db.open()) {
            QSqlQuery query(db);
            query.prepare(QStringLiteral("SELECT vId, vNameId FROM DEVPROTO WHERE devType = 2 AND protoId = ? "
                                         "AND aLevel >= 3 AND vId > 1000 AND rFunc <> '' ORDER BY vId"));
            query.addBindValue(model);
            query.exec();
            while (query.next())
                points.append({query.value(0).toInt(), query.value(1).toInt()});
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("simdevice_alarms"));
    const QFontMetrics fm(font);
    const auto width = [&](const AlarmPoint &point) { return fm.horizontalAdvance(language->getWord(point.nameId)); };
    // Equal widths keep their vId order, so the choice is repeatable. If points 1001, 1002 and
    // 1003 measure 80, 120 and 80, a count of 2 gives 1002 and then 1001.
    std::stable_sort(points.begin(), points.end(),
                     [&](const AlarmPoint &a, const AlarmPoint &b) { return width(a) > width(b); });
    return points.mid(0, count);
}

// Each point is noted only once the simulator has answered ok, so after a failure halfway the next
// call still clears those that were raised. If a clear fails, the whole list is kept.
bool SimDevice::raiseAlarms(const QList<AlarmPoint> &points)
{
    for (int point : qAsConst(m_raised)) {
        if (!m_sim.command(QStringLiteral("alarm clear %1").arg(point)).startsWith(QLatin1String("ok")))
            return failed(QStringLiteral("alarm %1 was not cleared").arg(point));
    }
    m_raised.clear();
    for (const AlarmPoint &point : points) {
        if (!m_sim.command(QStringLiteral("alarm raise %1").arg(point.vId)).startsWith(QLatin1String("ok")))
            return failed(QStringLiteral("alarm %1 was not raised").arg(point.vId));
        m_raised.append(point.vId);
    }
    return true;
}

// The picture format follows from the suffix of name, so name needs one such as .png.
bool saveShot(QWidget *w, const QString &name)
{
    const QString dir = QStringLiteral(UPS_ARTIFACT_DIR);
    QDir().mkpath(dir);
    return w->grab().save(dir + QLatin1Char('/') + name) || failed(QStringLiteral("%1 was not saved").arg(name));
}
