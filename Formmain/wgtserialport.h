#ifndef WGTSERIALPORT_H
#define WGTSERIALPORT_H

#include <QByteArray>
#include <QDialog>
#include <QMap>
#include <QString>
#include <QStringList>

#include "DevProFile.h"

class QTimer;

namespace Ui {
class wgtSerialPort;
}

// The connection bar under the page stack: the only place where the device link is opened and
// closed. Connect writes the device file from the bar's fields and starts the device side;
// disconnect stops it and tells every widget.
class wgtSerialPort : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(wgtSerialPort)

public:
    explicit wgtSerialPort(QWidget *parent = nullptr);
    ~wgtSerialPort() override;

    bool isConnected() const { return m_portState == 0; }
    // Stops the device side and closes the device database when connected, without the events
    // of a disconnect; for the end of the run.
    void shutdown();

    // The Modbus slave addresses a connect accepts.
    static constexpr int kMinAddr = 1;
    static constexpr int kMaxAddr = 247;

signals:
    void sigCurProtoChange(int pro);

private slots:
    void onSerPortClicked();
    void comboxSerialPortTypeChanged(int index);
    void comboxSerialPortNumChanged(int index);
    void comboxBaudChanged(int index);
    void comboxModbusTypeChanged(int index);
    void comboxDevTypeChanged(int index);
    void postCustomEvents();

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    void initUi();
    void retranslateUi();
    void updatePortList();
    void jsonLoad();
    bool jsonSave(const QByteArray &json);
    void openDevCfgDb();
    void setPortState(int state);
    void connectDevice();
    void disconnectDevice();
    void closeDevCfgDb();
    DevProFile::Device device() const;
    void showMessage(const QString &key);
    // The stored port: the one a running device side was started on.
    QString portName() const;
    static QString devProPath();

    Ui::wgtSerialPort *ui;
    int devType = 2;
    int devId = 0;
    int proto = 2;
    int portType = 1;
    int com = 0;
    int addr = 0;
    int baud = 9600;
    int mode = 0;
    QString IP;
    int port = 0;
    QMap<int, int> m_baudMap;
    QStringList m_portNames;
    int m_portIndex = 0;
    int m_portState = 1;   // 1 disconnected, 0 connected
    QTimer *m_portTimer = nullptr;
};

#endif // WGTSERIALPORT_H
