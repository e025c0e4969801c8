#ifndef WGTBACKGROUND_H
#define WGTBACKGROUND_H

#include <QColor>
#include <QWidget>

// The light panel most page areas and dialog bodies sit on, with three corner marks.
class wgtBackground : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(wgtBackground)

public:
    explicit wgtBackground(QWidget *parent = nullptr);

    void setBgColor(const QColor &color);
    QColor bgColor() const { return m_bgColor; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_bgColor{245, 245, 245, 240};
};

#endif // WGTBACKGROUND_H
