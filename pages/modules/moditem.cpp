/*
 * Draws one module tile and turns a click on its button into a module selection. The setters and
 * getters work straight on the form's widgets, so the tile keeps no copy of its own: the number
 * shown in the label is also the number a click selects.
 */
#include "moditem.h"

#include "Buzzer.h"
#include "ui_moditem.h"
#include "upsmod.h"
#include "wgtmoduleledsta.h"

modItem::modItem(QWidget *parent)
    : QWidget(parent)
    , m_led(nullptr)
    , ui(new Ui::modItem)
{
    ui->setupUi(this);
    // The form makes the lamp a child of this tile, so it goes with the tile and must not be
    // deleted through this pointer.
    m_led = ui->wgtLed;
    QFont font = ui->lblId->font();
    font.setPixelSize(18);
    ui->lblId->setFont(font);
    // A click must not take the keyboard focus.
    ui->toolBtn->setFocusPolicy(Qt::NoFocus);
    connect(ui->toolBtn, &QToolButton::clicked, this, &modItem::setModCurrentId);
}

modItem::~modItem()
{
    delete ui;
}

void modItem::setIdText(const QString &text)
{
    ui->lblId->setText(text);
}

// Restyled from every reply: a style sheet set again is parsed and its pictures polished
// again, so only a change is set.
void modItem::setSheet(QWidget *widget, const QString &style)
{
    if (widget->styleSheet() != style)
        widget->setStyleSheet(style);
}

void modItem::setBtnStyle(const QString &style)
{
    setSheet(ui->toolBtn, style);
}

void modItem::setBtnEnabled(bool enabled)
{
    ui->toolBtn->setEnabled(enabled);
}

void modItem::setBgStyle(const QString &style)
{
    setSheet(ui->wgtbg, style);
}

void modItem::setIdHighlight(bool on)
{
    setSheet(ui->lblId, on ? QStringLiteral("color: rgb(107,175,99);") : QStringLiteral("color: rgb(0, 0, 0);"));
}

void modItem::setLedLeft(const QColor &color)
{
    m_led->setLeftColor(color);
}

void modItem::setLedRight(const QColor &color)
{
    m_led->setRightColor(color);
}

void modItem::setLedLower(const QColor &color)
{
    m_led->setLowerColor(color);
}

void modItem::resetLed()
{
    m_led->resetColors();
}

QString modItem::idText() const
{
    return ui->lblId->text();
}

QString modItem::btnStyle() const
{
    return ui->toolBtn->styleSheet();
}

bool modItem::btnEnabled() const
{
    return ui->toolBtn->isEnabled();
}

QString modItem::bgStyle() const
{
    return ui->wgtbg->styleSheet();
}

QString modItem::idStyle() const
{
    return ui->lblId->styleSheet();
}

void modItem::setModCurrentId()
{
    Buzzer::instance()->beep();
    // Read once: the page may rebuild the column (and delete this tile) while it restyles.
    const int module = ui->lblId->text().toInt();
    // Without a page the click only beeps. With one, the page restyles this tile and its
    // neighbours from inside the call, so nothing of the tile is used after it.
    if (upsMod *page = upsMod::instance())
        page->selectModule(module);
}
