#ifndef FAKESETTINGSWINDOW_H
#define FAKESETTINGSWINDOW_H

#include <QTest>

#include "fakecommunicate.h"
#include "fakelanguage.h"
#include "formmain.h"
#include "wgtmsgbox_h.h"

// A settings page's data core: one row per id it holds, every write answered per id.
inline FakeCommunicate settingsCore()
{
    FakeCommunicate core;
    core.byId = true;
    core.answerWrites = true;
    core.writeSts = QStringLiteral("1");
    return core;
}

// The main window over a fake data core and fake words, shown, since the message boxes are its
// children.
class FakeSettingsWindow
{
    Q_DISABLE_COPY(FakeSettingsWindow)

public:
    FakeSettingsWindow() = default;
    ~FakeSettingsWindow() { close(); }

    bool open()
    {
        WgtMsgBox_H::setSelfCloseInterval(5000);
        m_main = new FormMain;
        m_main->m_communicate = &device;
        m_main->m_language = &language;
        m_main->show();
        return QTest::qWaitForWindowExposed(m_main);
    }

    void close()
    {
        if (!m_main)
            return;
        m_main->m_communicate = nullptr;
        m_main->m_language = nullptr;
        delete m_main;
        m_main = nullptr;
    }

    // Before each test: a fresh settings core, English words, a level 2 user.
    void reset()
    {
        device = settingsCore();
        language.prefix = QStringLiteral("en:");
        m_main->m_user.auth = 2;
        WgtMsgBox_H::setSelfCloseInterval(5000);
    }

    FormMain *window() const { return m_main; }

    FakeCommunicate device;
    FakeLanguage language;

private:
    FormMain *m_main = nullptr;
};

#endif // FAKESETTINGSWINDOW_H
