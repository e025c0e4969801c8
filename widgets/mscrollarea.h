#ifndef MSCROLLAREA_H
#define MSCROLLAREA_H

#include <QPoint>
#include <QScrollArea>

// A scroll area whose content follows a finger dragged up or down.
class MScrollArea : public QScrollArea
{
    Q_OBJECT
    Q_DISABLE_COPY(MScrollArea)

public:
    explicit MScrollArea(QWidget *parent = nullptr);

    void scrollBySteps(int n);

signals:
    void sigScrollVal();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    // Moves the vertical value by units x page step / content height; false when out of bounds.
    bool scrollByUnits(int units);

    QPoint m_pressPos;
};

#endif // MSCROLLAREA_H
