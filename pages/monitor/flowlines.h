#ifndef FLOWLINES_H
#define FLOWLINES_H

#include <QLine>
#include <QList>
#include <QMap>
#include <QString>
#include <QVector>

// The power paths of the power-flow diagram: which dashed line sets the device's state codes
// light, and where each set runs. Pure functions; the diagram widget only draws their result.
namespace FlowLines {

// The ten state codes the diagram reads, by variable.
struct Codes {
    int supplyCode = 0;        // 10000: which source feeds the output
    int batteryFlowCode = 0;   // 10002: direction of the battery current
    int rectifierCode = 0;     // 10003: rectifier picture
    int inverterCode = 0;      // 10004: inverter picture
    int batteryCode = 0;       // 10005: battery picture
    int rectifierRunCode = 0;  // 10014: mains input to the rectifier
    int inverterRunCode = 0;   // 10015: DC bus to the inverter
    int bypassRunCode = 0;     // 10016: bypass input to the bypass switch
    int maintSwitchCode = 0;   // 10051: maintenance switch
    int modeCode = 0;          // 20010: 1797 is self-aging, which feeds power back to the bypass
};

// The read of the ten codes, in the order of Codes.
extern const char *const kIdList;
constexpr int kRows = 10;
constexpr int kMaintSwitchClosed = 2536;

enum class Set {
    MaintenancePath,
    BypassSwitchToOutput,
    BypassSwitchToOutputReverse,
    OutputToLoad,
    InverterToOutput,
    DcBusToInverter,
    BatteryCharging,
    BatteryDischarging,
    RectifierToDcBus,
    MainsToRectifier,
    BypassInput,
    BypassInputReverse
};

// The reply rows (value text under "0") as codes; rows beyond the ten are not read.
Codes fromRows(const QList<QMap<QString, QString> > &rows);

// The line sets the codes light, in drawing order (a set may come twice).
QVector<Set> activeSets(const Codes &codes);

// The segments of a set, each from its first point to its second, the way the dashes move.
QVector<QLine> segments(Set set);

// The picture of a state cell: stem + "_green" for 2534, "_red" for 2535, else the plain stem;
// stem is a resource path without ".png".
QString statePicture(const QString &stem, int code);

} // namespace FlowLines

#endif // FLOWLINES_H
