#ifndef WGTLEFTMENUBAR_H
#define WGTLEFTMENUBAR_H

#include <QWidget>

namespace Ui {
class wgttitlebar;
}

// The vertical menu beside a page set's page stack: one entry per page of the set.
// The operation entry follows the current user's rights.
class wgtLeftMenuBar : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(wgtLeftMenuBar)

public:
    explicit wgtLeftMenuBar(int index, QWidget *parent = nullptr);
    ~wgtLeftMenuBar() override;

    void setCurrentIndex(int index);
    void updateRights();

signals:
    void sigCurPageChange(int page);
    // The main window's hook, called just before the operation entry is hidden.
    void sigMenuIndex(int index);

private slots:
    void parsePageIndex(int index);

protected:
    bool event(QEvent *e) override;

private:
    void buildMenu();
    int operationEntry() const;
    static bool userMayOperate();

    Ui::wgttitlebar *ui;
    int m_index;
};

#endif // WGTLEFTMENUBAR_H
