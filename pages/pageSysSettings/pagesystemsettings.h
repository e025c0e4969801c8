#ifndef PAGESYSTEMSETTINGS_H
#define PAGESYSTEMSETTINGS_H

#include <QList>
#include <QWidget>

#include "GroupStruct.h"

class PageGroup;

// The parameter-settings page of a page set: the group menu over its pages.
class PageSystemSettings : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(PageSystemSettings)

public:
    explicit PageSystemSettings(int index, QWidget *parent = nullptr);

    int index() const { return m_index; }
    PageGroup *pageGroup() const { return m_pageGroup; }

private:
    void initUi();

    QList<GroupStruct> m_groups;
    PageGroup *m_pageGroup = nullptr;
    int m_index;
};

#endif // PAGESYSTEMSETTINGS_H
