#ifndef TOOL_H
#define TOOL_H

#include <QIODevice>
#include <QString>

enum StrfilterEnum {
    eStrfilterNone = 0,
    eStrfilterDigits = 1   // a non-empty run of decimal digits
};

class Tool
{
public:
    // A fresh frame id on every call; never one of the fixed ids pages use.
    static int uniqueNumber();
    static bool Stringfilter(const QString &text, StrfilterEnum kind);
    // Rewrites path from the resource, creating its folder; true when the whole file was written.
    static bool fileCreateFromRes(const QString &path, QIODevice::OpenModeFlag mode, const QString &resource);
};

#endif // TOOL_H
