/*
 * Keeps a plain pointer; setting another does not delete the old one.
 */
#include "corelanguage.h"

namespace {

LanguageInterface *s_language = nullptr;

} // namespace

LanguageInterface *coreLanguage()
{
    return s_language;
}

void setCoreLanguage(LanguageInterface *language)
{
    s_language = language;
}
