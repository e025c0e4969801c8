#ifndef COMMUNICATEINTERFACE_H
#define COMMUNICATEINTERFACE_H

#include <QtPlugin>

#include "RequestRecord.h"
#include "StsVal.h"

class DataRecv;

// The one way pages reach device values: answered synchronously through the requester's receiver.
class CommunicateInterface
{
public:
    virtual ~CommunicateInterface() = default;
    virtual void sendCmdData(RequestRecord *cmd, DataRecv *recv) = 0;
};

Q_DECLARE_INTERFACE(CommunicateInterface, "CommunicateInterface")

#endif // COMMUNICATEINTERFACE_H
