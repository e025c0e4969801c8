#ifndef WGTTESTCMMD_H
#define WGTTESTCMMD_H

#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

#include "StsVal.h"
#include "datarecv.h"
#include "pollwhileshown.h"

class QLabel;
class QPushButton;

namespace Ui {
class wgtTestCmmd;
}

// The maintenance page: the buzzer mute tile, twelve command tiles writing to the UPS and a
// mute indication that follows local variable 20032 while the page is visible. The clearing
// commands need rights level 3 and are hidden below it.
class wgtTestCmmd : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(wgtTestCmmd)

public:
    wgtTestCmmd(int index, QWidget *parent = nullptr);
    ~wgtTestCmmd() override;

    void updateRights();
    void setMuteState(int state);

private slots:
    void onBtnClicked();
    void getVal();
    void getSocketData(QList<QMap<QString, QString> > &newData, StsVal sts, int frameId);

protected:
    bool event(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    struct Command {
        QPushButton *button;
        QLabel *label;
        const char *wordKey;
        const char *vIdList;
        const char *value;
        int minLevel;   // rights level the command needs; below 3 the clearing commands are hidden
    };

    void initUi();
    void retranslateUi();
    void showMuteWord();
    void toggleBuzzer();

    Ui::wgtTestCmmd *ui;
    DataRecv m_dataRecv;
    PollWhileShown m_poll;   // the mute indication's read while the page is shown
    int m_index;
    int m_muteState = -1;    // 0 sound on, 1 muted, -1 not yet known
    QList<Command> m_commands;
};

#endif // WGTTESTCMMD_H
