/*
 * Drives CommandWrite against a fake data core and a scripted operator, then compares what it
 * returns with what reached the fake. Data rows set the fake's verdicts, reply rows and frame ids,
 * so the expected outcome follows from those settings and the user's level. Fake, language and
 * context are members shared by the tests, so init() resets the fake and the login state. A call
 * that asks the operator blocks until the box ends, so the answer is arranged before it.
 */
#include <QtTest>

#include "boxanswer.h"
#include "commandwrite.h"
#include "fakecommunicate.h"
#include "fakelanguage.h"
#include "testcontext.h"
#include "wgtmsgbox_h.h"

using Rows = FakeCommunicate::Rows;
// Needed for addColumn() and QFETCH to carry these enums; Qt then registers the vector of outcomes
// used below by itself.
Q_DECLARE_METATYPE(CommandWrite::Answer)
Q_DECLARE_METATYPE(CommandWrite::Outcome)

namespace {

// A reply row counts as done with sts 1; sts 0 or a row without sts makes the whole write Refused.
const QMap<QString, QString> kDone{{QStringLiteral("sts"), QStringLiteral("1")}};
const QMap<QString, QString> kNotDone{{QStringLiteral("sts"), QStringLiteral("0")}};

} // namespace

class TstCommandWrite : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void confirmAndWrite_data();
    void confirmAndWrite();
    void freshFrameIdWhenNoneGiven();
    void writeWithoutRequestPath();
    void writeAndAwait_data();
    void writeAndAwait();
    void report_data();
    void report();

private:
    // The fakes come before m_app, which holds their addresses: members are destroyed in reverse
    // order, so the context goes first.
    FakeCommunicate m_comm;
    FakeLanguage m_language;
    TestContext m_app{&m_comm, &m_language};
};

void TstCommandWrite::initTestCase()
{
    // Message boxes are children of the context's window, so it is shown.
    m_app.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_app.window));
}

// Runs before each data row. Assigning a new fake clears recorded requests and planned replies
// while m_comm keeps its address, which the context points to. Level -1 is the logged-out state;
// the tests of write() and writeAndAwait() still expect Accepted with it, as the rights check is
// confirmAndWrite()'s. The interval undoes the 100 ms of the self-close row.
void TstCommandWrite::init()
{
    m_comm = FakeCommunicate();
    m_app.context.user.auth = -1;
    WgtMsgBox_H::setSelfCloseInterval(5000);
}

void TstCommandWrite::writeAndAwait_data()
{
    using O = CommandWrite::Outcome;
    using Outcomes = QVector<CommandWrite::Outcome>;
    QTest::addColumn<QString>("sts");              // the data core's verdict on every row
    QTest::addColumn<bool>("answered");            // whether write answers come at all
    QTest::addColumn<QStringList>("answers");      // the device's, per register
    QTest::addColumn<Outcomes>("outcomes");

    const QStringList accepted{"accepted", "accepted", "accepted"};
    QTest::newRow("every register accepted") << "1" << true << accepted << Outcomes{O::Accepted, O::Accepted, O::Accepted};
    QTest::newRow("one refused") << "1" << true << QStringList{"accepted", "refused", "accepted"}
                                 << Outcomes{O::Accepted, O::Refused, O::Accepted};
    QTest::newRow("one given up") << "1" << true << QStringList{"unanswered", "accepted", "accepted"}
                                  << Outcomes{O::NoReply, O::Accepted, O::Accepted};
    QTest::newRow("kept by the panel") << "1" << true << QStringList{"none", "none", "accepted"}
                                       << Outcomes{O::Accepted, O::Accepted, O::Accepted};
    // The device's answers are filled in here but must not matter: after sts 0 they are not asked
    // for, and all three registers are Refused.
    QTest::newRow("the data core refuses") << "0" << true << accepted << Outcomes{O::Refused, O::Refused, O::Refused};
    // No answer arrives although the list says accepted, so all three registers end as NoReply.
    QTest::newRow("the device leaves the list") << "1" << false << accepted
                                                << Outcomes{O::NoReply, O::NoReply, O::NoReply};
}

void TstCommandWrite::writeAndAwait()
{
    QFETCH(QString, sts);
    QFETCH(bool, answered);
    QFETCH(QStringList, answers);
    QFETCH(QVector<CommandWrite::Outcome>, outcomes);
    m_comm.answerWrites = true;
    m_comm.writeSts = sts;
    m_comm.answerAnswers = answered;
    // The range 20050-20052 stands for three registers, and answer i belongs to register 20050 +
    // i. In the "one refused" row that is 20051, so the middle outcome must be Refused while its
    // neighbours stay Accepted.
    for (int i = 0; i < answers.size(); ++i)
        m_comm.answers.insert(20050 + i, answers.at(i));
    QElapsedTimer clock;
    clock.start();
    const QVector<CommandWrite::Outcome> result = CommandWrite::writeAndAwait(
        RequestRecord::write(QStringLiteral("20050-20052"), QStringLiteral("1,2,3"), 0), "strWriting");
    QCOMPARE(result, outcomes);
    QCOMPARE(m_comm.writes.size(), 1);
    // Asked for the device's word only after the data core took the write; never kept waiting.
    QCOMPARE(m_comm.answerAsks > 0, sts == QLatin1String("1"));
    QVERIFY(clock.elapsed() < 2000);
}

// Two registers are written, so a full reply has two rows with sts 1; one row or three give
// Refused just as a failed row does. The level must reach minLevel and not be -1: 3 against 3
// passes, 2 against 3 and -1 against 0 do not.
void TstCommandWrite::confirmAndWrite_data()
{
    using A = CommandWrite::Answer;
    using O = CommandWrite::Outcome;
    // button: what the operator presses ("" lets the box close itself); replied: whether the
    // data core answers the write, with rows and a frame id offset by frameOffset.
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("minLevel");
    QTest::addColumn<bool>("logoutWhileAsking");
    QTest::addColumn<bool>("replied");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<int>("frameOffset");
    QTest::addColumn<A>("answer");
    QTest::addColumn<O>("outcome");

    const Rows both{kDone, kDone};
    QTest::newRow("OK, every row done") << "btnOk" << 0 << 0 << false << true << both << 0 << A::Ok << O::Accepted;
    QTest::newRow("OK at the level") << "btnOk" << 3 << 3 << false << true << both << 0 << A::Ok << O::Accepted;
    QTest::newRow("OK, one row not done") << "btnOk" << 3 << 0 << false << true << Rows{kDone, kNotDone} << 0
                                          << A::Ok << O::Refused;
    QTest::newRow("OK, a row missing") << "btnOk" << 3 << 0 << false << true << Rows{kDone} << 0 << A::Ok
                                       << O::Refused;
    QTest::newRow("OK, a row too many") << "btnOk" << 3 << 0 << false << true << Rows{kDone, kDone, kDone} << 0
                                        << A::Ok << O::Refused;
    QTest::newRow("OK, a row without sts") << "btnOk" << 3 << 0 << false << true
                                           << Rows{kDone, {{QStringLiteral("0"), QStringLiteral("1")}}} << 0
                                           << A::Ok << O::Refused;
    QTest::newRow("OK, no row") << "btnOk" << 3 << 0 << false << true << Rows{} << 0 << A::Ok << O::Refused;
    QTest::newRow("OK, no reply") << "btnOk" << 3 << 0 << false << false << Rows{} << 0 << A::Ok << O::NoReply;
    // The reply carries frame id 1401 for a request sent with 1400, so it is not taken as this
    // write's answer and the result is NoReply.
    QTest::newRow("OK, reply to another frame") << "btnOk" << 3 << 0 << false << true << both << 1 << A::Ok
                                                << O::NoReply;
    QTest::newRow("Cancel") << "btnCancel" << 3 << 0 << false << true << both << 0 << A::Cancel << O::NotSent;
    QTest::newRow("self-close") << "" << 3 << 0 << false << true << both << 0 << A::SelfClosed << O::NotSent;
    // The answer is still Ok: the question is asked even without the rights, and the refusal comes
    // afterwards.
    QTest::newRow("logged out") << "btnOk" << -1 << 0 << false << true << both << 0 << A::Ok << O::NotPermitted;
    QTest::newRow("below the level") << "btnOk" << 2 << 3 << false << true << both << 0 << A::Ok
                                     << O::NotPermitted;
    // Level 3 would do when the box opens; the logout comes before the press, so the level has to
    // be read after the answer.
    QTest::newRow("logout while asking") << "btnOk" << 3 << 0 << true << true << both << 0 << A::Ok
                                         << O::NotPermitted;
    // Cancel wins over the lost rights: the outcome is NotSent and not NotPermitted.
    QTest::newRow("logout, then Cancel") << "btnCancel" << 3 << 0 << true << true << both << 0 << A::Cancel
                                         << O::NotSent;
}

void TstCommandWrite::confirmAndWrite()
{
    QFETCH(QString, button);
    QFETCH(int, level);
    QFETCH(int, minLevel);
    QFETCH(bool, logoutWhileAsking);
    QFETCH(bool, replied);
    QFETCH(Rows, rows);
    QFETCH(int, frameOffset);
    QFETCH(CommandWrite::Answer, answer);
    QFETCH(CommandWrite::Outcome, outcome);
    m_app.context.user.auth = level;
    m_comm.answerWrites = replied;
    m_comm.writeRows = rows;
    m_comm.replyFrameOffset = frameOffset;
    // No button is named, so the box has to run out; 100 ms keeps that row short.
    if (button.isEmpty())
        WgtMsgBox_H::setSelfCloseInterval(100);

    BoxAnswer operatorAnswer(&m_app.window, button);
    if (logoutWhileAsking)
        operatorAnswer.beforeAnswer = [this] { m_app.context.user.auth = -1; };
    // The parameter grid's kind of write: its own frame id, the device it shows.
    const RequestRecord request = RequestRecord::write(QStringLiteral("20004,20013"), QStringLiteral("65535,127"),
                                                       1400, 2, 3);
    const CommandWrite::Result result = CommandWrite::confirmAndWrite(QStringLiteral("strConfirm"), minLevel, request);

    QCOMPARE(operatorAnswer.texts, QStringList{QStringLiteral("en:strConfirm")});
    QCOMPARE(result.answer, answer);
    QCOMPARE(result.outcome, outcome);
    // Refused and NoReply also mean a request went out; just the two outcomes named here leave the
    // fake without a write.
    const bool sent = outcome != CommandWrite::Outcome::NotSent && outcome != CommandWrite::Outcome::NotPermitted;
    QCOMPARE(m_comm.writes.size(), sent ? 1 : 0);
    QVERIFY(m_comm.reads.isEmpty());
    if (sent) {
        const RequestRecord &w = m_comm.writes.first();
        QCOMPARE(w.type, 2);
        QCOMPARE(w.devType, 2);
        QCOMPARE(w.devId, 3);
        QCOMPARE(w.readBit, 2);
        QCOMPARE(w.frameId, 1400);
        QCOMPARE(w.vIdList, QStringLiteral("20004,20013"));
        QCOMPARE(w.value, QStringLiteral("65535,127"));
    }
}

// Frame id 0 asks write() to choose one. The same request is written twice, and the ids must be
// positive and different, so that a reply to one cannot pass for a reply to the other.
void TstCommandWrite::freshFrameIdWhenNoneGiven()
{
    m_comm.answerWrites = true;
    m_comm.writeRows = {kDone};
    const RequestRecord request = RequestRecord::write(QStringLiteral("20011"), QStringLiteral("1"), 0);
    QCOMPARE(CommandWrite::write(request), CommandWrite::Outcome::Accepted);
    QCOMPARE(CommandWrite::write(request), CommandWrite::Outcome::Accepted);
    QCOMPARE(m_comm.writes.size(), 2);
    QVERIFY(m_comm.writes.at(0).frameId > 0);
    QVERIFY(m_comm.writes.at(0).frameId != m_comm.writes.at(1).frameId);
}

void TstCommandWrite::writeWithoutRequestPath()
{
    m_app.context.communicate = nullptr;
    const CommandWrite::Outcome outcome =
        CommandWrite::write(RequestRecord::write(QStringLiteral("20011"), QStringLiteral("1"), 0));
    // Put back before the checks: a failing QCOMPARE returns from the function at once, and later
    // tests share this context.
    m_app.context.communicate = &m_comm;
    QCOMPARE(outcome, CommandWrite::Outcome::NotSent);
    QVERIFY(m_comm.writes.isEmpty());
}

void TstCommandWrite::report_data()
{
    using O = CommandWrite::Outcome;
    QTest::addColumn<O>("outcome");
    QTest::addColumn<QString>("successKey");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("accepted") << O::Accepted << "strSetSuc" << QStringList{"en:strSetSuc"};
    QTest::newRow("accepted, no success word") << O::Accepted << "" << QStringList{};
    QTest::newRow("refused") << O::Refused << "strSetSuc" << QStringList{"en:strWriteRefused"};
    QTest::newRow("no reply") << O::NoReply << "strSetSuc" << QStringList{"en:strWriteRefused"};
    QTest::newRow("not permitted") << O::NotPermitted << "strSetSuc" << QStringList{};
    QTest::newRow("not sent") << O::NotSent << "strSetSuc" << QStringList{};
}

void TstCommandWrite::report()
{
    QFETCH(CommandWrite::Outcome, outcome);
    QFETCH(QString, successKey);
    QFETCH(QStringList, shown);

    BoxAnswer operatorAnswer(&m_app.window, QStringLiteral("btnOk"));
    // A named local keeps the bytes alive while report() uses the pointer. An empty key becomes
    // nullptr, which means no box on success.
    const QByteArray key = successKey.toLatin1();
    CommandWrite::report(outcome, key.isEmpty() ? nullptr : key.constData());
    QCOMPARE(operatorAnswer.texts, shown);
}

QTEST_MAIN(TstCommandWrite)
#include "tst_commandwrite.moc"
