#ifndef SIMPANEL_H
#define SIMPANEL_H

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "simdevice.h"

class FormMain;
class QAbstractButton;
class QFont;
class QWidget;

// The program's main window against the simulated UPS (SimDevice), as the program runs: the
// real plug-ins of the test's program folder, the program's style, the window shown.
// Each step answers whether it went as the program would have it and names what did not.
class SimPanel
{
    Q_DISABLE_COPY(SimPanel)

public:
    SimPanel() = default;
    ~SimPanel() { close(); }

    // From a clean folder: no device file, device store, history copy or user file.
    bool open();
    // Logs out and deletes the window (which stops a device side still running), closes the
    // record database, stops the simulator.
    void close();

    FormMain *window() const { return m_main; }
    Simulator &sim() { return m_device.sim(); }

    bool startSimulator(int model) { return m_device.startSimulator(model); }
    // The simulator of the model unless one runs already, then the device side: through the
    // connection bar (COM1, address 1) for the models it offers, 2 and 3; for the others through
    // the device file and the data core started as a connect does. Shows the model's page set.
    bool connect(int model);
    // The connection bar's disconnect, or the device side stopped; then the simulator.
    bool disconnect();
    // Logs in as FE (rights level 3) with its delivered password, as the login dialog does.
    bool logInAsFe();

    // Clicks button and answers every box it opens with answer; the texts of the boxes.
    QStringList press(QAbstractButton *button, const QString &answer = QStringLiteral("btnOk"));
    // What the export and import file dialogs answer from now on.
    void setChosenFile(const QString &path);
    // The window's picture once the last repaint is through, in the screenshot folder.
    bool shoot(const QString &name);

    // The alarm points of model that the active list shows (level 3 and more), from the
    // program's configuration: the count whose names in the current language are widest in
    // font, the widest first.
    QList<AlarmPoint> widestAlarms(int model, const QFont &font, int count) const;
    // Clears the alarms raised through here before, then raises points.
    bool raiseAlarms(const QList<AlarmPoint> &points) { return m_device.raiseAlarms(points); }

private:
    bool connectBar(int model);
    bool startFromDeviceFile(int model);

    FormMain *m_main = nullptr;
    SimDevice m_device;
};

#endif // SIMPANEL_H
