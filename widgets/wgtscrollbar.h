#ifndef WGTSCROLLBAR_H
#define WGTSCROLLBAR_H

#include <QScrollBar>
#include <QStyle>

class QStyleOptionSlider;

// A scroll bar whose handle keeps a fixed length whatever the page step.
class wgtScrollbar : public QScrollBar
{
    Q_OBJECT
    Q_DISABLE_COPY(wgtScrollbar)

public:
    wgtScrollbar(Qt::Orientation orientation, QWidget *parent = nullptr);

    void setHandleLength(int length);
    int handleLength() const { return m_handleLength; }

    // The rectangle of one sub-control with the fixed handle length; clamps and stores that length.
    QRect subControlRect(QStyle::SubControl control);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStyleOptionSlider styleOption() const;

    int m_handleLength = 100;
};

#endif // WGTSCROLLBAR_H
