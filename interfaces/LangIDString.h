#ifndef LANGIDSTRING_H
#define LANGIDSTRING_H

#include <QString>

// One language of the word file: its position and its name.
struct LangIDString {
    int id = 0;
    QString name;
};

#endif // LANGIDSTRING_H
