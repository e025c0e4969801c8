#ifndef QPROGRESSINDICATOR_H
#define QPROGRESSINDICATOR_H

#include <QColor>
#include <QWidget>

// A busy spinner: twelve rounded spokes whose brightness travels clockwise round the circle.
class QProgressIndicator : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(QProgressIndicator)
    Q_PROPERTY(int delay READ animationDelay WRITE setAnimationDelay)
    Q_PROPERTY(bool displayedWhenStopped READ isDisplayedWhenStopped WRITE setDisplayedWhenStopped)
    Q_PROPERTY(QColor color READ color WRITE setColor)

public:
    // Spoke sizes in pixels for a widget of the given side.
    struct Spokes {
        int outer = 0;
        int inner = 0;
        int length = 0;
        int width = 0;
        int radius = 0;
    };

    explicit QProgressIndicator(QWidget *parent = nullptr);

    int animationDelay() const { return m_delay; }
    bool isAnimated() const { return m_timerId != -1; }
    bool isDisplayedWhenStopped() const { return m_displayedWhenStopped; }
    QColor color() const { return m_color; }
    int angle() const { return m_angle; }

    QSize sizeHint() const override { return {20, 20}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return w; }

    static Spokes spokes(int side);

public slots:
    // Starts from the top again; a running spinner keeps its one timer.
    void startAnimation();
    void stopAnimation();
    void setAnimationDelay(int delay);
    void setDisplayedWhenStopped(bool state);
    void setColor(const QColor &color);

protected:
    void timerEvent(QTimerEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int m_angle = 0;
    int m_timerId = -1;
    int m_delay = 100;
    bool m_displayedWhenStopped = false;
    QColor m_color{Qt::white};
};

#endif // QPROGRESSINDICATOR_H
