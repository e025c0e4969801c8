#ifndef LINEEDITEXT_H
#define LINEEDITEXT_H

#include <QLineEdit>
#include <QString>

// The number field of a parameter row: a tap opens the shared keypad; a typed value is handed
// on only when it is a finite number within the limits.
class LineEditExt : public QLineEdit
{
    Q_OBJECT
    Q_DISABLE_COPY(LineEditExt)

public:
    explicit LineEditExt(QWidget *parent = nullptr);

    // The upper limit comes first.
    void setRange(float upper, float lower);
    // "min-max" for the keypad; empty when the upper limit is 0.
    QString rangeHint() const;
    // Whether text may be handed on: it converts to a finite float within the limits.
    bool accepts(const QString &text) const;

signals:
    void sendChangeVal(QString val);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void openKeyBoard();
    void takeInput(const QString &text);

    float m_max = 0;
    float m_min = 0;
};

#endif // LINEEDITEXT_H
