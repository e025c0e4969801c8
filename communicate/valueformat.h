#ifndef VALUEFORMAT_H
#define VALUEFORMAT_H

#include <QString>

// The text of a device value in replies, stored defaults and recorded rows: a whole number
// below 2^53 in magnitude as a plain decimal integer (bit masks and counters must survive),
// any other value in the six-significant-digit general format.
QString formatValue(double value);

// value rounded to 1/steps, halves going up (floor of value x steps + 0.5). The value comes
// back unchanged when steps is 0 or value x steps is not finite or leaves the 32-bit range.
double roundToSteps(double value, double steps);

#endif // VALUEFORMAT_H
