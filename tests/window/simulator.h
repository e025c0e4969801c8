#ifndef SIMULATOR_H
#define SIMULATOR_H

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

// The simulated UPS on a pseudo-terminal linked as COM<n> in a folder, driven through its
// standard input.
class Simulator
{
public:
    ~Simulator() { stop(); }

    // Where the panel's tests link the simulator's port: dev/ in the program folder, which the
    // panel is pointed at through UPS_COM_DIR.
    static QString programLinkDir() { return QCoreApplication::applicationDirPath() + QStringLiteral("/dev"); }

    bool start(int model, int com, const QString &linkDir)
    {
        m_process.setProgram(QStringLiteral(UPS_PYTHON));
        m_process.setArguments({QStringLiteral(UPS_SOURCE_DIR "/tools/upssim/upssim.py"),
                                QStringLiteral("--model"), QString::number(model),
                                QStringLiteral("--com"), QString::number(com),
                                QStringLiteral("--link-dir"), linkDir,
                                QStringLiteral("--static"), QStringLiteral("--stdin")});
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        return m_process.waitForStarted(5000) && readLine(10000).startsWith(QLatin1String("upssim ready"));
    }

    // One control command; the answer line ("ok ..." or "err ...").
    QString command(const QString &line)
    {
        m_process.write(line.toUtf8() + '\n');
        return readLine(5000);
    }

    // The value the device holds for vId; empty when it holds none.
    QString value(int vId)
    {
        const QString answer = command(QStringLiteral("get %1").arg(vId));
        return answer.startsWith(QLatin1String("ok ")) ? answer.mid(3) : QString();
    }

    // Waits, serving the event loop, until the device holds value for vId (a write reaches it
    // on the data core's next ticks).
    bool waitFor(int vId, const QString &value, int timeoutMs = 8000)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            if (this->value(vId) == value)
                return true;
            QTest::qWait(200);
        }
        qWarning() << "device holds" << this->value(vId) << "for" << vId << "not" << value;
        return false;
    }

    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }

    void stop()
    {
        if (!isRunning())
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(2000);
    }

private:
    QString readLine(int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (!m_process.canReadLine() && clock.elapsed() < timeoutMs)
            m_process.waitForReadyRead(100);
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }

    QProcess m_process;
};

#endif // SIMULATOR_H
