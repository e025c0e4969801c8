#ifndef BUTTON_H
#define BUTTON_H

#include <QList>
#include <QPushButton>

// The set button of a parameter row: always offers and writes the first of its choices, after
// the operator confirmed "strSet".
class Button : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY(Button)

public:
    explicit Button(QWidget *parent = nullptr);

    // An empty list changes nothing.
    void setItems(const QList<int> &items);
    // Forgets the choices (language change) so the next setItems takes them again.
    void clearItems() { m_items.clear(); }
    QList<int> items() const { return m_items; }

signals:
    void sendChangeVal(QString val);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<int> m_items;
};

#endif // BUTTON_H
