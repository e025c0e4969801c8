#ifndef PAGETRANSLATE_H
#define PAGETRANSLATE_H

#include <QWidget>

class QButtonGroup;

namespace Ui {
class PageTranslate;
}

// The language choice: fourteen flag buttons in two columns, one per language id; a touch
// applies the language through the plug-in, saves it and tells every widget.
class PageTranslate : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(PageTranslate)

public:
    explicit PageTranslate(QWidget *parent = nullptr);
    ~PageTranslate() override;

    int currentLanguage() const { return m_curLanguage; }

public slots:
    void language_switch(int id);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void applyButtonStyles();

    Ui::PageTranslate *ui;
    QButtonGroup *m_buttonGroup;
    int m_maxLanguageId = 2;
    int m_curPage = 1;
    int m_curLanguage = 1;
};

#endif // PAGETRANSLATE_H
