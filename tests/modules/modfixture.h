#ifndef MODFIXTURE_H
#define MODFIXTURE_H

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include "fakecommunicate.h"
#include "fakelanguage.h"
#include "fakeparagroups.h"
#include "formmain.h"
#include "modglobals.h"

// A main window whose data core, language and protocol are stand-ins the tests fill.
struct ModFixture {
    FormMain *main = nullptr;
    FakeLanguage language;
    FakeCommunicate image;
    FakeParaGroups protocol;
    CommunicateInterface *realCore = nullptr;

    void start()
    {
        main = new FormMain;
        realCore = main->m_communicate;
        main->m_language = &language;
        main->m_communicate = &image;
        main->m_protocol = &protocol;
    }

    void stop()
    {
        main->m_language = nullptr;
        main->m_communicate = realCore;
        main->m_protocol = nullptr;
        delete main;
    }

    void reset()
    {
        image = FakeCommunicate();
        image.byId = true;
        protocol.clear();
        language.prefix = QStringLiteral("en:");
        modCurrentId = 1;
        modPresentList.clear();
        modCount = 0;
    }

    void tick() { QMetaObject::invokeMethod(main->m_timer, "timeout"); }

    static void send(QObject *target, int type)
    {
        QEvent event{QEvent::Type(type)};
        QCoreApplication::sendEvent(target, &event);
    }
};

#endif // MODFIXTURE_H
