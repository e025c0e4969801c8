#ifndef MODITEM_H
#define MODITEM_H

#include <QColor>
#include <QString>
#include <QWidget>

class wgtModuleLedSta;

namespace Ui {
class modItem;
}

// One tile of the module column: the module's number, the button that selects it and its
// state lamp. The page sets its looks; a click selects the module through the page.
class modItem : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(modItem)

public:
    explicit modItem(QWidget *parent = nullptr);
    ~modItem() override;

    void setIdText(const QString &text);
    void setBtnStyle(const QString &style);
    void setBtnEnabled(bool enabled);
    void setBgStyle(const QString &style);
    void setIdHighlight(bool on);
    void setLedLeft(const QColor &color);
    void setLedRight(const QColor &color);
    void setLedLower(const QColor &color);
    void resetLed();

    QString idText() const;
    QString btnStyle() const;
    bool btnEnabled() const;
    QString bgStyle() const;
    QString idStyle() const;
    wgtModuleLedSta *led() const { return m_led; }

private slots:
    void setModCurrentId();

private:
    static void setSheet(QWidget *widget, const QString &style);

    wgtModuleLedSta *m_led;
    Ui::modItem *ui;
};

#endif // MODITEM_H
