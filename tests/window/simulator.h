#ifndef SIMULATOR_H
#define SIMULATOR_H

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

// The simulated UPS on a pseudo-terminal linked as COM<n> in a folder, driven through its
// standard input.
class Simulator
{
public:
    ~Simulator() { stop(); }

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

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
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
