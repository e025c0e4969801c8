#include "simpanel.h"

#include <algorithm>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include "DataFolders.h"
#include "LanguageInterface.h"
#include "LoginManageInterface.h"
#include "RecordDb.h"
#include "appstyle.h"
#include "barfixture.h"
#include "boxanswer.h"
#include "exportfiledialog.h"
#include "formmain.h"
#include "mydatabase.h"

namespace {

bool failed(const QString &what)
{
    qWarning().noquote() << "panel against the simulator:" << what;
    return false;
}

} // namespace

bool SimPanel::open()
{
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    const QStringList leftOver{BarFixture::devProPath(), QStringLiteral("data/devCfg.db"),
                               QStringLiteral("data/hislog.db"), QStringLiteral("data/tmphislog.db"),
                               DataFolders::userFile()};
    for (const QString &file : leftOver)
        QFile::remove(file);
    QDir().mkpath(Simulator::programLinkDir());
    qputenv("UPS_COM_DIR", Simulator::programLinkDir().toLocal8Bit());
    if (!openRecordDb())
        return failed(QStringLiteral("the record database did not open"));

    applyAppStyle();
    m_main = new FormMain;
    if (!m_main->m_language || !m_main->m_loginManage || !m_main->m_protocol || !m_main->m_database)
        return failed(QStringLiteral("a plug-in is missing from the program folder"));
    m_main->show();
    return QTest::qWaitForWindowExposed(m_main) || failed(QStringLiteral("the window was not shown"));
}

void SimPanel::close()
{
    ExportFileDialog::setAnswerForTests(nullptr);
    if (m_main) {
        FormMain::logout();
        QCoreApplication::processEvents();
        delete m_main;
        m_main = nullptr;
        closeRecordDb();
    }
    m_sim.stop();
}

bool SimPanel::startSimulator(int model)
{
    return m_sim.start(model, 1, Simulator::programLinkDir())
        || failed(QStringLiteral("the simulator of model %1 did not start").arg(model));
}

bool SimPanel::connect(int model)
{
    if (!m_sim.isRunning() && !startSimulator(model))
        return false;
    if (!(model == 2 || model == 3 ? connectBar(model) : startFromDeviceFile(model)))
        return false;
    return m_main->m_stack->currentIndex() == model
        || failed(QStringLiteral("page set %1 shown for model %2").arg(m_main->m_stack->currentIndex()).arg(model));
}

bool SimPanel::connectBar(int model)
{
    using namespace BarFixture;
    reshow();
    if (ports()->currentText() != QLatin1String("COM1"))
        return failed(QStringLiteral("the bar offers %1, not COM1").arg(ports()->currentText()));
    address()->setText(QStringLiteral("1"));
    models()->setCurrentIndex(model - 2);
    const QStringList texts = press(button());
    if (!texts.isEmpty())
        return failed(QStringLiteral("the connect answered ") + texts.join(QStringLiteral(" / ")));
    return bar()->isConnected() || failed(QStringLiteral("the bar is not connected"));
}

bool SimPanel::startFromDeviceFile(int model)
{
    BarFixture::writeDevPro(QStringLiteral(R"([{"devType":2,"devId":0,"proto":%1,"portType":1,"com":1,"addr":1,)"
                                           R"("baud":9600,"mode":0,"IP":"","port":0}])")
                                .arg(model)
                                .toUtf8());
    if (!g_dataBase.init())
        return failed(QStringLiteral("the data core did not start from the device file"));
    m_main->startPollTimer();
    m_main->showPageSet(model);
    return true;
}

bool SimPanel::disconnect()
{
    bool ok = true;
    if (BarFixture::bar()->isConnected()) {
        const QStringList texts = press(BarFixture::button());
        if (!texts.isEmpty())
            ok = failed(QStringLiteral("the disconnect answered ") + texts.join(QStringLiteral(" / ")));
        else if (BarFixture::bar()->isConnected())
            ok = failed(QStringLiteral("the bar is still connected"));
    } else {
        m_main->stopPollTimer();
        g_dataBase.stop(QStringLiteral("COM1"));
    }
    m_sim.stop();
    return ok;
}

bool SimPanel::logInAsFe()
{
    UserInfo fe;
    if (!m_main->m_loginManage->checkUser(QStringLiteral("FE"), QStringLiteral("Factory-6193"), fe))
        return failed(QStringLiteral("FE was refused"));
    m_main->loginsucceed(fe);
    QCoreApplication::processEvents();
    return true;
}

QStringList SimPanel::press(QAbstractButton *button, const QString &answer)
{
    BoxAnswer boxes(m_main, answer);
    button->click();
    QCoreApplication::processEvents();
    return boxes.texts;
}

void SimPanel::setChosenFile(const QString &path)
{
    ExportFileDialog::setAnswerForTests([path](const QString &) { return path; });
}

bool SimPanel::shoot(const QString &name)
{
    QTest::qWait(300);
    return saveShot(m_main, name);
}

QList<AlarmPoint> SimPanel::widestAlarms(int model, const QFont &font, int count) const
{
    // Only points the device raises itself: vId 1000 is the link state the data core keeps, and
    // a combined point (no register) follows its parts.
    QList<AlarmPoint> points;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("simpanel_alarms"));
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
    QSqlDatabase::removeDatabase(QStringLiteral("simpanel_alarms"));
    const QFontMetrics fm(font);
    const auto width = [&](const AlarmPoint &point) {
        return fm.horizontalAdvance(m_main->m_language->getWord(point.nameId));
    };
    std::stable_sort(points.begin(), points.end(),
                     [&](const AlarmPoint &a, const AlarmPoint &b) { return width(a) > width(b); });
    return points.mid(0, count);
}

bool SimPanel::raiseAlarms(const QList<AlarmPoint> &points)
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

bool saveShot(QWidget *w, const QString &name)
{
    const QString dir = QStringLiteral(UPS_ARTIFACT_DIR);
    QDir().mkpath(dir);
    return w->grab().save(dir + QLatin1Char('/') + name) || failed(QStringLiteral("%1 was not saved").arg(name));
}
