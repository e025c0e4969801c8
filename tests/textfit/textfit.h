#ifndef TEXTFIT_H
#define TEXTFIT_H

#include <QStringList>

class LanguageInterface;
class QWidget;

// Finds words that do not fit where they are shown: every visible label, button, combo-box item,
// list item and table cell under root whose single-line text is wider than its room, or whose
// wrapped text is taller, and every text another widget paints itself (a painted menu button)
// that runs past the widget's edges. Each entry names the widget, the text and the room it had.
QStringList clippedTexts(QWidget *root);

// Sets the language and delivers the language event (1003) to every widget, with the
// relayouts it causes.
void switchLanguage(LanguageInterface *language, int id);

// clippedTexts in the languages 0, 1 and 2 of language, each after the language event (1003)
// reached every widget; entries start with the language number. The language is left at 1.
QStringList clippedTextsInLanguages(QWidget *root, LanguageInterface *language);

// True when clipped is empty; otherwise each entry is logged on a line of its own, since the list
// can be longer than a failure message holds.
bool allFit(const QStringList &clipped);

#endif // TEXTFIT_H
