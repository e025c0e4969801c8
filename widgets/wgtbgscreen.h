#ifndef WGTBGSCREEN_H
#define WGTBGSCREEN_H

#include <QWidget>

// The dark backdrop behind the whole window.
class WgtBgScreen : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(WgtBgScreen)

public:
    explicit WgtBgScreen(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif // WGTBGSCREEN_H
