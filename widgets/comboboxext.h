#ifndef COMBOBOXEXT_H
#define COMBOBOXEXT_H

#include <QComboBox>
#include <QList>
#include <QString>

// The list editor of a parameter row: entry i shows the word of m_items[i]; a choice is handed
// on as that word number only after the operator confirmed "strSet".
class ComboBoxExt : public QComboBox
{
    Q_OBJECT
    Q_DISABLE_COPY(ComboBoxExt)

public:
    explicit ComboBoxExt(QWidget *parent = nullptr);

    // An empty list changes nothing.
    void setItems(const QList<int> &items);
    // Forgets the choices (language change) so the next setItems takes them again.
    void clearItems() { m_items.clear(); }
    QList<int> items() const { return m_items; }
    // Shows the device value (a word number as text) without asking or emitting.
    void setCurrVal(const QString &value);
    // The entry last confirmed or set from the device; -1 when the device value matched none.
    int confirmedIndex() const { return m_curIndex; }

signals:
    void sendChangeVal(QString val);

private slots:
    void curIndexClicked(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<int> m_items;
    QString m_styleSheet;
    int m_curIndex = 0;
};

#endif // COMBOBOXEXT_H
