#ifndef SETTINGSCONTEXT_H
#define SETTINGSCONTEXT_H

#include <QTest>

#include "fakecommunicate.h"
#include "fakelanguage.h"
#include "testcontext.h"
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

// An application context over a fake data core and fake words, its window shown, since the
// message boxes are its children.
class SettingsContext
{
    Q_DISABLE_COPY(SettingsContext)

public:
    SettingsContext() = default;

    bool open()
    {
        WgtMsgBox_H::setSelfCloseInterval(5000);
        app.window.show();
        return QTest::qWaitForWindowExposed(&app.window);
    }

    // Before each test: a fresh settings core, English words, a level 2 user.
    void reset()
    {
        device = settingsCore();
        language.prefix = QStringLiteral("en:");
        app.context.user.auth = 2;
        WgtMsgBox_H::setSelfCloseInterval(5000);
    }

    QWidget *window() { return &app.window; }

    FakeCommunicate device;
    FakeLanguage language;
    TestContext app{&device, &language};
};

#endif // SETTINGSCONTEXT_H
