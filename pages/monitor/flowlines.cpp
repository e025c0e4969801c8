/*
 * Turns one reply of state codes into the line sets to draw and gives each set its coordinates.
 * The reply goes through fromRows() into Codes, activeSets() picks the sets from those, and
 * segments() supplies the lines of one set. Nothing is kept between calls, so the result depends
 * on the arguments alone.
 */
#include "flowlines.h"


namespace FlowLines {

const char *const kIdList = "10000,10002-10005,10014-10016,10051,20010";

namespace {

bool running(int code)
{
    return code == 3350 || code == 3351;
}

// A missing row, a missing "0" key or a text that is no number gives 0. No test below matches 0,
// so a short reply lights no line for its missing codes.
int code(const QList<QMap<QString, QString> > &rows, int row)
{
    return rows.value(row).value(QStringLiteral("0")).toInt();
}

} // namespace

Codes fromRows(const QList<QMap<QString, QString> > &rows)
{
    Codes c;
    c.supplyCode = code(rows, 0);
    c.batteryFlowCode = code(rows, 1);
    c.rectifierCode = code(rows, 2);
    c.inverterCode = code(rows, 3);
    c.batteryCode = code(rows, 4);
    c.rectifierRunCode = code(rows, 5);
    c.inverterRunCode = code(rows, 6);
    c.bypassRunCode = code(rows, 7);
    c.maintSwitchCode = code(rows, 8);
    c.modeCode = code(rows, 9);
    return c;
}

// The tests add up instead of excluding each other. For example, supplyCode 2422 with all other
// codes 0 gives BypassSwitchToOutput, OutputToLoad and BypassInput.
QVector<Set> activeSets(const Codes &c)
{
    const bool selfAging = c.modeCode == 1797;
    QVector<Set> sets;
    if (c.supplyCode == 2497) {
        sets << (selfAging ? Set::BypassSwitchToOutputReverse : Set::OutputToLoad) << Set::InverterToOutput;
    } else if (c.supplyCode == 2422) {
        sets << Set::BypassSwitchToOutput << Set::OutputToLoad;
    }
    if (c.maintSwitchCode == kMaintSwitchClosed)
        sets << Set::MaintenancePath << Set::BypassSwitchToOutput << Set::OutputToLoad << Set::BypassInput;
    if (running(c.inverterRunCode)) {
        sets << Set::DcBusToInverter;
        if (running(c.rectifierRunCode))
            sets << Set::RectifierToDcBus;
    }
    const bool discharging = c.batteryFlowCode == 2374;
    const bool charging = c.batteryFlowCode == 2372 || c.batteryFlowCode == 2373;
    // Both directions use the same vertical line and differ in the order of its points: charging
    // runs down from y 102 to 123, discharging up from 123 to 100.
    if (discharging || charging) {
        sets << (discharging ? Set::BatteryDischarging : Set::BatteryCharging);
        if (running(c.rectifierRunCode))
            sets << Set::RectifierToDcBus;
    }
    if (running(c.rectifierRunCode))
        sets << Set::MainsToRectifier;
    if (c.bypassRunCode == 3353 || c.supplyCode == 2422)
        sets << (selfAging ? Set::BypassInputReverse : Set::BypassInput);
    return sets;
}

QVector<QLine> segments(Set set)
{
    // There is no default label, so a compiler with enum warnings on can point out a new Set
    // without segments.
    switch (set) {
    case Set::MaintenancePath:
        return {{33, 62, 85, 62}, {88, 62, 88, 24}, {88, 24, 150, 24}, {188, 24, 255, 24}, {255, 24, 255, 62}};
    case Set::BypassSwitchToOutput:
        return {{255, 62, 255, 100}, {187, 62, 255, 62}};
    case Set::BypassSwitchToOutputReverse:
        return {{255, 100, 255, 62}, {255, 62, 187, 62}};
    case Set::OutputToLoad:
        return {{255, 100, 285, 100}};
    case Set::InverterToOutput:
        return {{225, 100, 255, 100}};
    case Set::DcBusToInverter:
        return {{145, 100, 195, 100}};
    case Set::BatteryCharging:
        return {{145, 102, 145, 123}};
    case Set::BatteryDischarging:
        return {{145, 123, 145, 100}};
    case Set::RectifierToDcBus:
        return {{122, 100, 145, 100}};
    case Set::MainsToRectifier:
        return {{34, 100, 86, 100}};
    case Set::BypassInput:
        return {{36, 62, 146, 62}};
    case Set::BypassInputReverse:
        return {{146, 62, 36, 62}};
    }
    return {};
}

QString statePicture(const QString &stem, int code)
{
    if (code == 2534)
        return stem + QStringLiteral("_green.png");
    if (code == 2535)
        return stem + QStringLiteral("_red.png");
    return stem + QStringLiteral(".png");
}

} // namespace FlowLines
