#ifndef WGTMODINFO_H
#define WGTMODINFO_H

#include <QList>
#include <QWidget>

#include "ParaStruct.h"
#include "pollwhileshown.h"

class DataTable;
class wgtPageControl;
struct GroupStruct;

// The selected module's information parameters with their values, 16 to a page: the module's
// block of the module group ("para" group 9, f4 parameters per module, module 1 first).
class wgtModInfo : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(wgtModInfo)

public:
    static constexpr int kModuleGroup = 9;
    static constexpr int kPerPage = 16;

    explicit wgtModInfo(int index, QWidget *parent = nullptr);

    int pageCount() const { return m_pageCount; }
    DataTable *dataTable() const { return m_dataTable; }
    wgtPageControl *pager() const { return m_pager; }
    // The parameters of a page of a module's block; none for indices beyond the group's list.
    static QList<ParaStruct> modulePage(const GroupStruct &group, int module, int page);

private slots:
    void getVal();

private:
    void initUi();
    void setPageCount(const GroupStruct &group);
    void updateTable();
    void clearValues();

    DataTable *m_dataTable = nullptr;
    wgtPageControl *m_pager = nullptr;
    QList<ParaStruct> m_paras;
    int m_pageCount = 0;
    int m_modIndex = 0;
    int m_index;
    PollWhileShown m_poll;
};

#endif // WGTMODINFO_H
