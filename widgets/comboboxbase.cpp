/*
 * Sets up a styled, non-editable drop-down and passes on its index changes as a signal of its own.
 * The constructor applies font and style sheet and connects currentIndexChanged to
 * curIndexClicked, which filters out the "no entry" case before emitting sendCurrIndex.
 */
#include "comboboxbase.h"

#include <QAbstractItemView>

namespace {

// The adjacent literals join into one style sheet. The QListView and QScrollBar rules carry no
// ComboBoxBase prefix; they reach the popup because a style sheet also applies to a widget's
// children.
const char kStyle[] =
    "ComboBoxBase{/*border-image: url(:/image/border3.png);*/background-color:#034C80; border-radius:5px;border:1px solid #08B6F1;color: #FFFFFF;}"
    "ComboBoxBase QAbstractItemView{outline: 0px;}"
    "ComboBoxBase QAbstractItemView::item{border: 0px solid lightGray; selection-background-color: rgb(45, 214, 218); selection-color:   #FFFFFF;}"
    "ComboBoxBase::down-arrow{image:url(:/image/down_Arrow_2.png);}"
    "ComboBoxBase::drop-down{subcontrol-origin: padding; subcontrol-position: center right;border-left-width: 0px;border-left-color: gray;border-left-style: solid;border: 0px lightgray; width: 22px; height: 48px;}"
    "QListView{background-color:rgb(3, 79, 132);border-radius:5px; border: 1px solid #08B6F1;color: #00ADE5;}"
    "QListView::item:focus{border-image: url(:/image/chileditem_select.png);border-radius:0px; border: 0px solid rgb(33, 59, 106);outline: none;}"
    "QScrollBar:vertical {border-image: url(:/image/bar_bg.png);width:30px;margin:30 0 30 0px;}"
    "QScrollBar::handle:vertical{border-image: url(:/image/handle.png); width:10px; height: 20px ; }"
    "QScrollBar::add-line:vertical {background:rgb(2, 89, 147, 50);height:30px;subcontrol-position:bottom;subcontrol-origin:margin;}"
    "QScrollBar::sub-line:vertical {background:rgb(2, 89, 147, 50);height:30px;subcontrol-position:top;subcontrol-origin:margin;}"
    "QScrollBar::down-arrow:vertical {width:15px;height:12px; border-image:url(:/image/down_Arrow_2.png);}"
    "QScrollBar::up-arrow:vertical {width:15px;height:12px;border-image:url(:/image/up_Arrow_3.png);}"
    "QScrollBar::add-page:vertical {background:rgb(2, 89, 147, 20);}"
    "QScrollBar::sub-page:vertical {background:rgb(2, 89, 147, 20);}";

} // namespace

ComboBoxBase::ComboBoxBase(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(false);
    QFont f = font();
    f.setPixelSize(18);
    setFont(f);
    setStyleSheet(QString::fromLatin1(kStyle));
    // QOverload picks the int version where the signal is overloaded. The signal also fires when
    // code changes the index, so sendCurrIndex is no proof of a user's choice.
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ComboBoxBase::curIndexClicked);
}

// The width is fixed on the current view object, so a view installed later needs this call again.
void ComboBoxBase::setViewWidth()
{
    view()->setFixedWidth(100);
}

void ComboBoxBase::curIndexClicked(int index)
{
    // Index -1 means no current entry, as after clear(), and is not passed on.
    if (index >= 0)
        emit sendCurrIndex(index);
}
