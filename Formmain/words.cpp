/*
 * The overloads pass a key or number to LangWord with the main window's current language object,
 * or null when there is no main window.
 */
#include "words.h"

#include "formmain.h"
#include "langword.h"

namespace {

LanguageInterface *language()
{
    FormMain *context = FormMain::instance();
    return context ? context->m_language : nullptr;
}

} // namespace

QString word(const char *key)
{
    return LangWord::word(language(), QString::fromLatin1(key));
}

QString word(const QString &key)
{
    return LangWord::word(language(), key);
}

QString word(int number)
{
    return LangWord::word(language(), number);
}
