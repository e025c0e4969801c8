/*
 * Maps a device's event numbers to a word, an occurring or cleared state and a colour level.
 * initEventTable expands the compact rows into one entry per id and has to run before the lookups,
 * which otherwise find only default entries. The text and colour functions both go through
 * getEvent, so an unknown id is handled the same way in each.
 */
#include "eventtable.h"

#include <initializer_list>

#include "LanguageInterface.h"

namespace {

// Word appended to the text of a cleared event.
constexpr int kClearedWord = 14;

QMap<int, EventStruct> &table()
{
    // Created on first use, so the map does not depend on the order in which global objects are
    // initialised.
    static QMap<int, EventStruct> events;
    return events;
}

enum Kind { Single, Pairs };

struct Row {
    // The words take consecutive ids from here on. A row must therefore end just before the next
    // row's firstId: the five pairs starting at 14 fill 14 to 23, and the next row starts at 24.
    int firstId;
    Kind kind;
    // Applies to the occurring ids only; the cleared id of a pair gets level 0.
    int level;
    std::initializer_list<int> words;
};

// The device's event numbering: a "pairs" row gives each word an occurring id and the next id
// for the same event cleared; a "single" row gives each word one occurring id.
const Row kRows[] = {
    {0, Single, 0, {2497, 2422}},
    {2, Single, 2, {2496}},
    {3, Single, 0, {2373, 2372, 2374, 3787}},
    {7, Single, 1, {3387}},
    {8, Single, 2, {1659}},
    {9, Single, 0, {3788}},
    {10, Pairs, 2, {2419}},
    {12, Pairs, 0, {3388}},
    {14, Pairs, 1, {2424, 3389, 3390, 1664, 1665}},
    {24, Pairs, 2, {1666, 3391}},
    {28, Pairs, 1, {3392, 3393}},
    {32, Pairs, 2, {1670, 1671}},
    {36, Single, 0, {1779, 3394, 3395, 1782, 3396, 3397, 2378, 2382, 27, 3398, 3399}},
    {47, Pairs, 2, {3400, 1684, 1685, 1686, 1687, 3401, 1689, 3402}},
    {63, Single, 1, {1674}},
    {64, Single, 0, {2384}},
    {65, Pairs, 1, {3404}},
    {67, Pairs, 2, {3405, 1690}},
    {71, Single, 2, {1677}},
    {72, Pairs, 2, {1678}},
    {74, Single, 2, {1691}},
    {75, Single, 0, {2385, 2377}},
    {77, Single, 2, {3406}},
    {78, Pairs, 1, {2429}},
    {80, Single, 0, {3789}},
    {81, Pairs, 1, {1692, 1679}},
    {85, Pairs, 2, {1680}},
    {87, Pairs, 1, {3407, 3408, 3409, 3410, 3411, 1693, 1694, 1695, 1696, 1697, 1698, 3412, 1700, 1701}},
    {115, Pairs, 2, {1702}},
    {117, Pairs, 1, {1703, 3413, 1705, 1706}},
    {125, Pairs, 0, {1707}},
    {127, Single, 0, {2381}},
    {128, Pairs, 1, {1708, 1709, 1710, 2435}},
    {136, Single, 0, {3790, 2437, 2379, 3414}},
    {140, Pairs, 1, {2438, 2439, 1711, 1712, 3415, 2440, 2441, 3791}},
    {156, Pairs, 2, {3792}},
    {158, Pairs, 1, {3793, 3794, 3795, 3796, 3797, 3798, 2442, 2443}},
    {174, Single, 0, {3416}},
    {175, Pairs, 1, {3417}},
    {177, Pairs, 2, {3418, 1714}},
    {181, Pairs, 1, {1716}},
    {183, Pairs, 2, {1717, 1718, 3799, 3800}},
    {191, Single, 2, {3801}},
    {192, Pairs, 2, {3802}},
    {194, Pairs, 1, {1715, 3542, 3419, 2449, 3803}},
    {204, Pairs, 2, {3804, 3805, 3806}},
    {210, Pairs, 1, {3807, 3808}},
    {214, Pairs, 2, {3809}},
    {216, Single, 1, {2452}},
    {217, Single, 0, {3810}},
    {218, Single, 1, {2453}},
    {219, Single, 0, {3544}},
    {220, Single, 1, {2454}},
    {221, Single, 0, {3811}},
    {222, Pairs, 0, {2455}},
    {224, Pairs, 1, {2456, 2457, 1719, 3420}},
    {232, Single, 2, {3812}},
    {233, Pairs, 2, {3813}},
    {235, Pairs, 1, {3421}},
    {237, Single, 2, {3995}},
};

} // namespace

void initEventTable()
{
    // Row {10, Pairs, 2, {2419}} makes id 10 the occurring event in red and id 11 the same word
    // cleared in green. Running this again writes the same entries once more.
    QMap<int, EventStruct> &events = table();
    for (const Row &row : kRows) {
        int id = row.firstId;
        for (int word : row.words) {
            events[id++] = EventStruct{word, true, row.level};
            if (row.kind == Pairs)
                events[id++] = EventStruct{word, false, 0};
        }
    }
}

EventStruct getEvent(int eventId)
{
    // value() does not insert, so asking for unknown ids leaves the table as it was.
    return table().value(eventId, EventStruct{});
}

QString getEventText(int eventId, LanguageInterface *language)
{
    if (!language)
        return QString();
    const EventStruct event = getEvent(eventId);
    QString text = language->getWord(event.textId);
    // An id outside the table also counts as cleared, so its text is word 0 followed by the
    // suffix.
    if (!event.state)
        text += QLatin1Char('-') + language->getWord(kClearedWord);
    return text;
}

QString getEventLevelColor(int level)
{
    switch (level) {
    case 0:
        return QStringLiteral("#009325");
    case 1:
        return QStringLiteral("#ffaa00");
    case 2:
        return QStringLiteral("#FF0000");
    // White marks a level outside 0 to 2.
    default:
        return QStringLiteral("#FFFFFF");
    }
}

QString getEventColor(int eventId)
{
    return getEventLevelColor(getEvent(eventId).level);
}
