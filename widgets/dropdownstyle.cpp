/*
 * Supplies one constant Qt style sheet for combo boxes, their popup lists and the scroll bars in
 * those lists; it takes effect once it is set on a widget.
 */
#include "dropdownstyle.h"

QString dropDownStyle()
{
    // The adjacent literals join with nothing between them, so every piece has to close its own
    // braces. The QListView and QScrollBar rules have no QComboBox prefix: they reach the popup,
    // but also other lists and vertical scroll bars below the widget that gets the sheet. The
    // scroll bar's 30 px top and bottom margins leave the room its two 30 px line buttons fill.
    return QStringLiteral(
        "QComboBox{background-color:#F5F5F5; border-radius:5px;border:2px solid #DADADA;color: #000000;}"
        "QComboBox:!enabled{background-color:#D8D8DB; border-radius:5px;border:2px solid #F5F5F5;color: #000000;}"
        "QComboBox QAbstractItemView{outline: 0px;}"
        "QComboBox QAbstractItemView::item{border: 0px solid lightGray; selection-background-color: rgb(45, 214, 218); selection-color:#FFFFFF;}"
        "QComboBox::down-arrow{image:url(:/image/down_Arrow_2.png);}"
        "QComboBox::drop-down{subcontrol-origin: padding; subcontrol-position: center right;border-left-width: 0px;border-left-color: gray;border-left-style: solid;border: 0px lightgray; width: 22px; height: 48px;}"
        "QListView{background-color:#F5F5F5;border-radius:5px; border: 1px solid #DADADA;color: #8D9099;}"
        "QListView::item:focus{background-color:#2DAC3A;;color: #FFFFFF;border-radius:5px; border: 0px solid rgb(33, 59, 106);outline: none;}"
        "QScrollBar:vertical {background-color:#EBECEB;;width:30px;margin:30 0 30 0px;}"
        "QScrollBar::handle:vertical{background-color:#6BAF63;; width:10px; height: 20px ; }"
        "QScrollBar::add-line:vertical {background:rgb(255,255,255, 50);height:30px;subcontrol-position:bottom;subcontrol-origin:margin;}"
        "QScrollBar::sub-line:vertical {background:rgb(255,255,255, 50);height:30px;subcontrol-position:top;subcontrol-origin:margin;}"
        "QScrollBar::down-arrow:vertical {width:15px;height:12px; border-image:url(:/image/down_Arrow.png);}"
        "QScrollBar::up-arrow:vertical {width:15px;height:12px;border-image:url(:/image/up_Arrow_3.png);}"
        "QScrollBar::add-page:vertical {background:rgb(255,255,255, 20);}"
        "QScrollBar::sub-page:vertical {background:rgb(255,255,255, 20);}");
}
