#include "cserialcomm.h"

#include "ModbusFrame.h"
#include "ProCfgLoad.h"
#include "SerialPortNames.h"
#include "mydatabase.h"
#include "myserialport.h"
#include "selfdevhisalmsync.h"

#include <QDebug>
#include <QMutexLocker>
#include <QTimer>

#include <limits>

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
    m_clock.start();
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
        connect(m_tickTimer, &QTimer::timeout, this, &CSerialComm::taskSchedule);
        m_reopenTimer = new QTimer(this);
        m_reopenTimer->setSingleShot(true);
        m_reopenTimer->setInterval(kReopenMs);
        m_lineTimer = new QTimer(this);
        m_lineTimer->setSingleShot(true);
        // It ends the frame silence and the reply wait: it must not run early.
        m_lineTimer->setTimerType(Qt::PreciseTimer);
        connect(m_lineTimer, &QTimer::timeout, this, &CSerialComm::serve);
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
    m_retries = 0;
    m_hasTask = false;
    m_curPoll = -1;
    m_giveUpAt = -1;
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
    if (m_lineTimer)
        m_lineTimer->stop();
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
        m_portLostAt = -1;
        m_state = ePick;
        serve();
        return;
    }
    m_reopenTimer->start();
}

void CSerialComm::portLost()
{
    m_portLostAt = now();
    m_lostGiveUps = 0;
}

void CSerialComm::chargeLostPort()
{
    // A vanished adapter must raise the communication alarm as a silent device does: one
    // give-up per reply wait and its quiet, for every device, however often the reopen runs.
    if (m_portLostAt < 0)
        return;
    for (const qint64 due = (now() - m_portLostAt) / kGiveUpMs; m_lostGiveUps < due; ++m_lostGiveUps) {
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
    for (SelfDevHisAlmSync *copier : qAsConst(m_hisSyncs)) {
        if (copier)
            copier->step();
    }
    // Also the rescan: a page's read may have made a poll due.
    serve();
}

void CSerialComm::serve()
{
    if (m_state == eClosed)
        return;
    if (m_state == eWait) {
        if (now() < m_replyDeadline) {
            wakeAt(m_replyDeadline);
            return;
        }
        if (m_retries < m_curTask.retryMax) {
            ++m_retries;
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
    else if (m_state == ePick)
        wakeAtNextDue();
}

void CSerialComm::wakeAt(qint64 at)
{
    // Never further than a reply wait: a long period is looked at again on the way.
    m_lineTimer->start(int(qBound<qint64>(0, at - now(), kReplyWaitMs)));
}

void CSerialComm::pickTask()
{
    for (quint16 devIdx : qAsConst(m_devIdxList))
        buildNextRequest(*m_image, devIdx, &m_writeTasks);
    if (!m_writeTasks.isEmpty()) {
        m_curTask = m_writeTasks.takeFirst();
        m_hasTask = true;
        m_curQueued = true;
        m_curPoll = -1;
        m_retries = 0;
        m_state = eSend;
        return;
    }

    // One pass over the polls from where the last one stopped, so each gets its turn; passing
    // the end moves the slow rotation on.
    const int count = m_pollTasks.size();
    int i = m_pollPos < count ? m_pollPos : 0;
    for (int looked = 0; looked < count; ++looked, ++i) {
        if (i >= count) {
            i = 0;
            advanceSlowRotation();
        }
        PollTaskStruct &task = m_pollTasks[i];
        if (!isTaskDue(task))
            continue;
        m_curTask = task;
        // Not due again before its period has passed since it went out (sendTask).
        task.dueAt = std::numeric_limits<qint64>::max();
        task.force = 0;
        m_curPoll = i;
        m_pollPos = static_cast<quint16>(i + 1);
        if (m_pollPos >= count) {
            m_pollPos = 0;
            advanceSlowRotation();
        }
        m_hasTask = true;
        m_curQueued = false;
        m_retries = 0;
        m_state = eSend;
        return;
    }
    if (m_pollPos == 0)
        advanceSlowRotation();
    m_pollPos = 0;
}

void CSerialComm::wakeAtNextDue()
{
    // A task whose period ran out but that nobody reads waits for the tick's rescan.
    qint64 next = -1;
    const qint64 t = now();
    for (const PollTaskStruct &task : qAsConst(m_pollTasks)) {
        if (task.dueAt > t && (next < 0 || task.dueAt < next))
            next = task.dueAt;
    }
    if (next >= 0)
        wakeAt(next);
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
    if (task.dueAt > now())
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

qint64 CSerialComm::lineFreeAt() const
{
    // Frames on the line are kept apart by the frame silence after the last byte received. A
    // reply given up on may still be on its way: after a give-up the line must also fall quiet
    // first, so it is not taken for the answer to the next request.
    qint64 at = m_lastRxAt < 0 ? 0 : m_lastRxAt + m_silenceMs;
    if (m_giveUpAt >= 0) {
        const qint64 quiet = qMax(m_giveUpAt, m_lastRxAt) + kQuietAfterGiveUpMs;
        at = qMax(at, qMin(quiet, m_giveUpAt + kQuietWaitMaxMs));
    }
    return at;
}

void CSerialComm::sendTask()
{
    setDevBaud(m_curTask.devIdx);
    m_silenceMs = modbusFrameSilenceMs(m_serial->baudRate());
    const qint64 freeAt = lineFreeAt();
    if (now() < freeAt) {
        wakeAt(freeAt);
        return;
    }
    m_giveUpAt = -1;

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
    m_replyDeadline = now() + kReplyWaitMs;
    if (m_curPoll >= 0 && m_curPoll < m_pollTasks.size())
        m_pollTasks[m_curPoll].dueAt = now() + m_curTask.period;
    wakeAt(m_replyDeadline);
}

void CSerialComm::giveUp()
{
    m_retries = 0;
    writeGivenUp(*m_image, m_curTask);
    lowerLink(m_curTask.devIdx);
    m_giveUpAt = now();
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
    m_lastRxAt = now();
    if (m_state == eWait)
        m_replyDeadline = m_lastRxAt + kReplyWaitMs;
    m_disConnectTm = 0;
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
    // The chunk that ended the reply reaches onRxData only after this.
    m_lastRxAt = now();
    m_state = ePick;
    // Only an answer to the request shows the link alive: a line that brings nothing but
    // damaged frames counts down as a silent one does.
    if (parseRecvFrame(*m_image, m_curTask, reply))
        setLinkAnswered(m_curTask.devIdx);
    else
        lowerLink(m_curTask.devIdx);
    serve();
}

void CSerialComm::setLinkAnswered(quint16 devIdx)
{
    QMutexLocker locker(m_image->mutex());
    if (DevDataStruct *table = m_image->devData(devIdx)) {
        table->onlineCount = kLinkAnswered;
        table->answered = true;
    }
}

void CSerialComm::onPortError(QSerialPort::SerialPortError error)
{
    if (!isClosingError(error) || m_state == eClosed)
        return;
    qCWarning(lcSerial) << m_portName << "port error" << error << m_serial->errorString() << ", port closed";
    // The request outstanding is dropped; the time without a port counts its give-ups.
    m_retries = 0;
    m_lineTimer->stop();
    portLost();
    // A write still held for the quiet line was never sent: it stays first in the queue.
    if (m_state == eSend && m_curQueued)
        m_writeTasks.prepend(m_curTask);
    m_serial->close();
    m_state = eClosed;
    m_reopenTimer->start();
}
