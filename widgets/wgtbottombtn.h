#ifndef WGTBOTTOMBTN_H
#define WGTBOTTOMBTN_H

#include <QColor>
#include <QPushButton>
#include <QString>

class LanguageInterface;

// One entry of a page set's left menu: an icon and the word of its key, fetched at paint time.
class wgtBottomBtn : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY(wgtBottomBtn)

public:
    explicit wgtBottomBtn(QWidget *parent = nullptr);
    ~wgtBottomBtn() override;

    void setTextKey(const QString &key);
    QString textKey() const { return m_textKey; }
    void setImages(const QString &image1, const QString &image2);
    void setColor(const QColor &color);

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    QString m_textKey;
    QColor m_color{1, 251, 238};
    QString m_imageUnchecked;
    QString m_imageChecked;
    LanguageInterface *m_language;
};

#endif // WGTBOTTOMBTN_H
