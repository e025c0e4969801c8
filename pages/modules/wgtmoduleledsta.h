#ifndef WGTMODULELEDSTA_H
#define WGTMODULELEDSTA_H

#include <QColor>
#include <QWidget>

// A module's state lamp: three painted blocks (left, right, lower) joined by lines, each filled
// with the colour of one field of the module's state word. The drawing spans x 4 to 46.
class wgtModuleLedSta : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(wgtModuleLedSta)

public:
    explicit wgtModuleLedSta(QWidget *parent = nullptr);

    void setLeftColor(const QColor &color);
    void setRightColor(const QColor &color);
    void setLowerColor(const QColor &color);
    void resetColors();

    QColor leftColor() const { return m_leftColor; }
    QColor lowerColor() const { return m_lowerColor; }
    QColor rightColor() const { return m_rightColor; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_leftColor;
    QColor m_lowerColor;
    QColor m_rightColor;
};

#endif // WGTMODULELEDSTA_H
