#ifndef LANGUAGEINTERFACE_H
#define LANGUAGEINTERFACE_H

#include <QList>
#include <QString>
#include <QtPlugin>

#include "LangIDString.h"

class LanguageInterface
{
public:
    virtual ~LanguageInterface() = default;
    virtual void setLanguage(int id) = 0;
    virtual QList<LangIDString> getAllLanguage() = 0;
    // Both return an empty text when the current language lacks the word.
    virtual QString getWord(int number) = 0;
    virtual QString getWord(QString key) = 0;
};

#define LanguageInterface_iid "LanguageInterface.Plugin.InterfacePlugin"
Q_DECLARE_INTERFACE(LanguageInterface, LanguageInterface_iid)

#endif // LANGUAGEINTERFACE_H
