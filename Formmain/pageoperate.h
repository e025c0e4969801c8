#ifndef PAGEOPERATE_H
#define PAGEOPERATE_H

#include <QWidget>

class QStackedWidget;
class WgtMenuBar;
class wgtCmd;

// The operation page of a page set: a one-item menu above the framed command tiles.
class pageOperate : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(pageOperate)

public:
    explicit pageOperate(int index, QWidget *parent = nullptr);
    ~pageOperate() override;

private:
    void initUi();

    wgtCmd *m_wgtCmd = nullptr;
    QStackedWidget *m_stackedWidget = nullptr;
    WgtMenuBar *m_menuBar = nullptr;
    int m_index;
};

#endif // PAGEOPERATE_H
