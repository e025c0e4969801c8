#ifndef CORELANGUAGE_H
#define CORELANGUAGE_H

class LanguageInterface;

// The language plug-in as the device data core sees it: the main window sets it once the
// plug-in is loaded; null before that and wherever no window runs (every word is then empty).
LanguageInterface *coreLanguage();
void setCoreLanguage(LanguageInterface *language);

#endif // CORELANGUAGE_H
