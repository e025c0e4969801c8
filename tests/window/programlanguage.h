#ifndef PROGRAMLANGUAGE_H
#define PROGRAMLANGUAGE_H

#include <QCoreApplication>
#include <QDebug>
#include <QPluginLoader>

#include "LanguageInterface.h"

// The language plug-in of the test's program folder with the real word file, loaded as the
// program loads it and set to English, the program's start language outside a Russian locale.
// For tests that show words to a person; language is null when the plug-in is missing.
class ProgramLanguage
{
    Q_DISABLE_COPY(ProgramLanguage)

public:
    ProgramLanguage()
        : m_loader(QCoreApplication::applicationDirPath() + QStringLiteral("/libwordbook.so"))
    {
        language = qobject_cast<LanguageInterface *>(m_loader.instance());
        if (language)
            language->setLanguage(1);
        else
            qWarning().noquote() << "no language plug-in:" << m_loader.errorString();
    }

    LanguageInterface *language = nullptr;

private:
    QPluginLoader m_loader;
};

#endif // PROGRAMLANGUAGE_H
