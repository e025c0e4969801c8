/*
 * Looks words up through the context published at the moment of the call, so nothing is cached and
 * a replaced plug-in takes effect immediately.
 */
#include "words.h"

#include "appcontext.h"
#include "langword.h"

namespace {

LanguageInterface *language()
{
    AppContext *context = AppContext::current();
    return context ? context->language : nullptr;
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
