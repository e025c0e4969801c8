#ifndef WGTWAIT_H
#define WGTWAIT_H

#include <QDialog>

namespace Ui {
class wgtWait;
}

// A transparent, frameless busy box with a spinner in its middle, centred over its parent
// (or the screen) whenever it is shown. The spinner turns from construction until the box is
// closed, and again whenever it is shown.
class wgtWait : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(wgtWait)

public:
    explicit wgtWait(QWidget *parent = nullptr);
    ~wgtWait() override;

    // Where the box goes inside a parent of the given size.
    static QPoint centredIn(const QSize &parent, const QSize &own);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    Ui::wgtWait *ui;
};

#endif // WGTWAIT_H
