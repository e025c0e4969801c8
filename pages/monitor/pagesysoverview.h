#ifndef PAGESYSOVERVIEW_H
#define PAGESYSOVERVIEW_H

#include <QWidget>

// Stand-in for the overview page of a page set: an empty page until the real one is built.
class PageSysOverview : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(PageSysOverview)

public:
    explicit PageSysOverview(int index, QWidget *parent = nullptr);

    int index() const { return m_index; }

private:
    int m_index;
};

#endif // PAGESYSOVERVIEW_H
