/*
 * Bundles the fakes for page tests and puts them and the shared module globals back to a known
 * start, with helpers that stand in for the poll timer and for posted events.
 */
#ifndef MODFIXTURE_H
#define MODFIXTURE_H

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include "fakecommunicate.h"
#include "fakelanguage.h"
#include "fakeparagroups.h"
#include "modglobals.h"
#include "testcontext.h"

// A test context whose data core, language and protocol are stand-ins the tests fill.
struct ModFixture {
    FakeLanguage language;
    FakeCommunicate image;
    FakeParaGroups protocol;
    // Keeps pointers to image and language, so it has to be declared after them.
    TestContext ctx{&image, &language};

    ModFixture() { ctx.context.protocol = &protocol; }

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

    // Raises the timer's signal by name, so a poll happens at once and without waiting.
    void tick() { QMetaObject::invokeMethod(&ctx.pollTimer, "timeout"); }

    static void send(QObject *target, int type)
    {
        QEvent event{QEvent::Type(type)};
        QCoreApplication::sendEvent(target, &event);
    }
};

#endif // MODFIXTURE_H
