/*
 * Offers a list of word numbers as translated entries and emits a choice only once it is
 * confirmed. m_items maps an entry's position to its word number, while m_curIndex remembers the
 * position to fall back to when the question is declined. Call setItems before setCurrVal, which
 * looks the value up in m_items. Changes made by code run under a QSignalBlocker, since each would
 * otherwise reach curIndexClicked and raise the question.
 */
#include "comboboxext.h"

#include <QDebug>
#include <QEvent>
#include <QListView>
#include <QSignalBlocker>

#include "Buzzer.h"
#include "setquestion.h"
#include "words.h"

namespace {

const char kStyle[] =
    "ComboBoxExt{background-color:#F5F5F5; border-radius:5px;border:2px solid #DADADA;color: #000000;}"
    "ComboBoxExt QAbstractItemView{outline: 0px;}"
    "ComboBoxExt QAbstractItemView::item{border: 0px solid lightGray; selection-background-color: rgb(45, 214, 218); selection-color:   #FFFFFF;}"
    "ComboBoxExt::down-arrow{image:url(:/image/down_Arrow_2.png);}"
    "ComboBoxExt::drop-down{subcontrol-origin: padding; subcontrol-position: center right;border-left-width: 0px;border-left-color: gray;border-left-style: solid;border: 0px lightgray; width: 22px; height: 48px;}"
    "QListView{background-color:#F5F5F5;border-radius:5px; border: 1px solid #DADADA;color: #000000;}"
    "QListView::item:focus{background-color:#6BAF63;color: #FFFFFF;border-radius:5px; border: 0px solid rgb(33, 59, 106);outline: none;}"
    "QScrollBar:vertical {background-color:#EBECEB;;width:30px;margin:30 0 30 0px;}"
    "QScrollBar::handle:vertical{background-color:#6BAF63;; width:10px; height: 20px ; }"
    "QScrollBar::add-line:vertical {background:rgb(255,255,255, 50);height:30px;subcontrol-position:bottom;subcontrol-origin:margin;}"
    "QScrollBar::sub-line:vertical {background:rgb(255,255,255, 50);height:30px;subcontrol-position:top;subcontrol-origin:margin;}"
    "QScrollBar::down-arrow:vertical {width:15px;height:12px; border-image:url(:/image/down_Arrow.png);}"
    "QScrollBar::up-arrow:vertical {width:15px;height:12px;border-image:url(:/image/up_Arrow_3.png);}"
    "QScrollBar::add-page:vertical {background:rgb(255,255,255, 20);}"
    "QScrollBar::sub-page:vertical {background:rgb(255,255,255, 20);}";

} // namespace

ComboBoxExt::ComboBoxExt(QWidget *parent)
    : QComboBox(parent)
    , m_styleSheet(QString::fromLatin1(kStyle))
{
    setEditable(false);
    QFont f = font();
    f.setPixelSize(18);
    setFont(f);
    auto *list = new QListView(this);
    list->setFont(f);
    setView(list);
    setStyleSheet(m_styleSheet);
    // Has to follow setView, which replaces the view and with it the viewport. Mouse presses in
    // the list arrive at the viewport, not at the view itself.
    view()->viewport()->installEventFilter(this);
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ComboBoxExt::curIndexClicked);
}

void ComboBoxExt::setItems(const QList<int> &items)
{
    qDebug() << "setItems" << "start";
    if (items.isEmpty())
        return;
    {
        // clear() and the first addItem both change the current index; unblocked, filling the list
        // would ask the operator about entry 0.
        const QSignalBlocker blocker(this);
        m_items = items;
        clear();
        for (int number : items)
            addItem(word(number));
    }
    qDebug() << "setItems" << "end";
    const QFontMetrics metrics(view()->font());
    int widest = 0;
    for (int i = 0; i < count(); ++i) {
        widest = qMax(widest, metrics.horizontalAdvance(itemText(i)));
        // The hint makes each row 45 pixels high; its width of 0 leaves the popup width to the
        // minimum set below.
        setItemData(i, QSize(0, 45), Qt::SizeHintRole);
    }
    // The popup is at least as wide as the box: with a widest text of 100 and a box of 120 it gets
    // 160, with a box of 200 it gets 200.
    view()->setMinimumWidth(qMax(width(), int(1.6 * widest)));
}

void ComboBoxExt::setCurrVal(const QString &value)
{
    // By position in the choices: equal or missing words must not pick another entry.
    bool ok = false;
    const int number = value.toInt(&ok);
    const int index = ok ? m_items.indexOf(number) : -1;
    // Stored before the range check, so an unknown value leaves -1 here while the box goes on
    // showing its earlier entry. With items 40, 41, 42 the text "41" gives 1, and "abc" gives -1.
    m_curIndex = index;
    if (index < 0 || index >= count())
        return;
    const QSignalBlocker blocker(this);
    setCurrentIndex(index);
}

void ComboBoxExt::curIndexClicked(int index)
{
    qDebug() << "curIndexClicked" << "is change " << index;
    // After clearItems the entries are still on show but m_items is empty, so a choice is dropped
    // here until setItems runs again.
    if (index < 0 || index >= m_items.size())
        return;
    const int choice = m_items.at(index);
    if (!SetQuestion::ask(choice)) {
        qDebug() << "curIndexClicked" << "mcuuINdex " << m_curIndex;
        if (m_curIndex >= 0 && m_curIndex < count()) {
            // Putting the old entry back is an index change too; without the blocker it would ask
            // a second time.
            const QSignalBlocker blocker(this);
            setCurrentIndex(m_curIndex);
        }
        return;
    }
    // Updated before the signal, so a slot that reads confirmedIndex() sees the new entry. The
    // signal carries the word number, not the position: entry 2 of 40, 41, 42 sends "42".
    m_curIndex = index;
    emit sendChangeVal(QString::number(choice));
}

bool ComboBoxExt::eventFilter(QObject *watched, QEvent *event)
{
    // The press is only accompanied by a beep and then handed to the base class, so the list still
    // handles the selection.
    if (watched == view()->viewport() && event->type() == QEvent::MouseButtonPress)
        Buzzer::instance()->beep();
    return QComboBox::eventFilter(watched, event);
}
