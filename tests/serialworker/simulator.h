#ifndef SIMULATOR_H
#define SIMULATOR_H

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The device simulator of tools/upssim on a pseudo-terminal linked as COM<com> in the port
// folder, with its line-command socket.
class Simulator
{
public:
    Simulator() = default;
    ~Simulator();
    Simulator(const Simulator &) = delete;
    Simulator &operator=(const Simulator &) = delete;

    // Starts it and waits until it answers; mode "rtu" or "ascii".
    bool start(int model, const QString &mode, int com, const QStringList &extra = {});
    void stop();
    // One line command; the answer line ("ok ..." or "err ..."), empty on failure.
    QString command(const QString &line);
    // The value part of "ok VALUE" for get VID; a null text when the answer is no "ok".
    QString get(int vId);

private:
    QProcess m_process;
    QTemporaryDir m_dir;  // holds the socket: its path must stay short
    QString m_socket;
};

#endif // SIMULATOR_H
