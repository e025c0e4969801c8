#ifndef WGTCMD_H
#define WGTCMD_H

#include <QList>
#include <QMap>
#include <QVector>
#include <QWidget>

#include "cmdstruct.h"
#include "datarecv.h"

class QLabel;

// The command tiles of the operation page: one image button and label per command; a press
// asks for confirmation and then sends the command's write.
class wgtCmd : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(wgtCmd)

public:
    explicit wgtCmd(int index, QWidget *parent = nullptr);
    ~wgtCmd() override;

    void retranslateUi();

private slots:
    void onBtnClicked();

protected:
    bool event(QEvent *e) override;

private:
    void initCmdTable();
    void initUi();

    QVector<CmdStruct> m_cmdList;
    DataRecv m_dataRecv;
    QList<QLabel *> m_labels;
    QMap<int, CmdStruct> m_cmdMap;
    int m_index;
};

#endif // WGTCMD_H
