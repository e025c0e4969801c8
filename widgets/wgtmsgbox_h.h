#ifndef WGTMSGBOX_H_H
#define WGTMSGBOX_H_H

#include <QDialog>
#include <QString>

namespace Ui {
class FormDialogBg_H;
class FormWgtMsgBox_H;
}

// The buttons a message box shows.
enum MsgBoxType {
    eMsgInfo = 0,        // OK only
    eMsgNone = 1,        // no buttons; the box ends only by closing itself
    eMsgConfirm = 2,     // Cancel and OK (also every unknown type)
    eMsgCancelOnly = 3   // Cancel only
};

// The message box: a dimmed full-window backdrop with a small body holding the text and buttons.
// exec() returns 1 for OK and 0 for Cancel or when the box closed itself.
class WgtMsgBox_H : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(WgtMsgBox_H)

public:
    WgtMsgBox_H(const QString &text, int type, QWidget *parent = nullptr);
    ~WgtMsgBox_H() override;

    // Every box closes itself as Cancel this long after it was built (15 s); tests shorten it.
    static void setSelfCloseInterval(int ms);
    static int selfCloseInterval();

    // True when the box ended by closing itself rather than by a button.
    bool selfClosed() const { return m_timedOut; }

signals:
    void rec();

private slots:
    int onBtnOkClicked();
    int onBtnCancelClicked();
    void selfClose();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setupButtons();

    Ui::FormWgtMsgBox_H *ui;
    Ui::FormDialogBg_H *m_bg;
    int m_type;
    bool m_timedOut = false;
};

#endif // WGTMSGBOX_H_H
