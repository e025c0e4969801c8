/*
 * Builds a confirmation question from two looked-up words and blocks in a modal box until that
 * returns a result.
 */
#include "setquestion.h"

#include "appcontext.h"
#include "wgtmsgbox_h.h"
#include "words.h"

namespace SetQuestion {

bool ask(int choiceWord)
{
    const QString question = word("strSet") + QLatin1Char(':') + word(choiceWord) + QLatin1Char('?');
    WgtMsgBox_H box(question, eMsgConfirm, AppContext::dialogParent());
    return box.exec() != 0;
}

} // namespace SetQuestion
