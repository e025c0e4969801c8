/*
 * Runs the simulator script as a child process and talks to it over a local socket. start() must
 * come first: it sets the socket path that command() connects to, and it returns true only once
 * the script has printed its ready text. Each command opens a connection of its own, and get() is
 * built on command().
 */
#include "simulator.h"

#include "enginefixture.h"

#include <QElapsedTimer>
#include <QLocalSocket>

Simulator::~Simulator()
{
    stop();
}

bool Simulator::start(int model, const QString &mode, int com, const QStringList &extra)
{
    if (!m_dir.isValid())
        return false;
    m_socket = m_dir.filePath(QStringLiteral("sim.sock"));
    QStringList args{QStringLiteral(UPS_SOURCE_DIR "/tools/upssim/upssim.py"),
                     QStringLiteral("--model"), QString::number(model),
                     QStringLiteral("--mode"), mode,
                     QStringLiteral("--com"), QString::number(com),
                     QStringLiteral("--link-dir"), EngineFixture::portFolder(),
                     QStringLiteral("--control"), m_socket,
                     QStringLiteral("--static")};
    args += extra;
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(UPS_PYTHON), args);
    if (!m_process.waitForStarted(5000))
        return false;
    QElapsedTimer clock;
    clock.start();
    QByteArray out;
    while (clock.elapsed() < 10000) {
        // A wait that times out is no failure while the process still runs; the loop goes on for
        // up to 10 s.
        if (!m_process.waitForReadyRead(200) && m_process.state() != QProcess::Running)
            return false;
        // Output is gathered in out because the ready text may arrive split over two reads.
        out += m_process.readAllStandardOutput();
        if (out.contains("upssim ready"))
            return true;
    }
    return false;
}

void Simulator::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // A process that ignores terminate() for 3 s is killed.
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(1000);
    }
}

QString Simulator::command(const QString &line)
{
    QLocalSocket socket;
    socket.connectToServer(m_socket);
    if (!socket.waitForConnected(2000))
        return QString();
    socket.write(line.toUtf8() + '\n');
    QByteArray answer;
    QElapsedTimer clock;
    clock.start();
    while (!answer.contains('\n') && clock.elapsed() < 3000) {
        if (socket.waitForReadyRead(200))
            answer += socket.readAll();
    }
    // An answer without a line feed by the deadline counts as none; text after the first line feed
    // is dropped.
    const int end = answer.indexOf('\n');
    return end < 0 ? QString() : QString::fromUtf8(answer.left(end));
}

QString Simulator::get(int vId)
{
    const QString answer = command(QStringLiteral("get %1").arg(vId));
    // A bare "ok" is an empty value, returned as a text that is empty but not null, unlike the
    // failure below.
    if (answer == QLatin1String("ok"))
        return QLatin1String("");
    if (!answer.startsWith(QLatin1String("ok ")))
        return QString();
    return answer.mid(3);
}
