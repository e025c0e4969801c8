#ifndef SWITCH_H
#define SWITCH_H

#include <QAbstractButton>
#include <QColor>
#include <QPoint>
#include <QPushButton>
#include <QString>

// A painted on/off slide switch: a pill-shaped track (green on, grey off) with a white knob at
// one end, toggled by a tap; btnState reports a change of state.
class Switch : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY(Switch)

public:
    explicit Switch(QWidget *parent = nullptr);

    void setBtnState(bool on);
    bool getBtnState() const { return m_isOn; }
    void setTexts(const QString &on, const QString &off);
    void setTextColors(const QColor &on, const QColor &off);

    QPoint knobPos() const { return m_knobPos; }
    int knobRadius() const { return height() / 2 - 6; }

signals:
    void btnState(bool bswitch);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_isOn = false;
    QColor m_onColor{0x2D, 0xAC, 0x3A};
    QColor m_offColor{0xDA, 0xDA, 0xDA};
    QColor m_disabledColor{0x62, 0x64, 0x71};
    QColor m_onKnobColor{Qt::white};
    QColor m_offKnobColor{Qt::white};
    QColor m_knobColor{Qt::white};
    QColor m_onTextColor{Qt::white};
    QColor m_offTextColor{141, 144, 153};
    QString m_onText;
    QString m_offText;
    QPoint m_offPos;
    QPoint m_onPos;
    QPoint m_knobPos;
};

// A button base that only beeps on a press; no page creates one.
class abstractButton : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY(abstractButton)

public:
    explicit abstractButton(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

#endif // SWITCH_H
