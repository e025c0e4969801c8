#ifndef CFGITEMSTRUCT_H
#define CFGITEMSTRUCT_H

#include <QString>

// One parameter of the configuration workbook.
struct CfgItemStruct {
    int nameWord = 0;
    int vId = 0;
    QString value;   // as the device gave it; empty until read
};

#endif // CFGITEMSTRUCT_H
