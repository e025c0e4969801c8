/*
 * Declares a page that keeps its tiles in one table, from which clicks, texts and command words
 * are all looked up.
 */
#ifndef WGTFUNCTEST_H
#define WGTFUNCTEST_H

#include <QList>
#include <QString>
#include <QWidget>

#include "datarecv.h"

class QAbstractButton;
class QLabel;

namespace Ui {
class wgtFuncBtn;
}

// The battery test page: five tiles, each writing one battery command word to variable 20007.
class wgtFuncTest : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(wgtFuncTest)

public:
    explicit wgtFuncTest(QWidget *parent = nullptr);
    ~wgtFuncTest() override;

protected slots:
    void onBtnClicked();

protected:
    bool event(QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    // One row of that table. The form's widgets and the string literals are only pointed to, so
    // rows can be copied freely and own nothing.
    struct Command {
        QAbstractButton *button;
        QLabel *label;
        const char *wordKey;
        const char *value;
    };

    void initUi();
    void retranslateUi();

    Ui::wgtFuncBtn *ui;
    DataRecv m_dataRecv;
    QList<Command> m_commands;
};

#endif // WGTFUNCTEST_H
