#ifndef WGTBACKGROUND_H
#define WGTBACKGROUND_H

#include <QColor>
#include <QPixmap>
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
    // Read once: the panel repaints under every label that changes.
    const QPixmap m_markUp{QStringLiteral(":/image/img_subscript_up.png")};
    const QPixmap m_markBar{QStringLiteral(":/image/img_subscript.png")};
    const QPixmap m_markDown{QStringLiteral(":/image/img_subscript_down.png")};
};

#endif // WGTBACKGROUND_H
