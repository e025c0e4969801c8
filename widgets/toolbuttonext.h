#ifndef TOOLBUTTONEXT_H
#define TOOLBUTTONEXT_H

#include <QToolButton>

// A flat tool button painted as a filled rectangle, green with white text when checked. A press
// beeps, checks the button and reports itself with btnClicked().
class ToolButtonExt : public QToolButton
{
    Q_OBJECT
    Q_DISABLE_COPY(ToolButtonExt)

public:
    explicit ToolButtonExt(bool checkable, QWidget *parent = nullptr);

signals:
    void btnClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};

#endif // TOOLBUTTONEXT_H
