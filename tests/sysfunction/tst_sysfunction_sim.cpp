/*
 * Runs the setting of the clock end to end: from the page's button through the data core to a
 * simulated device and back. The picked time is checked twice, first by asking the simulator for
 * its values and then by reading the same ids through the core, each with a time limit because the
 * values arrive after the click. initTestCase() must open, connect and log in before the page is
 * used.
 */
#include <QDir>
#include <QPushButton>
#include <QtTest>

#include "CommunicateInterface.h"
#include "LanguageInterface.h"
#include "boxanswer.h"
#include "datarecv.h"
#include "simpage.h"
#include "sysfunction.h"
#include "zdatetimeedit.h"

// The clock set against the simulated UPS through the real data core: the device clock reads
// back the picked time, year less 2000.
class TstSysFunctionSim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void deviceClockReadsBack();

private:
    SimPage m_page;
};

void TstSysFunctionSim::initTestCase()
{
    QVERIFY(m_page.open());
    QVERIFY(m_page.connect(2));
    m_page.logInAsFe();
}

void TstSysFunctionSim::cleanupTestCase()
{
    m_page.close();
}

void TstSysFunctionSim::deviceClockReadsBack()
{
    SysFunction page;
    QList<QStringList> commands;
    // Runs nothing. Reporting success for both commands lets the page go on to the device write.
    page.setCommandRunner([&commands](const QString &program, const QStringList &arguments) {
        commands.append(QStringList{program} + arguments);
        return true;
    });
    page.findChild<ZDateTimeEdit *>(QStringLiteral("dateTimeEdit"))
        ->setDateTime(QDateTime(QDate(2031, 1, 2), QTime(9, 5, 7)));
    BoxAnswer answer(m_page.window(), QStringLiteral("btnOk"));
    page.findChild<QPushButton *>(QStringLiteral("btnSetTime"))->click();
    QCOMPARE(commands.size(), 2);
    QCOMPARE(answer.texts.last(), m_page.language()->getWord(QStringLiteral("strUpdateSuc")) + QStringLiteral("!"));

    // The simulator holds the written clock; the data core reads it back on later polls.
    QTRY_COMPARE_WITH_TIMEOUT(m_page.sim().command(QStringLiteral("get 20029")), QStringLiteral("ok 31"), 8000);
    // The year has arrived by now, and month 1, day 2 and hour 9 belong to the same write, so they
    // are compared without waiting.
    QCOMPARE(m_page.sim().command(QStringLiteral("get 20028")), QStringLiteral("ok 1"));
    QCOMPARE(m_page.sim().command(QStringLiteral("get 20027")), QStringLiteral("ok 2"));
    QCOMPARE(m_page.sim().command(QStringLiteral("get 20026")), QStringLiteral("ok 9"));
    QStringList read;
    DataRecv recv;
    connect(&recv, &DataRecv::sendRecvFinished, this,
            [&read](QList<QMap<QString, QString> > &rows, StsVal, int) {
                // Emptied for every answer, so the list holds the rows of the latest one and not a
                // growing history.
                read.clear();
                for (const auto &row : rows)
                    read.append(row.value(QStringLiteral("0")));
            });
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            // Each retry sends a new read and then compares whatever has come in so far, so a
            // match may stem from an earlier request. Expected in id order are hour 9, day 2,
            // month 1 and year 2031 - 2000 = 31.
            RequestRecord cmd = RequestRecord::read(QStringLiteral("20026-20029"), 77);
            m_page.communicate()->sendCmdData(&cmd, &recv);
            return read == QStringList({"9", "2", "1", "31"});
        }(),
        10000);
}

QTEST_MAIN(TstSysFunctionSim)
#include "tst_sysfunction_sim.moc"
