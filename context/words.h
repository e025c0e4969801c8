#ifndef WORDS_H
#define WORDS_H

#include <QString>

// Words of the main window's current language; empty without the language plug-in.
QString word(const char *key);
QString word(const QString &key);
QString word(int number);

#endif // WORDS_H
