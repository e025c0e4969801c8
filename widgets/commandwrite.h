#ifndef COMMANDWRITE_H
#define COMMANDWRITE_H

#include <QString>
#include <QVector>

#include "RequestRecord.h"

class DataRecv;

// The one confirm–rights–write path of every page: ask the operator, check the current user
// after the box closed, write, judge the reply.
namespace CommandWrite {

// How the operator left the question box.
enum class Answer {
    Ok,
    Cancel,      // an explicit Cancel: some pages write the operator's "no"
    SelfClosed   // nobody answered: never a write
};

enum class Outcome {
    NotSent,       // not answered OK, or no request path
    NotPermitted,  // the current user lacks the rights at the moment of the write
    NoReply,       // the data core answered nothing for this frame
    Refused,       // a row missing or not "sts" "1"
    Accepted       // one row per id, every row "sts" "1"
};

struct Result {
    Answer answer = Answer::SelfClosed;
    Outcome outcome = Outcome::NotSent;
};

// The question word (a key such as "strConfirm") in a box with OK and Cancel.
Answer ask(const QString &questionKey);
// The same box with a text of the page's own (a summary ending in the question word).
Answer askText(const QString &question);

// True when the operator pressed OK in the box "strConfirmOp" (Cancel and its timeout give false).
bool confirmed();

// Whether the current user may write with rights level minLevel (0: any logged-in user). Read
// at the moment of the call, so a logout while a box was open counts.
bool permitted(int minLevel);

// Sends one write and judges its reply; the reply is not kept.
Outcome write(RequestRecord request);

// Sends one write of several ids and waits for the device, with a busy box counting the ids
// answered under the word progressKey, until every id is answered or the device has said
// nothing for a while. One outcome per id of the request: Accepted only for what the device
// accepted, NoReply for what it never answered.
QVector<Outcome> writeAndAwait(RequestRecord request, const char *progressKey);

// Accepted when every outcome is; else the first that is not.
Outcome overall(const QVector<Outcome> &outcomes);

// ask(), then permitted(minLevel), then write(request) only after an explicit OK.
Result confirmAndWrite(const QString &questionKey, int minLevel, const RequestRecord &request);

// The operator's word for an outcome: successKey (none when null) for Accepted, "strWriteRefused"
// for NoReply and Refused, in an OK-only box; nothing for writes that were never sent.
void report(Outcome outcome, const char *successKey = nullptr);

// One command write to the UPS (device type 2, device 0, read mark 2) with a fresh frame id;
// the reply goes to recv and is not examined. False when there is no request path.
bool send(const QString &vIdList, const QString &value, DataRecv *recv);

} // namespace CommandWrite

#endif // COMMANDWRITE_H
