#ifndef MODSPLITBTN_H
#define MODSPLITBTN_H

#include <QString>
#include <QWidget>

class QPushButton;

namespace Ui {
class modSplitBtn;
}

// The range buttons under the module tiles: which ten modules the tiles show when there are
// more than ten.
class modSplitBtn : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(modSplitBtn)

public:
    static const QString kActiveStyle;
    static const QString kIdleStyle;

    explicit modSplitBtn(QWidget *parent = nullptr);
    ~modSplitBtn() override;

    // Labels for 11 to 30 modules; any other count changes nothing.
    void setModuleCount(int count);
    void setBtn1Enabled(bool enabled);
    void setBtn2Enabled(bool enabled);
    void setBtn3Enabled(bool enabled);
    void setBtn1Style(const QString &style);
    void setBtn2Style(const QString &style);
    void setBtn3Style(const QString &style);
    void setBtn2Hidden(bool hidden);
    void setBtn3Hidden(bool hidden);

    // Button 0, 1 or 2 (ranges 1-10, 11-20, 21-30).
    QPushButton *button(int range) const;

private slots:
    void dealBtn1_10();
    void dealBtn11_20();
    void dealBtn21_30();

private:
    void pressed(int range);

    int m_btn1Enabled = 0;
    int m_btn2Enabled = 0;
    int m_btn3Enabled = 0;
    Ui::modSplitBtn *ui;
};

#endif // MODSPLITBTN_H
