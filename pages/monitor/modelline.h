#ifndef MODELLINE_H
#define MODELLINE_H

#include <QString>

// The model line of the overview page: the device's model name with its configuration in
// brackets, for example "ABCDEFGHIJ N=5 (P-2)".
namespace ModelLine {

// The mode code of self-aging; the only one that may ask the operator a question.
constexpr int kSelfAging = 1797;

struct Parts {
    int pageSet = 2;
    QString name;         // the characters of the name registers, NUL characters included
    int modules = 0;      // N, page set 0 only
    int rating1 = 0;      // the ratings of the fallback name, page sets 0 and 1
    int rating2 = 0;
    int modeCode = 0;
    int suffix = 0;
    int agingAnswer = 0;  // the device's last answer to the self-aging question
};

// The letter of a mode code ("S", "P", "E", "PE", "L", "PL", "A"); empty for any other code.
QString modeLetter(int modeCode);

// The number of modules: the set bits of the mask text read as an unsigned 32-bit number
// (a negative integer text gives its two's-complement bits); 0 for a text that is no integer.
int moduleCount(const QString &maskText);

// Whether the name counts as blank: white space only (a NUL character is not white space).
bool nameIsBlank(const QString &name);

QString text(const Parts &parts);

} // namespace ModelLine

#endif // MODELLINE_H
