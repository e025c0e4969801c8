#ifndef COMMANDWRITE_H
#define COMMANDWRITE_H

#include <QString>

class DataRecv;

// What every command tile does on a press: ask the operator, check the current user, write.
namespace CommandWrite {

// True when the operator pressed OK in the box "strConfirmOp" (Cancel and its timeout give false).
bool confirmed();

// Whether the current user may run a command that needs rights level minLevel (0: any logged-in
// user). Read at the moment of the press, so a logout while the box was open counts.
bool permitted(int minLevel);

// One write to the UPS (device type 2, device 0, read mark 2) with a fresh frame id; the reply
// goes to recv and is not examined. False when there is no request path.
bool send(const QString &vIdList, const QString &value, DataRecv *recv);

} // namespace CommandWrite

#endif // COMMANDWRITE_H
