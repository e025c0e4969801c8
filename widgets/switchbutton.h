#ifndef SWITCHBUTTON_H
#define SWITCHBUTTON_H

#include <QColor>
#include <QList>
#include <QPushButton>
#include <QRect>
#include <QString>

// The painted on/off switch of a parameter row: the pill track, the knob and the word of the
// state. Its two choices are word numbers, off first; a tap flips the state and hands the new
// state's word number on.
class SwitchButton : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY(SwitchButton)

public:
    explicit SwitchButton(QWidget *parent = nullptr);

    // Only a list of exactly two numbers is taken.
    void setItems(const QList<int> &items);
    // Forgets the choices (language change) so the next setItems takes them again.
    void clearItems() { m_items.clear(); }
    QList<int> items() const { return m_items; }
    // Shows a device value without emitting: on only for the second choice, unless it is also the first.
    void setCurrVal(int value);
    // The state change of a tap.
    void setSwitchState(bool on);

    void setTrackColors(const QColor &on, const QColor &off);
    void setKnobColors(const QColor &on, const QColor &off);
    void setTextColors(const QColor &on, const QColor &off);

    bool isOn() const { return m_on; }
    int knobX() const { return m_knobX; }
    int knobY() const { return m_knobY; }
    int knobRadius() const { return height() / 2 - 6; }
    // Where the word of the state is centred: on the side away from the knob.
    QRect textRect(bool on) const;

signals:
    void btnState(bool bswitch);
    void sendChangeVal(QString val);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setTexts();
    bool hasItems() const { return m_items.size() == 2; }

    bool m_on = false;
    QColor m_onTrackColor = QColor(0x6B, 0xAF, 0x63);
    QColor m_offTrackColor = QColor(0xDA, 0xDA, 0xDA);
    QColor m_disabledTrackColor = QColor(0x62, 0x64, 0x71);
    QColor m_knobColor = Qt::white;
    QColor m_knobOnColor = QColor(0xFF, 0xFF, 0xFF);
    QColor m_knobOffColor = QColor(0xFF, 0xFF, 0xFF);
    QColor m_onTextColor = QColor(0x00, 0x00, 0x00);
    QColor m_offTextColor = QColor(0x00, 0x00, 0x00);
    QString m_onText;
    QString m_offText;
    int m_offX = 0;
    int m_knobY = 0;
    int m_onX = 0;
    int m_knobX = 0;
    QList<int> m_items;
};

#endif // SWITCHBUTTON_H
