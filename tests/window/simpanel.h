#ifndef SIMPANEL_H
#define SIMPANEL_H

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "simulator.h"

class FormMain;
class QAbstractButton;
class QFont;
class QWidget;

// An alarm point of the configuration: its variable and the word of its name.
struct AlarmPoint {
    int vId = 0;
    int nameId = 0;
};

// The program's main window against the simulated UPS, as the program runs: the test's program
// folder with the real plug-ins and configuration, the simulator on a pseudo-terminal linked as
// COM1 in its dev/ folder, the record database open, the program's style, the window shown.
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
    Simulator &sim() { return m_sim; }

    bool startSimulator(int model);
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
    bool raiseAlarms(const QList<AlarmPoint> &points);

private:
    bool connectBar(int model);
    bool startFromDeviceFile(int model);

    FormMain *m_main = nullptr;
    Simulator m_sim;
    QList<int> m_raised;
};

// w's picture as name in the screenshot folder.
bool saveShot(QWidget *w, const QString &name);

#endif // SIMPANEL_H
