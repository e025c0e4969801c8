/*
 * Switches the module column between ranges of ten. Each button's slot hands its range number to
 * pressed(), which colours the button, has the page show the range and greys the other buttons in
 * use. The labels, the enabling and the first styles come from the owner through the setters.
 */
#include "modsplitbtn.h"

#include "Buzzer.h"
#include "ui_modsplitbtn.h"
#include "upsmod.h"

const QString modSplitBtn::kActiveStyle = QStringLiteral(
    "background-color: #6BAF63;border-bottom:0px solid rgb(214, 216, 224);border-radius:2px;color: #FFFFFF;");
const QString modSplitBtn::kIdleStyle = QStringLiteral(
    "background-color: #DADADA;border-bottom:0px solid rgb(214, 216, 224);border-radius:2px;color: #363D4F;");

modSplitBtn::modSplitBtn(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::modSplitBtn)
{
    ui->setupUi(this);
    QFont font = this->font();
    font.setPixelSize(18);
    // All three start disabled, so a range can be pressed only after the owner has enabled its
    // button.
    for (QPushButton *btn : {ui->btn1_10, ui->Btn11_20, ui->Btn21_30}) {
        btn->setEnabled(false);
        btn->setFont(font);
        btn->setFocusPolicy(Qt::NoFocus);
    }
    connect(ui->btn1_10, &QPushButton::clicked, this, &modSplitBtn::dealBtn1_10);
    connect(ui->Btn11_20, &QPushButton::clicked, this, &modSplitBtn::dealBtn11_20);
    connect(ui->Btn21_30, &QPushButton::clicked, this, &modSplitBtn::dealBtn21_30);
}

modSplitBtn::~modSplitBtn()
{
    delete ui;
}

// A count of 15 gives "1-10", "11-15" and an empty third label; 27 gives "1-10", "11-20" and
// "21-27".
void modSplitBtn::setModuleCount(int count)
{
    if (count >= 11 && count <= 20) {
        ui->btn1_10->setText(QStringLiteral("1-10"));
        ui->Btn11_20->setText(QStringLiteral("11-%1").arg(count));
        ui->Btn21_30->setText(QString());
    } else if (count >= 21 && count <= 30) {
        ui->btn1_10->setText(QStringLiteral("1-10"));
        ui->Btn11_20->setText(QStringLiteral("11-20"));
        ui->Btn21_30->setText(QStringLiteral("21-%1").arg(count));
    }
}

// The flag is set on enabling and not taken back on disabling: it records that the button has been
// in use, which is what pressed() asks before greying it. The other two setters work the same way.
void modSplitBtn::setBtn1Enabled(bool enabled)
{
    ui->btn1_10->setEnabled(enabled);
    if (enabled)
        m_btn1Enabled = 1;
}

void modSplitBtn::setBtn2Enabled(bool enabled)
{
    ui->Btn11_20->setEnabled(enabled);
    if (enabled)
        m_btn2Enabled = 1;
}

void modSplitBtn::setBtn3Enabled(bool enabled)
{
    ui->Btn21_30->setEnabled(enabled);
    if (enabled)
        m_btn3Enabled = 1;
}

void modSplitBtn::setBtn1Style(const QString &style)
{
    ui->btn1_10->setStyleSheet(style);
}

void modSplitBtn::setBtn2Style(const QString &style)
{
    ui->Btn11_20->setStyleSheet(style);
}

void modSplitBtn::setBtn3Style(const QString &style)
{
    ui->Btn21_30->setStyleSheet(style);
}

void modSplitBtn::setBtn2Hidden(bool hidden)
{
    ui->Btn11_20->setHidden(hidden);
}

void modSplitBtn::setBtn3Hidden(bool hidden)
{
    ui->Btn21_30->setHidden(hidden);
}

// Any other range gives null, and pressed() uses the result untested, so its callers must pass 0,
// 1 or 2.
QPushButton *modSplitBtn::button(int range) const
{
    switch (range) {
    case 0:
        return ui->btn1_10;
    case 1:
        return ui->Btn11_20;
    case 2:
        return ui->Btn21_30;
    default:
        return nullptr;
    }
}

void modSplitBtn::dealBtn1_10()
{
    pressed(0);
}

void modSplitBtn::dealBtn11_20()
{
    pressed(1);
}

void modSplitBtn::dealBtn21_30()
{
    pressed(2);
}

void modSplitBtn::pressed(int range)
{
    Buzzer::instance()->beep();
    button(range)->setStyleSheet(kActiveStyle);
    // showRange relabels the tiles that exist and does not rebuild the column, so this widget is
    // still there for the lines after the call.
    if (upsMod *page = upsMod::instance())
        page->showRange(range);
    const int flags[] = {m_btn1Enabled, m_btn2Enabled, m_btn3Enabled};
    for (int other = 0; other < 3; ++other) {
        // A button never enabled keeps its look.
        if (other != range && flags[other] == 1)
            button(other)->setStyleSheet(kIdleStyle);
    }
}
