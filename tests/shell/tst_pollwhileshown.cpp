/*
 * Checks when a poll helper reads for its view, with a real timer from TestContext and counting
 * lambdas in place of device reads. The table-driven tests feed step strings, frame ids, link
 * states or owner events to a PollWhileShown and compare the counts. Ticks come from tick(), which
 * runs the shared timer in m_app and stops it again, so nothing polls between calls. A local
 * FakeCommunicate put into m_app.context has to be taken out again, because m_app outlives the
 * test function.
 */
#include <QSignalSpy>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <memory>

#include "CustomEventType.h"
#include "fakecommunicate.h"
#include "pollwhileshown.h"
#include "testcontext.h"

class TstPollWhileShown : public QObject
{
    Q_OBJECT

private slots:
    void pollsWhileShown_data();
    void pollsWhileShown();
    void endsWithItsOwner();
    void accepts_data();
    void accepts();
    void readsOnlyWhileTheDeviceAnswers_data();
    void readsOnlyWhileTheDeviceAnswers();
    void followsItsOwner_data();
    void followsItsOwner();

private:
    // Runs the shared poll timer for a few ticks and returns how many there were.
    int tick();

    // Starts with neither a data core nor words; tests that need a core set context.communicate
    // themselves.
    TestContext m_app{nullptr, nullptr};
};

int TstPollWhileShown::tick()
{
    // The spy counts the same timeouts the helpers poll on, and the wait ends at three or more, so
    // callers multiply by the returned count instead of assuming 3.
    QSignalSpy ticks(&m_app.pollTimer, &QTimer::timeout);
    m_app.pollTimer.start(5);
    if (!QTest::qWaitFor([&] { return ticks.count() >= 3; }))
        qWarning() << "the poll timer did not tick";
    m_app.pollTimer.stop();
    return ticks.count();
}

void TstPollWhileShown::pollsWhileShown_data()
{
    // s: shown(), q: shown(false), h: hidden()
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("pollsAtOnce");
    QTest::addColumn<int>("pollsPerTick");

    QTest::newRow("never shown") << "" << 0 << 0;
    QTest::newRow("shown") << "s" << 1 << 1;
    // The second shown() reads at once again but must not subscribe to the timer twice: 2 polls at
    // once, still 1 per tick.
    QTest::newRow("shown twice") << "ss" << 2 << 1;
    QTest::newRow("shown, hidden") << "sh" << 1 << 0;
    QTest::newRow("shown, hidden, shown") << "shs" << 2 << 1;
    QTest::newRow("shown, hidden twice, shown") << "shhs" << 2 << 1;
    QTest::newRow("shown, hidden, shown, hidden") << "shsh" << 2 << 0;
    QTest::newRow("hidden first") << "hs" << 1 << 1;
    QTest::newRow("shown without a read") << "q" << 0 << 1;
    QTest::newRow("without a read, then shown") << "qs" << 1 << 1;
}

void TstPollWhileShown::pollsWhileShown()
{
    QFETCH(QString, steps);
    QFETCH(int, pollsAtOnce);
    QFETCH(int, pollsPerTick);

    QObject owner;
    int polls = 0;
    PollWhileShown poll(&owner, [&polls] { ++polls; });
    for (const QChar step : steps) {
        if (step == QLatin1Char('s'))
            poll.shown();
        else if (step == QLatin1Char('q'))
            poll.shown(false);
        else
            poll.hidden();
    }
    QCOMPARE(polls, pollsAtOnce);
    QCOMPARE(poll.active(), pollsPerTick > 0);

    // Dropping the polls made at once leaves the ones from ticks: 3 ticks with pollsPerTick 1 must
    // give 3, with 0 none.
    polls = 0;
    const int ticks = tick();
    QCOMPARE(polls, ticks * pollsPerTick);
}

void TstPollWhileShown::endsWithItsOwner()
{
    int polls = 0;
    {
        // First lifetime order: poll is declared after owner, so it is destroyed before it.
        QObject owner;
        PollWhileShown poll(&owner, [&polls] { ++polls; });
        poll.shown(false);
    }
    // Second order: the owner dies first and the helper stays in scope during the ticks, so the
    // owner's end must have cut its callback off. shown(false) keeps polls at 0 until then.
    auto owner = std::make_unique<QObject>();
    PollWhileShown outlived(owner.get(), [&polls] { ++polls; });
    outlived.shown(false);
    owner.reset();

    tick();
    QCOMPARE(polls, 0);
}

void TstPollWhileShown::accepts_data()
{
    // The reply carries the frame id of read number replyTo (1 the first) of reads sent, or
    // fixedId when the view reads with a fixed id.
    QTest::addColumn<int>("reads");
    QTest::addColumn<int>("replyTo");
    QTest::addColumn<int>("fixedId");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("expectedRows");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("last read, expected rows") << 1 << 1 << 0 << 3 << 3 << true;
    QTest::newRow("last of three reads") << 3 << 3 << 0 << 1 << 1 << true;
    QTest::newRow("stale frame id") << 2 << 1 << 0 << 1 << 1 << false;
    QTest::newRow("foreign frame id") << 1 << 2 << 0 << 1 << 1 << false;
    QTest::newRow("one row short") << 1 << 1 << 0 << 2 << 3 << false;
    QTest::newRow("one row too many") << 1 << 1 << 0 << 4 << 3 << false;
    QTest::newRow("no row") << 1 << 1 << 0 << 0 << 1 << false;
    QTest::newRow("any row count") << 1 << 1 << 0 << 7 << -1 << true;
    // No read has been sent, so frameId() is 0 and the reply carries 0 too; equal ids must still
    // be refused here.
    QTest::newRow("nothing read yet, frame 0") << 0 << 0 << 0 << 1 << -1 << false;
    QTest::newRow("fixed frame id") << 0 << 0 << 1400 << 2 << 2 << true;
    QTest::newRow("fixed frame id, wrong rows") << 0 << 0 << 1400 << 1 << 2 << false;
}

void TstPollWhileShown::accepts()
{
    QFETCH(int, reads);
    QFETCH(int, replyTo);
    QFETCH(int, fixedId);
    QFETCH(int, rows);
    QFETCH(int, expectedRows);
    QFETCH(bool, accepted);

    QObject owner;
    PollWhileShown poll(&owner, [] {});
    QList<int> sent;
    for (int i = 0; i < reads; ++i)
        sent.append(poll.nextFrameId());
    QCOMPARE(poll.frameId(), sent.isEmpty() ? 0 : sent.last());
    // Picks the id the reply carries: replyTo 1 of 2 reads gives the older, stale id, while
    // replyTo 0 gives 0.
    int replyId = replyTo >= 1 && replyTo <= sent.size() ? sent.at(replyTo - 1) : 0;
    // A replyTo beyond the reads sent makes an id this helper never handed out: with 1 read and
    // replyTo 2 it is the last id plus 1.
    if (replyTo > sent.size() && !sent.isEmpty())
        replyId = sent.last() + 1;
    if (fixedId) {
        poll.setFrameId(fixedId);
        replyId = fixedId;
    }
    QCOMPARE(poll.accepts(replyId, rows, expectedRows), accepted);
}

void TstPollWhileShown::readsOnlyWhileTheDeviceAnswers_data()
{
    // The device's communication state as the data core answers it: "1" answering, "2" the link
    // counter at 0, no reply at all without a device (after a disconnect).
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("withCore");
    QTest::addColumn<bool>("reads");
    QTest::newRow("answering") << "1" << true << true;
    QTest::newRow("link lost") << "2" << true << false;
    QTest::newRow("no device") << "" << true << false;
    QTest::newRow("no data core") << "1" << false << false;
}

void TstPollWhileShown::readsOnlyWhileTheDeviceAnswers()
{
    QFETCH(QString, state);
    QFETCH(bool, withCore);
    QFETCH(bool, reads);

    FakeCommunicate core;
    core.linkState = state;
    m_app.context.communicate = withCore ? &core : nullptr;
    QObject owner;
    int polls = 0;
    int blanks = 0;
    PollWhileShown gated(&owner, [&polls] { ++polls; }, [&blanks] { ++blanks; });
    PollWhileShown plain(&owner, [] {});
    gated.shown();
    plain.shown();
    gated.poll();
    const int ticks = tick();
    // Taken out before the checks, since a failing QCOMPARE returns at once and would leave m_app
    // pointing at the destroyed core.
    m_app.context.communicate = nullptr;

    // Asked before every read, at show, at once and on every tick; a view without a blank
    // state is never asked.
    const int rounds = 2 + ticks;
    // With 3 ticks rounds is 5, and the plain helper adds nothing to linkReads. Without a core
    // there is nobody to ask, yet the gated view still blanks 5 times.
    QCOMPARE(core.linkReads, withCore ? rounds : 0);
    QCOMPARE(polls, reads ? rounds : 0);
    QCOMPARE(blanks, reads ? 0 : rounds);
}

void TstPollWhileShown::followsItsOwner_data()
{
    QTest::addColumn<bool>("withRetranslate");
    QTest::addColumn<int>("readsOnShow");
    QTest::newRow("one read on show") << true << 1;
    QTest::newRow("two reads on show") << true << 2;
    QTest::newRow("no words of its own") << false << 1;
}

void TstPollWhileShown::followsItsOwner()
{
    QFETCH(bool, withRetranslate);
    QFETCH(int, readsOnShow);

    FakeCommunicate core;
    m_app.context.communicate = &core;
    QWidget owner;
    int polls = 0;
    int blanks = 0;
    int retranslations = 0;
    PollWhileShown poll(&owner, [&polls] { ++polls; }, [&blanks] { ++blanks; });
    std::function<void()> retranslate;
    if (withRetranslate)
        retranslate = [&retranslations] { ++retranslations; };
    poll.followOwner(retranslate, readsOnShow);

    owner.show();
    // show() delivers the show event before it returns, so the reads on show are already counted
    // here.
    QCOMPARE(polls, readsOnShow);
    QVERIFY(poll.active());
    polls = 0;
    const int ticks = tick();
    QCOMPARE(polls, ticks);

    // The poll timer is stopped at this point, so processEvents() delivers the two posted events
    // without adding ticks. postEvent() takes ownership of them, hence the new.
    QCoreApplication::postEvent(&owner, new QEvent(QEvent::Type(eEventDevConnect)));
    QCoreApplication::postEvent(&owner, new QEvent(QEvent::Type(eEventLanguage)));
    QCoreApplication::processEvents();
    QCOMPARE(blanks, 1);
    QCOMPARE(retranslations, withRetranslate ? 1 : 0);

    owner.hide();
    QVERIFY(!poll.active());
    polls = 0;
    tick();
    m_app.context.communicate = nullptr;
    QCOMPARE(polls, 0);
}

QTEST_MAIN(TstPollWhileShown)
#include "tst_pollwhileshown.moc"
