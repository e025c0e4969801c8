#ifndef DATATABWIDGET_H
#define DATATABWIDGET_H

#include <QList>
#include <QWidget>

#include "DevStruct.h"
#include "GroupStruct.h"
#include "ParaStruct.h"
#include "pollwhileshown.h"

class GridWidget;
class wgtPageControl;

// The parameters of one settings group, twelve to a page on the kit's grid over a page
// control, read while shown: twice with frame id 1200 on showing, then with 1300 on every tick
// of the shared poll timer and on every page change.
class DataTabWidget : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(DataTabWidget)

public:
    static constexpr int kShowFrameId = 1200;
    static constexpr int kPollFrameId = 1300;

    DataTabWidget(int index, const GroupStruct &group, int rowsPerPage, QWidget *parent = nullptr);

    // Shows page `page` when a group has been chosen.
    void setCurPage(int page);
    // Forgets the group: no device, no rows, no reads until the next group arrives.
    void clearGroup();

    int currentPage() const { return m_curPage; }
    int pageCount() const { return m_pageCount; }
    const QList<ParaStruct> &pageParas() const { return m_pageParas; }
    DevStruct dev() const { return m_dev; }

public slots:
    // A new group for a device, from its first page.
    void updateTabWidget(GroupStruct oneGroup, DevStruct dev);
    void clickPageChange();
    void timeoutHandle();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void updatePageCount(const GroupStruct &group);
    void showPage(int page);
    bool hasDevice() const { return m_dev.devType >= 0; }

    wgtPageControl *m_pageCtrl = nullptr;
    GridWidget *m_grid = nullptr;
    QList<ParaStruct> m_pageParas;
    GroupStruct m_group;
    int m_curPage = 0;
    int m_paraCount = 0;
    int m_pageCount = 0;
    int m_rowsPerPage;
    DevStruct m_dev{-1, -1, -1};
    int m_index;
    PollWhileShown m_poll;
};

#endif // DATATABWIDGET_H
