/*
 * Passes each request and its receiver straight to a DataAnalysis child, deleted with its parent.
 */
#include "communicate.h"

#include "dataanalysis.h"

Communicate::Communicate(QObject *parent)
    : QObject(parent)
    , m_dataAnalysis(new DataAnalysis(this))
{
}

void Communicate::sendCmdData(RequestRecord *cmd, DataRecv *recv)
{
    m_dataAnalysis->dealCmdData(cmd, recv);
}
