/*
 * Runs the connection bar: the operator picks port, address, baud rate and mode, and one button
 * connects or disconnects. The combo box handlers copy each choice into members, and device()
 * gathers these for the device file. Connecting checks the input, saves that file, starts the data
 * side and only then marks the bar connected; disconnecting undoes this. While the bar is visible,
 * a timer keeps the port list current. Code that sets a list from stored values blocks its
 * signals, so that the handlers do not overwrite those values.
 */
#include "wgtserialport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QFile>
#include <QKeyEvent>
#include <QListView>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QStyle>
#include <QTimer>

#include "CustomEventType.h"
#include "DatabaseInterface.h"
#include "DataFolders.h"
#include "SerialPortNames.h"
#include "appcontext.h"
#include "configini.h"
#include "mydatabase.h"
#include "shelllog.h"
#include "ui_wgtserialport.h"
#include "wgtmsgbox_h.h"
#include "words.h"

namespace {

// Null when there is no application context or it holds no database; callers have to check.
DatabaseInterface *databasePlugin()
{
    const AppContext *context = AppContext::current();
    return context ? context->database : nullptr;
}

} // namespace

wgtSerialPort::wgtSerialPort(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::wgtSerialPort)
{
    // Comes before the connects below, so filling the lists does not run the handlers and the
    // members keep their initial values.
    initUi();
    m_portTimer = new QTimer(this);
    // Set up here but started only in showEvent(), so ports are not polled while the bar is
    // hidden.
    m_portTimer->setInterval(2000);
    connect(m_portTimer, &QTimer::timeout, this, &wgtSerialPort::updatePortList);

    connect(ui->btnSumit, &QPushButton::clicked, this, &wgtSerialPort::onSerPortClicked);
    connect(ui->comboxSerialPortType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &wgtSerialPort::comboxSerialPortTypeChanged);
    connect(ui->comboxSerialPortNum, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &wgtSerialPort::comboxSerialPortNumChanged);
    connect(ui->comboxBaud, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &wgtSerialPort::comboxBaudChanged);
    connect(ui->comboxModbusType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &wgtSerialPort::comboxModbusTypeChanged);
    connect(ui->comboxDevType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &wgtSerialPort::comboxDevTypeChanged);
}

wgtSerialPort::~wgtSerialPort()
{
    delete ui;
}

void wgtSerialPort::initUi()
{
    // Before the form's children exist: set after them, the flags restyle every one.
    setWindowFlags(Qt::Widget | Qt::CustomizeWindowHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    ui->setupUi(this);

    QFont font = QApplication::font();
    font.setPixelSize(18);
    for (QLabel *label : {ui->lblSerialPortType, ui->lblSerialPortNum, ui->lblModBusAddr, ui->lblBaud,
                          ui->lblModbusType, ui->lblDevType})
        label->setFont(font);
    for (QComboBox *box : {ui->comboxSerialPortType, ui->comboxSerialPortNum, ui->comboxBaud, ui->comboxModbusType,
                           ui->comboxDevType}) {
        box->setFont(font);
        auto *list = new QListView(box);
        list->setFont(font);
        box->setView(list);
    }
    // The lists, the address field and the button take their look from ":/qss/default.css".
    ui->lineEditModBusAddr->setFont(font);

    const int bauds[] = {1200, 2400, 4800, 9600, 19200};
    for (int i = 0; i < 5; ++i) {
        // The map uses the list's index as key, so both have to be filled in the same order: index
        // 3 is 9600.
        m_baudMap.insert(i, bauds[i]);
        ui->comboxBaud->addItem(QString::number(bauds[i]));
    }
    // The list shows the rate a connect writes until the device file says otherwise.
    ui->comboxBaud->setCurrentIndex(ui->comboxBaud->findText(QString::number(baud)));
    // The position is the stored mode: RTU is 0 and ASCII is 1.
    ui->comboxModbusType->addItems({QStringLiteral("RTU"), QStringLiteral("ASCII")});
    // The position matters: comboxDevTypeChanged() adds 2 to it, giving 2 for the first entry and
    // 3 for the second.
    ui->comboxDevType->addItems({QStringLiteral("TL(1-3kVA)"), QStringLiteral("TL(6-10kVA)")});

    updatePortList();

    ui->btnSumit->setIconSize(QSize(25, 25));
    ui->btnSumit->setFocusPolicy(Qt::NoFocus);
    ui->btnSumit->setFont(font);

    ui->lineEditModBusAddr->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9]+$")), ui->lineEditModBusAddr));

    // Before retranslateUi(), which takes the button's text from the connection state.
    setPortState(1);
    retranslateUi();
}

void wgtSerialPort::retranslateUi()
{
    // Once the handlers are connected, clear() reports index -1 and sets portType to 0; adding the
    // item selects index 0 and brings it back to 1. The list must therefore not be left empty.
    ui->comboxSerialPortType->clear();
    ui->comboxSerialPortType->addItem(word(QStringLiteral("strUart")));
    ui->lblSerialPortType->setText(word(QStringLiteral("strPortType")));
    ui->lblSerialPortNum->setText(word(QStringLiteral("strUartNo")));
    ui->lblModBusAddr->setText(word(QStringLiteral("strMdbAddr")));
    ui->lblBaud->setText(word(QStringLiteral("strBaudrate")));
    ui->lblModbusType->setText(word(QStringLiteral("strMdbMode")));
    ui->lblDevType->setText(word(QStringLiteral("strDevType")));
    ui->btnSumit->setText(word(isConnected() ? QStringLiteral("strClose2") : QStringLiteral("str2864")));
}

// State 0 means connected; any other number counts as disconnected.
void wgtSerialPort::setPortState(int state)
{
    m_portState = state;
    const bool connected = state == 0;
    ui->btnSumit->setText(word(connected ? QStringLiteral("strClose2") : QStringLiteral("str2864")));
    // The inputs are locked while connected, so the operator cannot change com, whose value names
    // the port to stop at disconnect.
    for (QWidget *input : std::initializer_list<QWidget *>{ui->comboxSerialPortType, ui->comboxSerialPortNum,
                                                           ui->lineEditModBusAddr, ui->comboxBaud,
                                                           ui->comboxModbusType, ui->comboxDevType})
        input->setEnabled(!connected);
    ui->btnSumit->setIcon(QIcon(connected ? QStringLiteral(":/image/btn_connect.png")
                                          : QStringLiteral(":/image/btn_disConnect.png")));
    // The style sheet greens the button while connected; a changed property needs a new polish.
    ui->btnSumit->setProperty("connected", connected);
    ui->btnSumit->style()->unpolish(ui->btnSumit);
    ui->btnSumit->style()->polish(ui->btnSumit);
}

// Runs on each timer tick and each show. The comparison covers the order too, so the same ports in
// another order also rebuild the list.
void wgtSerialPort::updatePortList()
{
    QStringList names;
    const auto ports = SerialPortNames::availablePorts();
    for (const SerialPortNames::Port &p : ports)
        names.append(p.name);
    // Rebuilt only on a change, so an open drop-down list keeps its place.
    if (names == m_portNames)
        return;
    m_portNames = names;
    // Without the blocker, addItems() would select the first port and its handler would replace
    // com with that number.
    const QSignalBlocker blocker(ui->comboxSerialPortNum);
    ui->comboxSerialPortNum->clear();
    ui->comboxSerialPortNum->addItems(names);
    // The list shows the port a connect would take: the chosen one when it is still there.
    const int kept = names.indexOf(QStringLiteral("COM%1").arg(com));
    // With com 3 and a list of COM1 and COM3 the index becomes 1. If COM3 is gone, the first port
    // is shown while com stays 3 until a connect or a choice.
    m_portIndex = kept >= 0 ? kept : 0;
    ui->comboxSerialPortNum->setCurrentIndex(m_portIndex);
}

void wgtSerialPort::comboxSerialPortTypeChanged(int index)
{
    portType = index + 1;
}

void wgtSerialPort::comboxSerialPortNumChanged(int index)
{
    // \"COM3\" splits into an empty part and \"3\". An empty text, as for index -1, gives one
    // part, and com keeps its value.
    const QStringList parts = ui->comboxSerialPortNum->itemText(index).split(QStringLiteral("COM"));
    if (parts.size() != 2)
        return;
    com = parts.at(1).toInt();
    m_portIndex = index;
}

void wgtSerialPort::comboxBaudChanged(int index)
{
    // An index outside the map, such as -1 for an empty selection, gives a rate of 0.
    baud = m_baudMap.value(index, 0);
}

void wgtSerialPort::comboxModbusTypeChanged(int index)
{
    mode = index;
}

void wgtSerialPort::comboxDevTypeChanged(int index)
{
    proto = index + 2;
}

QString wgtSerialPort::portName() const
{
    return QStringLiteral("COM%1").arg(com);
}

QString wgtSerialPort::devProPath()
{
    return DataFolders::inProgramDir(DataFolders::devProFile());
}

// Takes the connection values from the first stored device and shows them. A missing file, a
// failed decode or a first device of another type than 2 leaves members and lists as they are. The
// device type choice is not read from the file.
void wgtSerialPort::jsonLoad()
{
    QFile file(devProPath());
    if (!file.exists())
        return;
    QByteArray text;
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        text = file.readAll();
    QList<DevProFile::Device> devices;
    if (!DevProFile::decode(text, &devices) || devices.isEmpty() || devices.first().devType != 2)
        return;

    const DevProFile::Device &ups = devices.first();
    com = ups.com;
    addr = ups.addr;
    baud = ups.baud;
    mode = ups.mode;
    port = ups.port;
    IP = ups.IP;

    {
        const QSignalBlocker blocker(ui->comboxSerialPortNum);
        const int found = ui->comboxSerialPortNum->findText(QStringLiteral("COM%1").arg(com), Qt::MatchExactly);
        // A port that is not in the list gives -1 and an empty selection, which connectDevice()
        // refuses.
        ui->comboxSerialPortNum->setCurrentIndex(found);
        if (found >= 0)
            m_portIndex = found;
    }
    ui->lineEditModBusAddr->setText(QString::number(addr));
    {
        // A stored rate that is not in the list, say 38400, shows an empty selection. With its
        // signal let through, the handler would set baud to 0; blocked, the stored rate stays in
        // the member.
        const QSignalBlocker blocker(ui->comboxBaud);
        ui->comboxBaud->setCurrentIndex(ui->comboxBaud->findText(QString::number(baud), Qt::MatchExactly));
    }
    {
        const QSignalBlocker blocker(ui->comboxModbusType);
        // A mode outside the list is shown as no selection, while the member keeps the stored
        // number.
        ui->comboxModbusType->setCurrentIndex(mode >= 0 && mode < ui->comboxModbusType->count() ? mode : -1);
    }
}

bool wgtSerialPort::jsonSave(const QByteArray &json)
{
    const QString path = devProPath();
    // Written beside the file and swapped in: a failed write keeps the previous device file whole.
    QSaveFile file(path);
    // Where no temporary file can be created in the folder, QSaveFile then writes into the target
    // itself, without the swap.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        qCWarning(lcShell) << 268 << "jsonSave" << path << " open fail";
        return false;
    }
    // Qt 5 commits a file whose buffered bytes failed to reach the disk: flush first.
    if (file.write(json) != json.size() || !file.flush() || !file.commit()) {
        qCWarning(lcShell) << 268 << "jsonSave" << path << " write fail";
        return false;
    }
    return true;
}

// Hands the configuration database to the database plugin, and only when the file could be opened.
// Without a plugin nothing happens and the connect goes on.
void wgtSerialPort::openDevCfgDb()
{
    DatabaseInterface *database = databasePlugin();
    if (!database)
        return;
    QSqlDatabase handle;
    const QString path = DataFolders::inProgramDir(DataFolders::devCfgDb());
    if (database->openDataBase(path, QStringLiteral("dev_sqlite"), handle))
        database->setDataBase(handle, 2, 0);
}

void wgtSerialPort::closeDevCfgDb()
{
    if (DatabaseInterface *database = databasePlugin())
        database->closeDataBase();
}

// Copies the members as they stand, so com and addr must be settled before connectDevice() calls
// it.
DevProFile::Device wgtSerialPort::device() const
{
    DevProFile::Device d;
    d.devType = devType;
    d.devId = devId;
    d.proto = proto;
    d.portType = portType;
    d.com = com;
    d.addr = addr;
    d.baud = baud;
    d.mode = mode;
    d.IP = IP;
    d.port = port;
    return d;
}

void wgtSerialPort::showMessage(const QString &key)
{
    WgtMsgBox_H box(word(key), eMsgInfo, AppContext::dialogParent());
    box.exec();
}

void wgtSerialPort::onSerPortClicked()
{
    if (isConnected())
        disconnectDevice();
    else
        connectDevice();
}

// Each check returns before anything is saved or started. The bar becomes connected only after
// both the file and the data side have succeeded, so every early return leaves it disconnected.
void wgtSerialPort::connectDevice()
{
    if (ui->lineEditModBusAddr->text().isEmpty() || ui->comboxSerialPortNum->count() == 0)
        return;
    bool fits = false;
    const int typed = ui->lineEditModBusAddr->text().toInt(&fits);
    // The validator allows digits of any length; a number too large for an int fails to convert,
    // becomes 0 and is refused below.
    addr = fits ? typed : 0;
    // 0 would be a broadcast and larger numbers are no slave: refuse before anything is written.
    if (addr < kMinAddr || addr > kMaxAddr) {
        showMessage(QStringLiteral("strMdbAddrRange"));
        return;
    }
    // The list shows no port when the stored one is not there or is no port number at all
    // (257 would be COM1 cut to a byte): connect only to a port the operator sees.
    if (ui->comboxSerialPortNum->currentIndex() < 0) {
        showMessage(QStringLiteral("strConnNoPort"));
        return;
    }
    // Rebuilding the list changes the shown port with signals blocked, so com may still hold an
    // older number. This takes over the number of the port at m_portIndex before it is saved.
    comboxSerialPortNumChanged(m_portIndex);

    setSysType(proto);
    setHomeModel(proto);

    const QByteArray json = DevProFile::encode({device()});
    qCDebug(lcShell).noquote() << QStringLiteral("newjson ") + QString::fromUtf8(json);

    QString failure;
    if (!jsonSave(json))
        failure = QStringLiteral("strSaveFail");
    else if (!g_dataBase.init())
        failure = QStringLiteral("strConnInitFail");
    if (!failure.isEmpty()) {
        // Runs for either failure, even when init() was never reached because saving failed. The
        // message comes after it, since its box waits for the operator.
        g_dataBase.stop(portName());
        showMessage(failure);
        return;
    }
    // Opened only now: the start-up may have moved a damaged file aside and built a new one.
    openDevCfgDb();

    // The state changes before the signal goes out, so directly connected receivers already find
    // the bar connected.
    setPortState(0);
    if (AppContext *context = AppContext::current())
        context->startPollTimer();
    emit sigCurProtoChange(proto);
}

void wgtSerialPort::disconnectDevice()
{
    setPortState(1);
    if (AppContext *context = AppContext::current())
        context->stopPollTimer();
    closeDevCfgDb();
    // The port named by the stored number: the one that was connected, not the list's current item.
    g_dataBase.stop(portName());
    postCustomEvents();
}

// Ends a running connection without telling the widgets, unlike disconnectDevice(). When nothing
// is connected, or on a second call, it returns at once.
void wgtSerialPort::shutdown()
{
    if (!isConnected())
        return;
    setPortState(1);
    if (AppContext *context = AppContext::current())
        context->stopPollTimer();
    // The worker is waited for before the database it may still use goes.
    g_dataBase.stop(portName());
    closeDevCfgDb();
}

void wgtSerialPort::postCustomEvents()
{
    const auto widgets = QApplication::allWidgets();
    // Each widget needs an event of its own, because the queue takes ownership and deletes it
    // after delivery. Delivery waits for the event loop, and Qt drops the event if the widget is
    // destroyed first.
    for (QWidget *w : widgets)
        QCoreApplication::postEvent(w, new QEvent(QEvent::Type(eEventDevConnect)));
}

bool wgtSerialPort::event(QEvent *e)
{
    if (e->type() == QEvent::Type(eEventLanguage)) {
        retranslateUi();
        return true;
    }
    return QDialog::event(e);
}

void wgtSerialPort::closeEvent(QCloseEvent *e)
{
    done(0);
    e->accept();
}

void wgtSerialPort::keyPressEvent(QKeyEvent *e)
{
    // The bar is part of the window: Escape must not reject the dialog and hide it for good.
    if (e->key() == Qt::Key_Escape) {
        // Ignored, the key is offered to the parent widget instead.
        e->ignore();
        return;
    }
    QDialog::keyPressEvent(e);
}

void wgtSerialPort::showEvent(QShowEvent *e)
{
    m_portTimer->start();
    // The port list has to be current before jsonLoad() looks the stored port up in it. Each show
    // also replaces choices not yet saved by a connect with those of the file.
    updatePortList();
    jsonLoad();
    QDialog::showEvent(e);
}

void wgtSerialPort::hideEvent(QHideEvent *e)
{
    m_portTimer->stop();
    QDialog::hideEvent(e);
}
