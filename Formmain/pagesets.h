#ifndef PAGESETS_H
#define PAGESETS_H

#include <QVector>

class QWidget;

// One entry of a page set: the left menu's button and the page it shows. Entry i of the menu
// shows page i of the set's stack.
struct PageEntry {
    const char *textKey;
    const char *image1;   // not chosen
    const char *image2;   // chosen
    bool loggedInOnly;    // offered only to a logged-in user (rights level 0 or more)
    // The page, built inside the set's stack: a page built apart and adopted would have its
    // whole style sheet worked out a second time.
    QWidget *(*build)(int set, QWidget *stack);
};

// The page sets of the main window, one per device model: the one place that says which pages
// a set holds, in which order, and how each is built.
namespace PageSets {

constexpr int kCount = 5;

// The entries of page set `set` in menu and stack order; none outside 0 to kCount - 1.
const QVector<PageEntry> &entries(int set);

} // namespace PageSets

#endif // PAGESETS_H
