#ifndef FAKELANGUAGE_H
#define FAKELANGUAGE_H

#include <QString>

#include "LanguageInterface.h"

// Answers every key with "<prefix><key>", so a test sees which language a word came from.
class FakeLanguage : public LanguageInterface
{
public:
    QString prefix = QStringLiteral("en:");

    void setLanguage(int id) override { prefix = QStringLiteral("lang%1:").arg(id); }
    QList<LangIDString> getAllLanguage() override { return {}; }
    QString getWord(int number) override { return prefix + QString::number(number); }
    QString getWord(QString key) override { return prefix + key; }
};

#endif // FAKELANGUAGE_H
