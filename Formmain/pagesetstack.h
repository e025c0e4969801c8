#ifndef PAGESETSTACK_H
#define PAGESETSTACK_H

#include <QStackedWidget>
#include <QVector>

// The page stack of one page set: a place for every entry of the set from the start, in menu
// order, and each page built the first time it is shown or asked for. Built inside the stack,
// a page reads the language, the user and the link as they are then, as one built at start
// has followed them since.
class PageSetStack : public QStackedWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(PageSetStack)

public:
    PageSetStack(int set, QWidget *parent);

    // Page `index` of the set, built on the first call; null outside the set.
    QWidget *page(int index);
    void buildAll();

public slots:
    // Shows page `index`, building it first when needed; another number changes nothing.
    void showPage(int index);

private:
    const int m_set;
    QVector<bool> m_built;
};

#endif // PAGESETSTACK_H
