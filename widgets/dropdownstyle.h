#ifndef DROPDOWNSTYLE_H
#define DROPDOWNSTYLE_H

#include <QString>

// The style of the plain drop-down lists (calendar lists, network mode selector): light field,
// green arrow and scroll handle, grey when disabled.
QString dropDownStyle();

#endif // DROPDOWNSTYLE_H
