#ifndef SETQUESTION_H
#define SETQUESTION_H

// The list and set-button editors ask "strSet:<choice>?" before they hand a choice on.
namespace SetQuestion {

// True only for an explicit OK; Cancel and a box that closed itself give false.
bool ask(int choiceWord);

} // namespace SetQuestion

#endif // SETQUESTION_H
