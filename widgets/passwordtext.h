#ifndef PASSWORDTEXT_H
#define PASSWORDTEXT_H

#include <QString>

// A password as typed, the way the login dialog and the password page both take it: white
// space at both ends dropped, inner runs reduced to one blank. Both must use this one rule,
// or a stored password could not be typed at the login.
QString passwordText(const QString &typed);

#endif // PASSWORDTEXT_H
