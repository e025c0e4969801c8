#ifndef PAGEEXTEND_H
#define PAGEEXTEND_H

#include <QWidget>

// Stand-in for the detail page of a page set: an empty page until the real one is built.
class PageExtend : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(PageExtend)

public:
    explicit PageExtend(int index, QWidget *parent = nullptr);

    int index() const { return m_index; }

private:
    int m_index;
};

#endif // PAGEEXTEND_H
