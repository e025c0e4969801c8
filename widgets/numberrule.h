#ifndef NUMBERRULE_H
#define NUMBERRULE_H

#include <QString>

#include "ParaStruct.h"

// What a number parameter takes: a finite number within its limits with no more decimals
// than it holds. The keypad and the workbook import both judge by it, so a value the device
// cannot hold is refused, never rounded.
struct NumberRule {
    enum class Verdict { Accepted, NotANumber, OutOfRange, TooFine };

    float maxValue = 0;
    float minValue = 0;
    int decimals = 0;   // digits after the point the parameter holds

    static NumberRule of(const ParaStruct &para);

    Verdict judge(const QString &text) const;
    // The limits with the parameter's decimals, then ", step" where the step is not 1:
    // "1.60-2.40, 0.01", "0-60"; empty when the upper limit is 0.
    QString hint() const;
    // The limits alone: "1.60-2.40".
    QString limits() const;
    // The smallest step: "0.01", "1".
    QString step() const;
};

// The minutes of the day an hour-and-minute parameter takes: its limits within 00:00-23:59
// (the whole day when its upper limit is 0).
struct MinuteRange {
    int first = 0;
    int last = 23 * 60 + 59;

    static MinuteRange of(const ParaStruct &para);
    bool contains(qint64 minutes) const { return minutes >= first && minutes <= last; }
    // "00:00-23:59".
    QString text() const;
};

#endif // NUMBERRULE_H
