#ifndef PROGRAMLANGUAGE_H
#define PROGRAMLANGUAGE_H

#include <QDebug>

#include "LanguageInterface.h"
#include "testcontext.h"

// The language plug-in of the test's program folder with the real word file, loaded as the
// program loads it and set to English, the program's start language outside a Russian locale.
// For tests that show words to a person; language is null when the plug-in is missing.
class ProgramLanguage
{
    Q_DISABLE_COPY(ProgramLanguage)

public:
    ProgramLanguage()
        : language(programPlugin<LanguageInterface>(QStringLiteral("wordbook")))
    {
        if (language)
            language->setLanguage(1);
        else
            qWarning() << "no language plug-in in the program folder";
    }

    LanguageInterface *const language;
};

#endif // PROGRAMLANGUAGE_H
