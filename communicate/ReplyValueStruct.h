#ifndef REPLYVALUESTRUCT_H
#define REPLYVALUESTRUCT_H

#include <QString>

// One value decoded from a reply, not yet stored.
struct ReplyValueStruct {
    int paraIdx = -1;
    bool isText = false;
    double value = 0;
    double raw = 0;
    QString text;
};

#endif // REPLYVALUESTRUCT_H
