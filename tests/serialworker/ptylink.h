#ifndef PTYLINK_H
#define PTYLINK_H

#include <QByteArray>
#include <QString>

// A pseudo-terminal whose other end is linked as COM<n> in a folder, so the code under test
// finds it through the port naming layer; the test writes and reads the master side.
class PtyLink
{
public:
    PtyLink() = default;
    ~PtyLink();
    PtyLink(const PtyLink &) = delete;
    PtyLink &operator=(const PtyLink &) = delete;

    // Creates the pty and the link folder/COM<com>; false when either fails.
    bool open(const QString &folder, int com);
    bool write(const QByteArray &bytes);
    // What the other side sent so far (non-blocking).
    QByteArray readAvailable();
    QString linkPath() const { return m_link; }
    int masterFd() const { return m_master; }

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_link;
};

#endif // PTYLINK_H
