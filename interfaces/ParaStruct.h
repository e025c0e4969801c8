#ifndef PARASTRUCT_H
#define PARASTRUCT_H

#include <QList>
#include <QString>

// The editor a parameter's row shows (ParaStruct::editType); any other value shows none.
enum ParaEditType : qint32 {
    eEditLabel = 2,
    eEditNumber = 3,
    eEditList = 4,
    eEditButton = 5,   // a set button
    eEditSwitch = 6,
    eEditTime = 8      // hour:minute
};

// One parameter description of a device model. The aux fields belong to the protocol
// plug-in and the table widget; the field order and types are shared by every component.
struct ParaStruct {
    QString auxText1;
    qint32 auxInt1 = 0;
    qint32 auxInt2 = 0;
    qint32 varID = 0;
    QString auxText2;
    qint32 nameWord = 0;
    qint32 auxInt3 = 0;
    qint32 unitWord = 0;     // 0: no unit
    qint32 editType = 0;     // a ParaEditType
    QList<qint32> items;     // word numbers of the choices
    float maxValue = 0;
    float minValue = 0;
    qint32 auxInt4 = 0;      // number parameters: the decimals the value holds (0 whole)
    qint32 nameIndex = 0;    // > 0: appended to the name word
    float auxFloat1 = 0;
    QString value;           // current value text
    QString auxText3;
};

#endif // PARASTRUCT_H
