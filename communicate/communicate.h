#ifndef COMMUNICATE_H
#define COMMUNICATE_H

#include <QObject>

#include "CommunicateInterface.h"

class DataAnalysis;

// The request path's entry: every page request is answered at once from the device image.
class Communicate : public QObject, public CommunicateInterface
{
    Q_OBJECT
    Q_INTERFACES(CommunicateInterface)
    Q_DISABLE_COPY(Communicate)

public:
    explicit Communicate(QObject *parent = nullptr);

    void sendCmdData(RequestRecord *cmd, DataRecv *recv) override;

private:
    DataAnalysis *m_dataAnalysis;
};

#endif // COMMUNICATE_H
