#ifndef TEXTFIT_H
#define TEXTFIT_H

#include <QStringList>

#include <functional>

class LanguageInterface;
class QWidget;

// Finds words that do not fit where they are shown: every visible label, button, combo-box item,
// list item and table cell under root whose single-line text is wider than its room, or whose
// wrapped text is taller or parts a number from its unit; every text another widget paints
// itself (a painted menu button, a ring, a dial, a bar) that runs past or touches the widget's
// edges or crosses a line the widget draws; every word, picture or button under a mark its
// panel paints (the corner marks) or under a later sibling; every word or picture of a control
// or label its parent cuts; every chosen tab that shows nothing. Each entry names the
// widget, the text and the fault.
QStringList clippedTexts(QWidget *root);

// Sets the language and delivers the language event (1003) to every widget, with the
// relayouts it causes.
void switchLanguage(LanguageInterface *language, int id);

// Fills the live texts of a page in the language just chosen (the alarm rows of the next poll,
// the longest values), before the check.
using LiveTexts = std::function<void(int language)>;

// clippedTexts in the languages 0, 1 and 2 of language, each after the language event (1003)
// reached every widget and fill ran; entries start with the language number. The language is
// left at 1.
QStringList clippedTextsInLanguages(QWidget *root, LanguageInterface *language, const LiveTexts &fill = {});

// True when clipped is empty; otherwise each entry is logged on a line of its own, since the list
// can be longer than a failure message holds.
bool allFit(const QStringList &clipped);

#endif // TEXTFIT_H
