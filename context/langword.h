#ifndef LANGWORD_H
#define LANGWORD_H

#include <QString>

class LanguageInterface;

// Words of the current language; a missing language plug-in answers every word with an empty text.
namespace LangWord {
QString word(LanguageInterface *language, const QString &key);
QString word(LanguageInterface *language, int number);
}

#endif // LANGWORD_H
