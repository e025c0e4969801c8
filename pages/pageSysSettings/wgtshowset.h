#ifndef WGTSHOWSET_H
#define WGTSHOWSET_H

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <memory>

#include "GroupStruct.h"
#include "StsVal.h"
#include "cfgitemstruct.h"
#include "datarecv.h"
#include "pollwhileshown.h"

namespace Ui {
class wgtShowSet;
}
class RequestRecord;

// The device identity page of a page set: customer model, company name, serial number, the
// device clock, the module commands (page set 0) and the configuration workbook.
class wgtShowSet : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(wgtShowSet)

public:
    explicit wgtShowSet(int index, QWidget *parent = nullptr);
    ~wgtShowSet() override;

    int index() const { return m_index; }

    // The rights level of the settings group that opened the page; its writes need at least it.
    void setWriteLevel(int level) { m_writeLevel = level; }
    int writeLevel() const { return m_writeLevel; }

public slots:
    void getVal();
    void on_pushButton_clicked();
    void getSocketData(QList<QMap<QString, QString> > &newData, StsVal sts, int frameId);
    void on_btnSet_clicked();
    void on_pushButton_2_clicked();
    void on_pushButton_3_clicked();
    void onBtnSnSet();
    void on_btnSetCmd_clicked();
    void updateCurrentTime();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void initUi();
    void retranslateUi();
    void updateRights();
    void showClock();
    void getModuleMask();
    void getSnVal();
    void updateModuleList(uint mask);
    bool writeText(const QString &text, const QString &ids, int registers);
    bool confirmAndWrite(const QString &questionKey, const RequestRecord &request, const char *successKey);
    bool writeRegisters(const RequestRecord &request, const char *successKey);
    bool mayUseWorkbook() const;
    QList<GroupStruct> visibleGroups() const;
    void send(const RequestRecord &request);
    bool modelAndCompanySets() const { return m_index >= 2 && m_index <= 4; }

    std::unique_ptr<Ui::wgtShowSet> ui;
    DataRecv m_dataRecv;
    int m_index;
    int m_writeLevel = 0;
    // Each read kind keeps its own last frame id; only the model read drives the polling.
    PollWhileShown m_modelRead;
    PollWhileShown m_snRead;
    PollWhileShown m_moduleRead;
    PollWhileShown m_exportRead;
    QVector<CfgItemStruct> m_cfgItems;
    QString m_exportFile;
    bool m_exportAnswered = false;
    bool m_exportComplete = false;
    QMap<int, QString> m_cmdCodes;
    QStringList m_moduleList;
};

#endif // WGTSHOWSET_H
