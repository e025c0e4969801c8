#include "cserialcomm.h"

#include "ProCfgLoad.h"
#include "SerialPortNames.h"
#include "mydatabase.h"
#include "myserialport.h"
#include "selfdevhisalmsync.h"

#include <QDebug>
#include <QMutexLocker>
#include <QTimer>

namespace {

constexpr quint8 kDevTypeUps = 2;
constexpr quint8 kMaxAttachedType = 17;   // device types below this are polled
constexpr quint16 kLogPositionVId = 10011;
constexpr quint16 kLogCountVId = 10012;
constexpr quint32 kSlowPeriodMs = 499;    // tasks slower than this are forced in rotation
constexpr quint32 kReadMarks = 0xFF;      // readers 0 to 7 keep a value polled
constexpr int kDisconnectWrap = 15;

// The number n of the program's port name "COM<n>"; 0 for any other name.
int comNumber(const QString &name)
{
    if (!name.startsWith(QLatin1String("COM")))
        return 0;
    bool ok = false;
    const int number = name.midRef(3).toInt(&ok);
    return ok ? number : 0;
}

bool isClosingError(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::ResourceError:
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
    case QSerialPort::PermissionError:
        return true;
    default:
        return false;
    }
}

} // namespace

CSerialComm::CSerialComm(MyDataBase *image, QObject *parent)
    : QObject(parent)
    , m_image(image)
{
}

CSerialComm::~CSerialComm()
{
    delete m_serial;
}

void CSerialComm::addDevice(quint16 devIdx)
{
    SelfDevHisAlmSync *copier = nullptr;
    {
        QMutexLocker locker(m_image->mutex());
        const DevInfoStruct *info = m_image->devInfo(devIdx);
        const DevDataStruct *table = m_image->devData(devIdx);
        const ProCfgStruct *cfg = m_image->devCfg(devIdx);
        if (info && table && cfg && table->hisSync && table->cfgIndex > 0 && cfg->devType == kDevTypeUps) {
            const auto cfgIndex = static_cast<quint8>(table->cfgIndex);
            const int posIdx = ProCfgLoad::getParaIndex(cfgIndex, kLogPositionVId);
            const int numsIdx = ProCfgLoad::getParaIndex(cfgIndex, kLogCountVId);
            if (posIdx > 0 && numsIdx > 0) {
                copier = new SelfDevHisAlmSync(m_image, this);
                copier->setDevice(info->addr, devIdx, static_cast<quint16>(posIdx),
                                  static_cast<quint16>(numsIdx));
            }
        }
    }
    if (copier)
        copier->init();
    m_devIdxList.append(devIdx);
    m_hisSyncs.append(copier);
}

void CSerialComm::start(uint port)
{
    if (port != m_portNo)
        return;
    m_state = eClosed;
    portLost();
    portPath();
    if (!m_tickTimer) {
        m_tickTimer = new QTimer(this);
        // The reply wait is counted in ticks: they must not run early.
        m_tickTimer->setTimerType(Qt::PreciseTimer);
        connect(m_tickTimer, &QTimer::timeout, this, &CSerialComm::taskSchedule);
        m_reopenTimer = new QTimer(this);
        m_reopenTimer->setSingleShot(true);
        m_reopenTimer->setInterval(kReopenMs);
    }
    m_tickTimer->start(kTickMs);
}

void CSerialComm::ensurePort()
{
    if (m_serial)
        return;
    m_serial = new MySerialPort;
    // After the port's own readyRead connection, so the chunk is in its buffer first.
    connect(m_serial, &MySerialPort::readEnd, this, &CSerialComm::receiveEnd);
    connect(m_serial, &QSerialPort::readyRead, this, &CSerialComm::onRxData);
    connect(m_serial, &QSerialPort::errorOccurred, this, &CSerialComm::onPortError);
}

QString CSerialComm::portPath()
{
    if (m_portPath.isEmpty()) {
        m_portPath = SerialPortNames::portPath(comNumber(m_portName));
        if (!m_portPath.isEmpty())
            qCInfo(lcSerial) << m_portName << "is" << m_portPath;
    }
    return m_portPath;
}

bool CSerialComm::openPort()
{
    ensurePort();
    if (m_serial->isOpen())
        m_serial->close();
    const QString path = portPath();
    m_serial->setPortName(path);
    if (path.isEmpty() || !m_serial->open(QIODevice::ReadWrite)) {
        qCWarning(lcSerial) << m_portName << " open fail!" << "false" << path;
        // Only a path that opened sticks: one found while a link was briefly missing (the
        // system port of the same number) is looked up again at the next attempt.
        if (!m_pathOpened)
            m_portPath.clear();
        return false;
    }
    m_pathOpened = true;
    qCInfo(lcSerial) << "open port: " << m_portName << path;
    QByteArray stale;
    m_serial->takeData(&stale);

    // The poll list follows the configuration of this open; queued writes stay.
    m_pollTasks.clear();
    m_pollPos = m_slowPos = 0;
    m_waitTicks = m_retries = 0;
    m_hasTask = false;
    m_giveUp.invalidate();
    for (quint16 devIdx : qAsConst(m_devIdxList)) {
        QMutexLocker locker(m_image->mutex());
        const DevInfoStruct *info = m_image->devInfo(devIdx);
        if (info && info->devType < kMaxAttachedType)
            buildPollTasks(*m_image, devIdx, &m_pollTasks);
    }
    return true;
}

void CSerialComm::closePort(const QString &name)
{
    if (m_serial && m_serial->isOpen())
        m_serial->close();
    if (name != m_portName) {
        m_portPath.clear();
        m_pathOpened = false;
    }
    m_portName = name;
}

bool CSerialComm::reinitSerial()
{
    if (m_tickTimer)
        m_tickTimer->stop();
    qCInfo(lcSerial) << "reinitSerial";
    ensurePort();
    if (m_serial->isOpen())
        m_serial->close();
    m_serial->setPortName(portPath());
    const bool ok = m_serial->open(QIODevice::ReadWrite);
    qCDebug(lcSerial) << "m_serial open sts " << (ok ? "true" : "false");
    if (!ok) {
        qCWarning(lcSerial) << m_portName << " open fail!";
        return false;
    }
    qCInfo(lcSerial) << m_portName << " open ok!";
    if (m_tickTimer)
        m_tickTimer->start(kTickMs);
    return true;
}

void CSerialComm::halt(const QString &portName)
{
    if (m_tickTimer)
        m_tickTimer->stop();
    if (m_reopenTimer)
        m_reopenTimer->stop();
    closePort(portName);
    // The port and its timer belong to this thread: release them here, before it ends.
    delete m_serial;
    m_serial = nullptr;
    m_state = eClosed;
}

void CSerialComm::tryOpen()
{
    if (m_reopenTimer->isActive())
        return;
    if (openPort()) {
        m_portLost.invalidate();
        m_state = ePick;
        return;
    }
    m_reopenTimer->start();
}

void CSerialComm::portLost()
{
    m_portLost.start();
    m_lostGiveUps = 0;
}

void CSerialComm::chargeLostPort()
{
    // A vanished adapter must raise the communication alarm as a silent device does: one
    // give-up per reply wait and its quiet, for every device, however often the reopen runs.
    if (!m_portLost.isValid())
        return;
    for (const qint64 due = m_portLost.elapsed() / kGiveUpMs; m_lostGiveUps < due; ++m_lostGiveUps) {
        for (quint16 devIdx : qAsConst(m_devIdxList))
            lowerLink(devIdx);
    }
}

void CSerialComm::taskSchedule()
{
    if (m_state == eClosed) {
        chargeLostPort();
        tryOpen();
        return;
    }
    for (int i = 0; i < m_devIdxList.size(); ++i) {
        if (SelfDevHisAlmSync *copier = m_hisSyncs.at(i))
            copier->step();
        buildNextRequest(*m_image, m_devIdxList.at(i), &m_writeTasks);
    }

    if (m_state == eWait) {
        if (m_waitTicks < kWaitTicks) {
            ++m_waitTicks;
            return;
        }
        if (m_retries < m_curTask.retryMax) {
            ++m_retries;
            m_waitTicks = 0;
            m_state = eSend;
        } else {
            giveUp();
            m_state = ePick;
        }
    }
    if (m_state == ePick)
        pickTask();
    if (m_state == eSend)
        sendTask();
}

void CSerialComm::pickTask()
{
    if (!m_writeTasks.isEmpty()) {
        m_curTask = m_writeTasks.takeFirst();
        m_hasTask = true;
        m_curQueued = true;
        m_retries = 0;
        m_state = eSend;
        return;
    }

    for (PollTaskStruct &task : m_pollTasks)
        task.countdown = task.countdown > kTickMs ? task.countdown - kTickMs : 0;

    bool picked = false;
    for (int i = m_pollPos; i < m_pollTasks.size(); ++i) {
        PollTaskStruct &task = m_pollTasks[i];
        if (!isTaskDue(task))
            continue;
        m_curTask = task;
        task.countdown = static_cast<qint32>(task.period);
        task.force = 0;
        m_pollPos = static_cast<quint16>(i + 1);
        picked = true;
        break;
    }
    if (!picked || m_pollPos >= m_pollTasks.size()) {
        m_pollPos = 0;
        advanceSlowRotation();
    }
    if (picked) {
        m_hasTask = true;
        m_curQueued = false;
        m_retries = 0;
        m_state = eSend;
    }
}

void CSerialComm::advanceSlowRotation()
{
    for (int i = m_slowPos; i < m_pollTasks.size(); ++i) {
        PollTaskStruct &task = m_pollTasks[i];
        if (task.period > kSlowPeriodMs) {
            task.force = 1;
            m_slowPos = i + 1 < m_pollTasks.size() ? static_cast<quint16>(i + 1) : 0;
            return;
        }
    }
    m_slowPos = 0;
}

bool CSerialComm::isTaskDue(const PollTaskStruct &task)
{
    if (task.countdown != 0)
        return false;
    if (task.force)
        return true;
    QMutexLocker locker(m_image->mutex());
    const DevDataStruct *table = m_image->devData(task.devIdx);
    const ProCfgStruct *cfg = m_image->devCfg(task.devIdx);
    if (!table || !cfg)
        return false;
    for (int index : qAsConst(task.paraIdx)) {
        if (index < cfg->end1)
            return true; // status points are always polled
        if (index < cfg->total && index < table->values.size()) {
            const quint32 marks = table->values.at(index)->flags & kReadMarks;
            if (marks) {
                qCDebug(lcSerial) << "id " << index << "all " << QString::number(marks, 16);
                return true;
            }
        }
    }
    return false;
}

void CSerialComm::setDevBaud(quint16 devIdx)
{
    QMutexLocker locker(m_image->mutex());
    const DevInfoStruct *info = m_image->devInfo(devIdx);
    if (info && m_serial->baudRate() != info->baud)
        m_serial->setBaudRate(info->baud);
}

bool CSerialComm::quietBeforeSend() const
{
    if (!m_giveUp.isValid() || m_giveUp.elapsed() >= kQuietWaitMaxMs)
        return true;
    const qint64 silent = m_lastRx.isValid() ? qMin(m_lastRx.elapsed(), m_giveUp.elapsed())
                                             : m_giveUp.elapsed();
    return silent >= kQuietAfterGiveUpMs;
}

void CSerialComm::sendTask()
{
    // A reply given up on may still be on its way: let the line fall silent first, so it is
    // not taken for the answer to the next request.
    if (!quietBeforeSend())
        return;
    m_giveUp.invalidate();

    setDevBaud(m_curTask.devIdx);
    const bool endChar = m_curTask.endChar != 0;
    m_serial->setEndCharRule(endChar, static_cast<char>(m_curTask.endChar));
    m_serial->setGapRule(!endChar, endChar ? 0 : kGapMs);
    m_serial->write(m_curTask.frame);
    int com = 0;
    {
        QMutexLocker locker(m_image->mutex());
        if (const DevInfoStruct *info = m_image->devInfo(m_curTask.devIdx))
            com = info->com;
    }
    qCDebug(lcSerial).noquote() << "serial " << com << "m_disConnectTm " << m_disConnectTm
                                << "write:\n" << m_curTask.frame.toHex(' ');
    m_disConnectTm = m_disConnectTm >= kDisconnectWrap ? 0 : m_disConnectTm + 1;
    m_state = eWait;
}

void CSerialComm::giveUp()
{
    m_waitTicks = m_retries = 0;
    lowerLink(m_curTask.devIdx);
    m_giveUp.start();
}

void CSerialComm::lowerLink(quint16 devIdx)
{
    QMutexLocker locker(m_image->mutex());
    DevDataStruct *table = m_image->devData(devIdx);
    if (table && table->onlineCount > 0)
        --table->onlineCount;
}

void CSerialComm::onRxData()
{
    m_waitTicks = 0;
    m_disConnectTm = 0;
    m_lastRx.start();
}

void CSerialComm::receiveEnd()
{
    QByteArray reply;
    m_serial->takeData(&reply);
    if (m_state == eClosed || reply.isEmpty() || !m_hasTask)
        return;
    {
        QMutexLocker locker(m_image->mutex());
        const DevInfoStruct *info = m_image->devInfo(m_curTask.devIdx);
        if (!info || !m_image->devData(m_curTask.devIdx))
            return;
        qCDebug(lcSerial).noquote() << "serial " << info->com << " rx: " << reply.toHex(' ');
        if (info->devType >= kMaxAttachedType)
            return;
    }
    if (m_state != eWait) {
        // Nothing was asked: a late reply must not be read as the answer to the next request,
        // nor show a link that a request would find dead.
        qCDebug(lcSerial) << "reception without request dropped";
        return;
    }
    m_state = ePick;
    m_waitTicks = 0;
    // Only an answer to the request shows the link alive: a line that brings nothing but
    // damaged frames counts down as a silent one does.
    if (parseRecvFrame(*m_image, m_curTask, reply))
        setLinkAnswered(m_curTask.devIdx);
    else
        lowerLink(m_curTask.devIdx);
}

void CSerialComm::setLinkAnswered(quint16 devIdx)
{
    QMutexLocker locker(m_image->mutex());
    if (DevDataStruct *table = m_image->devData(devIdx))
        table->onlineCount = kLinkAnswered;
}

void CSerialComm::onPortError(QSerialPort::SerialPortError error)
{
    if (!isClosingError(error) || m_state == eClosed)
        return;
    qCWarning(lcSerial) << m_portName << "port error" << error << m_serial->errorString() << ", port closed";
    // The request outstanding is dropped; the time without a port counts its give-ups.
    m_waitTicks = m_retries = 0;
    portLost();
    // A write still held for the quiet line was never sent: it stays first in the queue.
    if (m_state == eSend && m_curQueued)
        m_writeTasks.prepend(m_curTask);
    m_serial->close();
    m_state = eClosed;
    m_reopenTimer->start();
}
