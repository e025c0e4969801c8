#ifndef CMDSTRUCT_H
#define CMDSTRUCT_H

#include <QString>

// One command tile: what it shows and the write it sends.
struct CmdStruct {
    int cmdId = 0;       // unique in its table; the tile button's "GID"
    QString image;       // tile picture
    QString textKey;     // word key of the tile label
    QString vIdList;     // variables written
    QString value;       // value text, one per variable
};

#endif // CMDSTRUCT_H
