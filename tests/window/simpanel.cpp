/*
 * Runs the main window against the simulated device and answers each step with a bool, the reason
 * for a failure going out as a warning. open() builds the window, connect() starts the simulator
 * if none runs and brings up the device side by one of two routes, and disconnect() takes down
 * whichever route is in use. connect(), logInAsFe() and shoot() use the window without a null
 * check, so open() must have succeeded first.
 */
#include "simpanel.h"

#include <QCoreApplication>
#include <QDebug>
#include <QStackedWidget>
#include <QTest>

#include "LoginManageInterface.h"
#include "appstyle.h"
#include "barfixture.h"
#include "boxanswer.h"
#include "exportfiledialog.h"
#include "formmain.h"

namespace {

// Answers false so that a check can log and fail in one expression, as in "check || failed(...)".
bool failed(const QString &what)
{
    qWarning().noquote() << "panel against the simulator:" << what;
    return false;
}

} // namespace

bool SimPanel::open()
{
    if (!m_device.open())
        return false;

    applyAppStyle();
    m_main = new FormMain;
    // On this failure the window stays allocated; close(), which the destructor also calls,
    // deletes it.
    if (!m_main->m_language || !m_main->m_loginManage || !m_main->m_protocol || !m_main->m_database)
        return failed(QStringLiteral("a plug-in is missing from the program folder"));
    m_main->show();
    return QTest::qWaitForWindowExposed(m_main) || failed(QStringLiteral("the window was not shown"));
}

void SimPanel::close()
{
    // The answer set by setChosenFile() is static and would otherwise outlast this panel.
    ExportFileDialog::setAnswerForTests(nullptr);
    if (m_main) {
        FormMain::logout();
        QCoreApplication::processEvents();
        delete m_main;
        m_main = nullptr;
    }
    m_device.close();
}

bool SimPanel::connect(int model)
{
    // A running simulator is kept as it is, so a fault set on it beforehand still holds during the
    // new connect.
    if (!sim().isRunning() && !startSimulator(model))
        return false;
    if (!(model == 2 || model == 3 ? connectBar(model) : startFromDeviceFile(model)))
        return false;
    // Page sets are numbered like the models, so the stack's index must equal model.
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
    // The bar's list begins with model 2: model 2 is index 0, model 3 is index 1.
    models()->setCurrentIndex(model - 2);
    const QStringList texts = press(button());
    if (!texts.isEmpty())
        return failed(QStringLiteral("the connect answered ") + texts.join(QStringLiteral(" / ")));
    return bar()->isConnected() || failed(QStringLiteral("the bar is not connected"));
}

bool SimPanel::startFromDeviceFile(int model)
{
    if (!m_device.startDataCore(model))
        return false;
    m_main->startPollTimer();
    m_main->showPageSet(model);
    return true;
}

bool SimPanel::disconnect()
{
    // A failure is only remembered, so the simulator is stopped in either case.
    bool ok = true;
    if (BarFixture::bar()->isConnected()) {
        const QStringList texts = press(BarFixture::button());
        if (!texts.isEmpty())
            ok = failed(QStringLiteral("the disconnect answered ") + texts.join(QStringLiteral(" / ")));
        else if (BarFixture::bar()->isConnected())
            ok = failed(QStringLiteral("the bar is still connected"));
    } else {
        m_main->stopPollTimer();
        m_device.stopDataCore();
    }
    sim().stop();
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
    // Created before the click so that it is in place for a box opened during it.
    BoxAnswer boxes(m_main, answer);
    button->click();
    QCoreApplication::processEvents();
    return boxes.texts;
}

void SimPanel::setChosenFile(const QString &path)
{
    // The lambda holds its own copy of path, so the caller's string may go away.
    ExportFileDialog::setAnswerForTests([path](const QString &) { return path; });
}

bool SimPanel::shoot(const QString &name)
{
    QTest::qWait(300);
    return saveShot(m_main, name);
}

QList<AlarmPoint> SimPanel::widestAlarms(int model, const QFont &font, int count) const
{
    return m_device.widestAlarms(model, font, count, m_main->m_language);
}
