#ifndef DEVSTRUCT_H
#define DEVSTRUCT_H

#include <QMetaType>

// A device as pages and the protocol configuration name it; pages pass {2, page-set number, 0}.
struct DevStruct {
    int devType = 0;
    int proto = 0;   // device model number, also the page-set number
    int devId = 0;
};

Q_DECLARE_METATYPE(DevStruct)

#endif // DEVSTRUCT_H
