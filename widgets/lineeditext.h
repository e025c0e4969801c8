#ifndef LINEEDITEXT_H
#define LINEEDITEXT_H

#include <QLineEdit>
#include <QString>

#include "numberrule.h"

// The number field of a parameter row: a tap opens the shared keypad; a typed value is handed
// on only when its parameter's rule accepts it.
class LineEditExt : public QLineEdit
{
    Q_OBJECT
    Q_DISABLE_COPY(LineEditExt)

public:
    explicit LineEditExt(QWidget *parent = nullptr);

    void setRule(const NumberRule &rule) { m_rule = rule; }
    // The keypad's hint: the rule's limits and step.
    QString rangeHint() const { return m_rule.hint(); }
    bool accepts(const QString &text) const;

signals:
    void sendChangeVal(QString val);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void openKeyBoard();
    void takeInput(const QString &text);

    NumberRule m_rule;
};

#endif // LINEEDITEXT_H
