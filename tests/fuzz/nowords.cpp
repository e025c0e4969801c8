// The fuzz targets run without the main window and its language plug-in, so every word is
// empty, as the panel's words are without the plug-in.
#include "words.h"

QString word(const char *)
{
    return QString();
}

QString word(const QString &)
{
    return QString();
}

QString word(int)
{
    return QString();
}
