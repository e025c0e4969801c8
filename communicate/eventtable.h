#ifndef EVENTTABLE_H
#define EVENTTABLE_H

#include <QMap>
#include <QString>

class LanguageInterface;

// Text and colour of one device history-event id.
struct EventStruct {
    int textId = 0;      // word number
    bool state = false;  // true: the event occurs; false: it is cleared
    int level = 0;       // 0 green, 1 orange, 2 red
};

// Fills the table for the event ids 0 to 237.
void initEventTable();
// The event's word, with "-" and word 14 appended for a cleared event; empty without a language.
QString getEventText(int eventId, LanguageInterface *language);
QString getEventColor(int eventId);
QString getEventLevelColor(int level);
// The entry of an id; an id outside the table reads as word 0, cleared, level 0.
EventStruct getEvent(int eventId);

#endif // EVENTTABLE_H
