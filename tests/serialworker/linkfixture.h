#ifndef LINKFIXTURE_H
#define LINKFIXTURE_H

#include "enginefixture.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class Simulator;

// The device side connected to the simulator: one UPS (device index 1) on COM5.
namespace LinkFixture {

constexpr int kCom = 5;
constexpr quint16 kUps = 1;
constexpr int kInspect = 12;       // read mark of the test: keeps nothing polled
constexpr quint16 kVolts = 10006;  // a measured value with coff 0.1 in the sample models

using EngineFixture::onlineCount;
using EngineFixture::setOnlineCount;
using EngineFixture::listedAlarms;
int indexOf(quint16 vId);
// The value of vId in the image, read without marking it for polling.
double imageValue(quint16 vId);
// The rows the request path answers for a read of vIdList by reader readBit.
QList<QMap<QString, QString>> readRows(const QString &vIdList, int readBit);

struct Polled {
    quint16 vId = 0;
    int index = 0;
    bool text = false;
    int prec = 1;
};
// Every parameter the device delivers (it has a read function), whose value came from it.
QList<Polled> receivedParameters();
// How many parameters the device delivers: those receivedParameters() holds once all came.
int polledParameterCount();
// Compares each delivered value with what the simulator serves; the mismatches as text.
QStringList mismatches(Simulator &sim, const QList<Polled> &params);

void writeDevice(int model, const QString &mode);
// Starts sim for the model and framing, connects and waits for the first answer.
void connectTo(Simulator &sim, int model, const QString &mode);

} // namespace LinkFixture

#endif // LINKFIXTURE_H
