/*
 * Holds one exclusive group of buttons in a row or column and turns taps, or calls from code, into
 * a checked button and a signal. setDirection() has to come first, because adding a button needs
 * the layout it makes. Tabs report through onItemClicked() and clicked(), bottom buttons through
 * slot_btnClicked(), selectButton() and btnClicked(). Both paths find the button in m_group by its
 * id and ignore an id that inGroup() refuses.
 */
#include "wgtmenubar.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariant>

#include "Buzzer.h"
#include "wgtbottombtn.h"
#include "wgtmenuitem.h"

WgtMenuBar::WgtMenuBar(QWidget *parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this))
{
    m_group->setExclusive(true);
}

WgtMenuBar::~WgtMenuBar() = default;

// Call once, before adding buttons, as a widget takes a single layout. A value other than 0 or 1
// makes no layout, and both add functions then return without adding anything.
void WgtMenuBar::setDirection(const int &dir)
{
    m_direction = dir;
    if (dir == 0) {
        m_hLayout = new QHBoxLayout(this);
        m_hLayout->setContentsMargins(10, 3, 10, 6);
        m_hLayout->setSpacing(10);
    } else if (dir == 1) {
        m_vLayout = new QVBoxLayout(this);
        m_vLayout->setContentsMargins(0, 40, 0, 0);
        m_vLayout->setSpacing(10);
    }
}

void WgtMenuBar::addItem(const QString &textKey)
{
    if (!m_hLayout)
        return;
    auto *item = new WgtMenuItem(this);
    // A tab's id is the number of layout entries before it, so tabs go in before any stretch.
    const int index = m_hLayout->count();
    item->setIndex(index);
    item->setTextKey(textKey);
    item->setFixedSize(130, 40);
    m_group->addButton(item, index);
    connect(item, &WgtMenuItem::itemClicked, this, &WgtMenuBar::onItemClicked);
    m_hLayout->addWidget(item, -10, Qt::AlignBottom);
}

void WgtMenuBar::addBottomBtn(const int &id, const QString &textKey, const QString &image1, const QString &image2)
{
    if (!m_vLayout)
        return;
    auto *button = new wgtBottomBtn(this);
    button->setTextKey(textKey);
    button->setImages(image1, image2);
    button->setProperty("btnID", id);
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QAbstractButton::clicked, this, &WgtMenuBar::slot_btnClicked);
    m_vLayout->addWidget(button, 0, Qt::AlignLeft);
    // Kept in the order added: clickButton() takes a position in this list, while selectButton()
    // and setButtonHidden() take the group id.
    m_bottomBtns.append(button);
    m_group->addButton(button, id);
}

// The whole value is compared, so AlignLeft combined with AlignVCenter adds no stretch. In a
// vertical bar AlignLeft packs the buttons at the top and AlignRight at the bottom.
void WgtMenuBar::setAlignment(int align)
{
    QBoxLayout *layout = nullptr;
    if (m_direction == 0)
        layout = m_hLayout;
    else if (m_direction == 1)
        layout = m_vLayout;
    if (!layout)
        return;
    const bool stretchAfter = align == Qt::AlignLeft || align == Qt::AlignCenter;
    const bool stretchBefore = align == Qt::AlignRight || align == Qt::AlignCenter;
    if (stretchAfter)
        layout->addStretch();
    if (stretchBefore)
        layout->insertStretch(0);
}

void WgtMenuBar::setCurrentItem(int index)
{
    onItemClicked(index);
}

void WgtMenuBar::clickButton(int index)
{
    if (index < 0 || index >= m_bottomBtns.size())
        return;
    // Handled exactly as a tap on that button, buzzer included.
    emit m_bottomBtns.at(index)->clicked();
}

void WgtMenuBar::setButtonHidden(int index, bool hidden)
{
    if (inGroup(index))
        m_group->button(index)->setHidden(hidden);
}

void WgtMenuBar::selectButton(int id)
{
    if (!inGroup(id))
        return;
    // setChecked() does not emit the button's clicked(), so this cannot lead back into
    // slot_btnClicked().
    m_group->button(id)->setChecked(true);
    emit btnClicked(id);
}

void WgtMenuBar::onItemClicked(int id)
{
    if (!inGroup(id))
        return;
    m_group->button(id)->setChecked(true);
    emit clicked(id);
}

void WgtMenuBar::slot_btnClicked()
{
    auto *button = qobject_cast<wgtBottomBtn *>(sender());
    if (!button)
        return;
    const int id = int(button->property("btnID").toUInt());
    if (!inGroup(id))
        return;
    Buzzer::instance()->beep();
    selectButton(id);
}

// Ids need to run from 0 without gaps: with three buttons numbered 0, 1 and 5, id 5 fails the test
// 5 < 3 and is refused.
bool WgtMenuBar::inGroup(int id) const
{
    return id >= 0 && id < m_group->buttons().size() && m_group->button(id);
}

void WgtMenuBar::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.fillRect(rect(), QColor(m_direction != 0 ? QStringLiteral("#0C1D3C") : QStringLiteral("#FFFFFF")));
}
