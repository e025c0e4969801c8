#ifndef WGTGROUB_H
#define WGTGROUB_H

#include <QWidget>

// A light group frame with a picture strip along its bottom edge.
class wgtGroub : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(wgtGroub)

public:
    explicit wgtGroub(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif // WGTGROUB_H
