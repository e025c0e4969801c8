/*
 * Joins a parameter's name, its current value and one editor chosen by type when the row is built.
 * Records come in through setPara, which refreshes the labels and, depending on the type, the
 * editor's rule, items or value. Edits leave through changeVal as a signal with the parameter id;
 * the row itself writes nothing to the device. The last record is kept, so that an edit can be
 * undone without a new read.
 */
#include "itemwidget.h"

#include <QDebug>

#include "CustomEventType.h"
#include "appcontext.h"
#include "button.h"
#include "comboboxext.h"
#include "labelext.h"
#include "lineeditext.h"
#include "paratext.h"
#include "switchbutton.h"
#include "timebox.h"
#include "ui_itemwidget.h"

namespace {

const QSize kEditorSize(154, 42);

void restyle(QLabel *label)
{
    QFont f = label->font();
    f.setPixelSize(18);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: #000000;"));
    label->setWordWrap(true);
    // Names and values come from the device and its configuration: never rich text.
    label->setTextFormat(Qt::PlainText);
}

// Editor needs a constructor that takes just the parent. The result belongs to that parent.
template <typename Editor>
Editor *fixedEditor(QWidget *parent)
{
    auto *editor = new Editor(parent);
    editor->setFixedSize(kEditorSize);
    return editor;
}

} // namespace

ItemWidget::ItemWidget(const ParaStruct &para, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_ItemWidget)
    , m_editType(para.editType)
    , m_para(para)
{
    // setupUi creates the labels and the horizontal layout, so it must run before restyle and
    // buildEditor.
    ui->setupUi(this);
    restyle(ui->lblParaName);
    restyle(ui->lblCurVal);
    ui->lblParaName->setText(ParaText::nameText(m_para));
    buildEditor();
}

ItemWidget::~ItemWidget()
{
    // The form object is not a QObject, so the parent chain doesn't free it; the widgets it points
    // to are children of this row.
    delete ui;
}

// Sets at most one of the editor pointers; the others stay null, and later methods test them to
// learn which editor exists. Rules and items are set before the connection, so a signal from this
// first fill can't leave as a write.
void ItemWidget::buildEditor()
{
    QWidget *editor = nullptr;
    switch (m_editType) {
    case eEditLabel:
        editor = m_label = new LabelExt(this);
        break;
    case eEditNumber:
        editor = m_lineEdit = fixedEditor<LineEditExt>(this);
        m_lineEdit->setRule(NumberRule::of(m_para));
        connect(m_lineEdit, &LineEditExt::sendChangeVal, this, &ItemWidget::changeVal);
        break;
    case eEditList:
        editor = m_comboBox = fixedEditor<ComboBoxExt>(this);
        m_comboBox->setItems(m_para.items);
        connect(m_comboBox, &ComboBoxExt::sendChangeVal, this, &ItemWidget::changeVal);
        break;
    case eEditButton:
        editor = m_button = fixedEditor<Button>(this);
        m_button->setItems(m_para.items);
        connect(m_button, &Button::sendChangeVal, this, &ItemWidget::changeVal);
        break;
    case eEditSwitch:
        editor = m_switchBtn = fixedEditor<SwitchButton>(this);
        m_switchBtn->setItems(m_para.items);
        connect(m_switchBtn, &SwitchButton::sendChangeVal, this, &ItemWidget::changeVal);
        break;
    case eEditTime:
        editor = m_timeBox = fixedEditor<TimeBox>(this);
        m_timeBox->setRange(MinuteRange::of(m_para));
        connect(m_timeBox, &TimeBox::sendChangeVal, this, &ItemWidget::changeVal);
        break;
    default:
        // An unknown type gets an empty label to hold the editor's place.
        editor = new QLabel(this);
        break;
    }
    ui->horizontalLayout->addWidget(editor);
}

void ItemWidget::setPara(const ParaStruct &para)
{
    m_para = para;
    switch (para.editType) {
    case eEditNumber:
        if (m_lineEdit) {
            qDebug() << 153 << "lin paras" << para.varID << "val =" << para.value;
            // The number field receives its limits but not the value, which appears in the current
            // value label; a number being typed is therefore not overwritten by a read.
            m_lineEdit->setRule(NumberRule::of(para));
        }
        break;
    case eEditList:
        if (m_comboBox) {
            qDebug() << 175 << "Box paras" << para.items << "val =" << para.value;
            // Items are reloaded when they differ, not on every read, and before the value, so
            // that the value applies to the new list.
            if (m_comboBox->items() != para.items)
                m_comboBox->setItems(para.items);
            m_comboBox->setCurrVal(para.value);
        }
        break;
    case eEditButton:
        // An empty list keeps the button's present items.
        if (m_button && !para.items.isEmpty() && m_button->items() != para.items)
            m_button->setItems(para.items);
        break;
    case eEditSwitch:
        if (m_switchBtn) {
            qDebug() << 189 << "OnOff paras" << para.items << "val =" << para.value;
            if (m_switchBtn->items() != para.items)
                m_switchBtn->setItems(para.items);
            // Text that isn't a whole number becomes 0; the time value below behaves the same, and
            // there a negative number gives 0 as well.
            m_switchBtn->setCurrVal(para.value.toInt());
        }
        break;
    case eEditTime:
        if (m_timeBox) {
            m_timeBox->setRange(MinuteRange::of(para));
            m_timeBox->setCurrVal(int(para.value.toUInt()));
        }
        break;
    default:
        break;
    }
    // Buttons and unknown types leave the current value label untouched.
    switch (para.editType) {
    case eEditLabel:
    case eEditNumber:
    case eEditList:
    case eEditSwitch:
    case eEditTime:
        ui->lblCurVal->setText(ParaText::valueText(para));
        break;
    default:
        break;
    }
    ui->lblParaName->setText(ParaText::nameText(para));
}

void ItemWidget::clearEditor()
{
    if (m_lineEdit)
        m_lineEdit->clear();
}

void ItemWidget::restoreEditor()
{
    clearEditor();
    // Passes the member by reference to a method that assigns it, so setPara must not clear m_para
    // before it has read para.
    setPara(m_para);
}

void ItemWidget::changeVal(QString val)
{
    // The grid's slot runs directly inside this emit, including the confirmation, so the timer
    // restarts after the write attempt has ended.
    emit sendSetVal(m_para.varID, val, QString());
    // Whether confirmed or not, the next poll comes a full second after the edit.
    if (AppContext *context = AppContext::current())
        context->startPollTimer();
}

// Dropping the items makes setPara find a difference at the next record and load the words anew.
void ItemWidget::clearEditorItems()
{
    if (m_comboBox)
        m_comboBox->clearItems();
    if (m_switchBtn)
        m_switchBtn->clearItems();
    if (m_button)
        m_button->clearItems();
}

bool ItemWidget::event(QEvent *event)
{
    if (event->type() == QEvent::Type(eEventLanguage)) {
        clearEditorItems();
        // The language event ends here and doesn't reach QWidget; the labels change with the next
        // setPara.
        return true;
    }
    return QWidget::event(event);
}
