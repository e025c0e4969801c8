#ifndef WGTMENUBAR_H
#define WGTMENUBAR_H

#include <QList>
#include <QString>
#include <QWidget>

class QButtonGroup;
class QHBoxLayout;
class QVBoxLayout;
class wgtBottomBtn;

// A bar of menu buttons in one exclusive group: a horizontal tab bar (addItem) or the
// vertical menu of a page set (addBottomBtn). Choose the direction before adding buttons.
class WgtMenuBar : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(WgtMenuBar)

public:
    explicit WgtMenuBar(QWidget *parent = nullptr);
    ~WgtMenuBar() override;

    void setDirection(const int &dir);
    void addItem(const QString &textKey);
    void addBottomBtn(const int &id, const QString &textKey, const QString &image1, const QString &image2);
    void setAlignment(int align);
    void setCurrentItem(int index);
    void clickButton(int index);
    void setButtonHidden(int index, bool hidden);
    // Chooses a bottom button as a tap would, but without the buzzer.
    void selectButton(int id);

signals:
    void clicked(int index);
    void btnClicked(int id);

private slots:
    void onItemClicked(int id);
    void slot_btnClicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool inGroup(int id) const;

    QHBoxLayout *m_hLayout = nullptr;
    QVBoxLayout *m_vLayout = nullptr;
    int m_direction = 0;
    QList<wgtBottomBtn *> m_bottomBtns;
    QButtonGroup *m_group;
};

#endif // WGTMENUBAR_H
