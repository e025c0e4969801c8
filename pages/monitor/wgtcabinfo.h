#ifndef WGTCABINFO_H
#define WGTCABINFO_H

#include <QList>
#include <QWidget>

#include "ParaStruct.h"
#include "pollwhileshown.h"

class DataTable;
class wgtPageControl;

// The cabinet information view of the detail page: the model's information parameters with
// their values, 16 to a page, read once a second while shown.
class wgtCabInfo : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(wgtCabInfo)

public:
    explicit wgtCabInfo(int index, QWidget *parent = nullptr);

    int totalPages() const { return m_totalPages; }
    DataTable *dataTable() const { return m_table; }
    wgtPageControl *pager() const { return m_pager; }

private slots:
    void getVal();

private:
    void initUi();
    void updateTable();
    void clearValues();

    DataTable *m_table = nullptr;
    wgtPageControl *m_pager = nullptr;
    QList<ParaStruct> m_paraList;
    int m_totalPages = 0;
    int m_groupIndex;
    int m_index;
    PollWhileShown m_poll;
};

#endif // WGTCABINFO_H
