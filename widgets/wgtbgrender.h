#ifndef WGTBGRENDER_H
#define WGTBGRENDER_H

#include <QWidget>

namespace Ui {
class wgtBgRender;
}

// A form with a bottom picture.
class wgtBgRender : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(wgtBgRender)

public:
    explicit wgtBgRender(QWidget *parent = nullptr);
    ~wgtBgRender() override;

private:
    Ui::wgtBgRender *ui;
};

#endif // WGTBGRENDER_H
