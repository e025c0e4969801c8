#ifndef PAGEGROUP_H
#define PAGEGROUP_H

#include <QList>
#include <QWidget>

#include "DevStruct.h"
#include "GroupStruct.h"
#include "UserInfo.h"

class DataTabWidget;
class QButtonGroup;
class QHBoxLayout;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class ToolButtonExt;
class UserModified;
class wgtShowSet;
class wgtcommsetting;

// The group menu of a settings page: eight group buttons at a time between two arrows, over a
// stack of the empty page, the password page, the identity page, the port page and the
// parameter table. The groups shown are those the current user's rights level may see.
class PageGroup : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(PageGroup)

public:
    // Stack pages, by index.
    enum Page { EmptyPage = 0, PasswordPage = 1, IdentityPage = 2, PortPage = 3, TablePage = 4 };

    PageGroup(int index, DevStruct dev, QWidget *parent = nullptr);

    // Puts the built-in group in front of list (the caller's list changes), builds the group
    // buttons and the parameter table and shows page `page` of the groups.
    void setGroups(QList<GroupStruct> &list, int rowsPerPage, int page);
    void setDev(DevStruct dev);
    // Labels the buttons for that page of groups and selects its first group.
    void showGroupPage(int page);

    // The "set" groups of device type 2 and this model from the protocol plug-in; empty
    // without the plug-in or the entry.
    static QList<GroupStruct> settingsGroups(int model);

    int currentGroupPage() const { return m_curPage; }
    int groupPageCount() const { return m_pageCount; }
    const QList<GroupStruct> &visibleGroups() const { return m_groups; }
    QStackedWidget *stack() const { return m_stack; }

signals:
    void currentPageChanged(int page);
    void currentGroupChanged(GroupStruct oneGroup, DevStruct dev);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QToolButton *createPageButton();
    ToolButtonExt *createGroupButton();
    void updatePageButtons(int page);
    void prependDefaultGroup(QList<GroupStruct> &list);
    void retranslateUi();
    void reloadGroups();
    void countPages();
    // True when the release is to be swallowed.
    bool openGroup(int index);

    QButtonGroup *m_buttonGroup = nullptr;
    QToolButton *m_btnPageUp = nullptr;
    QToolButton *m_btnPageDown = nullptr;
    int m_btnsPerPage = 8;
    int m_groupCount = 0;
    int m_curPage = 0;
    int m_pageCount = 0;
    QHBoxLayout *m_barLayout = nullptr;
    QVBoxLayout *m_mainLayout = nullptr;
    QList<GroupStruct> m_groups;
    DataTabWidget *m_dataTab = nullptr;
    DevStruct m_dev;
    QStackedWidget *m_stack = nullptr;
    UserInfo m_user;
    int m_index;
    UserModified *m_password = nullptr;
    wgtShowSet *m_identity = nullptr;
    wgtcommsetting *m_ports = nullptr;
};

#endif // PAGEGROUP_H
