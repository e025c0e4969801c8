#ifndef WGTMENUITEM_H
#define WGTMENUITEM_H

#include <QPushButton>
#include <QString>

class LanguageInterface;

// One tab of a horizontal menu bar; paints the word of its key, fetched at paint time.
class WgtMenuItem : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY(WgtMenuItem)
    Q_PROPERTY(int index READ index WRITE setIndex)

public:
    explicit WgtMenuItem(QWidget *parent = nullptr);
    ~WgtMenuItem() override;

    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    void setTextKey(const QString &key);
    QString textKey() const { return m_textKey; }

signals:
    void itemClicked(int index);

private slots:
    void onClicked();

protected:
    bool event(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    int m_index = 0;
    QString m_textKey;
    LanguageInterface *m_language;
};

#endif // WGTMENUITEM_H
