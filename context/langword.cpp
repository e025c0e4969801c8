/*
 * Forwards lookups by key or by number to the language plug-in, testing the pointer before each
 * call.
 */
#include "langword.h"

#include "LanguageInterface.h"

namespace LangWord {

QString word(LanguageInterface *language, const QString &key)
{
    return language ? language->getWord(key) : QString();
}

QString word(LanguageInterface *language, int number)
{
    return language ? language->getWord(number) : QString();
}

} // namespace LangWord
