#ifndef WGTWAIT_H
#define WGTWAIT_H

#include <QDialog>

class QLabel;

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

    // A line or two under the spinner (what is being waited for); none when empty.
    void setText(const QString &text);
    QString text() const;

    // Where the box goes inside a parent of the given size.
    static QPoint centredIn(const QSize &parent, const QSize &own);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    Ui::wgtWait *ui;
    QLabel *m_text;
};

#endif // WGTWAIT_H
