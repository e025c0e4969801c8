#pragma once

#include <QColor>
#include <QString>

// The program's colours: dark-blue ground, green for "chosen" and "running".
namespace Palette {
inline QColor navy() { return QColor(0x0C, 0x1D, 0x3C); }
inline QColor navyLight() { return QColor(0x1B, 0x3A, 0x6B); }
inline QColor green() { return QColor(0x2D, 0xAC, 0x3A); }
inline QColor greenLight() { return QColor(0x6B, 0xAF, 0x63); }
inline QColor border() { return QColor(0xDA, 0xDA, 0xDA); }
inline QColor field() { return QColor(0xF5, 0xF5, 0xF5); }
inline QColor lightBlue() { return QColor(0xBD, 0xD2, 0xE9); }
inline QColor white() { return QColor(0xFF, 0xFF, 0xFF); }
inline QColor menuText() { return QColor(0xEA, 0xF1, 0xFF); }
inline QColor accent() { return QColor(0x21, 0xCE, 0xFF); }
inline QColor grey() { return QColor(0xA5, 0xAB, 0xB0); }
inline QColor red() { return QColor(0xE5, 0x48, 0x4D); }

// The colour a list tone names; an unknown or empty tone is navy.
inline QColor tone(const QString& name)
{
    if (name == QLatin1String("light"))
        return menuText();
    if (name == QLatin1String("green"))
        return green();
    if (name == QLatin1String("white"))
        return white();
    if (name == QLatin1String("grey"))
        return grey();
    if (name == QLatin1String("red"))
        return red();
    return navy();
}
} // namespace Palette
