/*
 * Makes a pseudo-terminal pair in raw mode and links the slave's device name as COM<n>, so bytes
 * pass unchanged between the test and whoever opens the link. open() must succeed before write()
 * or readAvailable(), which both use the non-blocking master. The destructor removes the link and
 * closes both ends.
 */
#include "ptylink.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

PtyLink::~PtyLink()
{
    if (!m_link.isEmpty())
        QFile::remove(m_link);
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
}

bool PtyLink::open(const QString &folder, int com)
{
    char name[128] = {};
    if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0)
        return false;
    termios raw {};
    ::tcgetattr(m_slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(m_slave, TCSANOW, &raw);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_link = folder + QStringLiteral("/COM%1").arg(com);
    // QFile::link() does not replace an existing file, so a leftover link would make it fail.
    QFile::remove(m_link);
    return QFile::link(QString::fromLocal8Bit(name), m_link);
}

bool PtyLink::write(const QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
        // A full buffer gives EAGAIN; the loop then retries until the other side reads.
        if (n < 0 && errno != EINTR && errno != EAGAIN)
            return false;
        if (n > 0)
            done += n;
    }
    return true;
}

QByteArray PtyLink::readAvailable()
{
    QByteArray all;
    char buf[512];
    for (;;) {
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n <= 0)
            break;
        all.append(buf, int(n));
    }
    return all;
}
