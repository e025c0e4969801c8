#include "simpage.h"

#include <QCoreApplication>
#include <QDebug>

#include "corelanguage.h"
#include "eventtable.h"

bool SimPage::open()
{
    if (!m_language.language) {
        qWarning() << "against the simulator: the language plug-in is missing from the program folder";
        return false;
    }
    // As the main window does once the plug-in is loaded.
    setCoreLanguage(m_language.language);
    initEventTable();
    m_context.window.show();
    return m_device.open();
}

void SimPage::close()
{
    m_context.pollTimer.stop();
    m_device.close();
    setCoreLanguage(nullptr);
}

bool SimPage::connect(int model)
{
    if (!m_device.sim().isRunning() && !m_device.startSimulator(model))
        return false;
    if (!m_device.startDataCore(model))
        return false;
    m_context.context.startPollTimer();
    return true;
}

void SimPage::logInAsFe()
{
    UserInfo fe;
    fe.usr = QStringLiteral("FE");
    fe.auth = 3;
    m_context.logIn(fe);
    QCoreApplication::processEvents();
}

