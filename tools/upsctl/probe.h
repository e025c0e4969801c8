#ifndef PROBE_H
#define PROBE_H

#include <QElapsedTimer>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QStringList>
#include <QTimer>

#include "RequestRecord.h"

class Communicate;

// Runs the device data core for a while: connects the device side, sends the writes once (or
// at every interval), then every interval the reads and the link counter, each as one JSON line on stdout, and
// disconnects at the end.
class Probe : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(Probe)

public:
    struct Options {
        int devType = 2;
        int devId = 0;
        int seconds = 5;
        int intervalMs = 1000;
        QStringList reads;                     // vIdLists
        QList<QPair<QString, QString>> writes; // vIdList, value
        bool repeatWrites = false;             // the writes again at every interval
    };

    explicit Probe(const Options &options, QObject *parent = nullptr);
    ~Probe() override;

    // False when the device side did not start; the line saying so is printed.
    bool start();

signals:
    void finished();

private:
    void report();
    void finish();
    void write(const QString &vIdList, const QString &value);
    void read(const QString &vIdList);
    void print(QJsonObject line);

    Options m_options;
    Communicate *m_communicate;
    QTimer m_interval;
    QElapsedTimer m_clock;
    int m_frameId = 0;
    QString m_portName;
};

#endif // PROBE_H
