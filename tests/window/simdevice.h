#ifndef SIMDEVICE_H
#define SIMDEVICE_H

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "simulator.h"

class LanguageInterface;
class QFont;
class QWidget;

// An alarm point of the configuration: its variable and the word of its name.
struct AlarmPoint {
    int vId = 0;
    int nameId = 0;
};

// The simulated UPS reached through the real data core, as the program reaches it: the test's
// program folder with the real configuration, the simulator on a pseudo-terminal linked as COM1
// in its dev/ folder, the record database open, the data core started from the device file.
// Each step answers whether it went as the program would have it and names what did not.
class SimDevice
{
    Q_DISABLE_COPY(SimDevice)

public:
    SimDevice() = default;
    ~SimDevice() { close(); }

    // From a clean folder: no device file, device store, history copy or user file.
    bool open();
    // Stops the data core, closes the record database, stops the simulator.
    void close();

    Simulator &sim() { return m_sim; }
    bool startSimulator(int model);
    // The device file of model on COM1, address 1, and the data core started from it, as a
    // connect does.
    bool startDataCore(int model);
    void stopDataCore();

    // The alarm points of model that the active list shows (level 3 and more), from the
    // program's configuration: the count whose names in language are widest in font, the widest
    // first.
    QList<AlarmPoint> widestAlarms(int model, const QFont &font, int count, LanguageInterface *language) const;
    // Clears the alarms raised through here before, then raises points.
    bool raiseAlarms(const QList<AlarmPoint> &points);

private:
    bool m_open = false;
    Simulator m_sim;
    QList<int> m_raised;
};

// w's picture as name in the screenshot folder.
bool saveShot(QWidget *w, const QString &name);

#endif // SIMDEVICE_H
