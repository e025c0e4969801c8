#ifndef DATATABLE_H
#define DATATABLE_H

#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

#include "DevStruct.h"
#include "ParaStruct.h"
#include "StsVal.h"
#include "datarecv.h"

class CommunicateInterface;
class LanguageInterface;
class QStandardItem;
class QStandardItemModel;
class QTableView;

// A read-only table of configured parameters with their current values, two to a row
// (name, value, name, value). The caller owns the list and refills it in place for every
// page; updateTableData() takes the list's current content, sendCmdDatavID() reads its values.
class DataTable : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(DataTable)

public:
    // rows: parameters a page holds (two to a table row); width: the table's width until its
    // owner sizes it.
    // Names and word-valued values come from the application's language like every other
    // word on screen; lang is the same interface and is not kept.
    DataTable(CommunicateInterface *comm, int rows, QList<ParaStruct> &paras, LanguageInterface *lang,
              int width, QWidget *parent = nullptr);

    // One table row per two elements of the list, for that device; values wait for the next read.
    void updateTableData(DevStruct dev);
    // One read of the shown parameters; nothing for a negative device or an empty list.
    void sendCmdDatavID();
    void setTabHeight(int h);
    void retranslateUi();
    // The names stay; the values are empty until the next read.
    void clearValues();

    // What the table shows, in list order.
    int shownCount() const { return m_shown.size(); }
    QString nameText(int i) const;
    QString valueText(int i) const;
    QTableView *view() const { return m_view; }

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private slots:
    void getSocketData(QList<QMap<QString, QString> > &newData, StsVal sts, int frameId);

private:
    void layoutColumns();
    QStandardItem *cell(int i, int column) const;
    void showTexts();

    CommunicateInterface *m_comm;
    QList<ParaStruct> &m_paras;
    QList<ParaStruct> m_shown;     // the list as of the last updateTableData, with read values
    DevStruct m_dev{-1, -1, -1};
    int m_capacity;
    QTableView *m_view;
    QStandardItemModel *m_model;
    DataRecv m_dataRecv;
    int m_frameId = 0;
};

#endif // DATATABLE_H
