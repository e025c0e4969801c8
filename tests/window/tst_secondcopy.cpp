#include <QDir>
#include <QProcess>
#include <QSharedMemory>
#include <QtTest>

// A second start of the program, while a running panel holds the one-copy guard, ends at
// once with exit code 0, no window and one line on standard error.
class TstSecondCopy : public QObject
{
    Q_OBJECT

private slots:
    void endsAtOnceWithOneLine();
};

void TstSecondCopy::endsAtOnceWithOneLine()
{
    // The guard is keyed by a file in the temporary folder: a folder of this test's own keeps
    // a panel someone runs on this machine out of it, and it out of the panel.
    const QString tmp = QDir::current().absoluteFilePath(QStringLiteral("tmp"));
    const QString runtime = QDir::current().absoluteFilePath(QStringLiteral("runtime"));
    QVERIFY(QDir().mkpath(tmp) && QDir().mkpath(runtime));
    QVERIFY(QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    qputenv("TMPDIR", tmp.toUtf8());

    QSharedMemory running(QStringLiteral("UPS.exe"));
    QVERIFY2(running.create(1), qPrintable(running.errorString()));

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), tmp);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(UPS_APP_DIR "/UPS"), QStringList());
    QVERIFY(second.waitForFinished(20000));

    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(second.readAllStandardOutput(), QByteArray());
    QCOMPARE(QString::fromUtf8(second.readAllStandardError()),
             QStringLiteral("UPS: another panel is already running\n"));
}

QTEST_MAIN(TstSecondCopy)
#include "tst_secondcopy.moc"
