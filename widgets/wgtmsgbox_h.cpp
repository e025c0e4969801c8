#include "wgtmsgbox_h.h"

#include <QApplication>
#include <QMetaObject>
#include <QTimer>

#include "formdialogbg_h.h"
#include "ui_formwgtmsgbox_h.h"
#include "words.h"

namespace {

int s_selfCloseMs = 15000;


} // namespace

WgtMsgBox_H::WgtMsgBox_H(const QString &text, int type, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::FormWgtMsgBox_H)
    , m_bg(new Ui::FormDialogBg_H)
    , m_type(type)
{
    m_bg->setupUi(this);
    ui->setupUi(m_bg->Bodywidget);

    // A frameless child of the main window: it covers the window's top 1200 x 700 and never moves.
    setWindowFlags(Qt::FramelessWindowHint);
    setFocusPolicy(Qt::StrongFocus);

    // Their look comes from ":/qss/default.css".
    ui->btnOk->setProperty("dialogButton", true);
    ui->btnCancel->setProperty("dialogButton", true);
    ui->Body->setBgColor(QColor(245, 245, 245, 255));
    setupButtons();

    ui->lblMessage->setText(text);
    QFont font = QApplication::font();
    font.setPixelSize(18);
    ui->lblMessage->setFont(font);
    ui->btnCancel->setFont(font);
    ui->btnOk->setFont(font);

    // The words keep the language current at construction.
    ui->btnCancel->setText(word(QStringLiteral("strEsc")));
    ui->btnOk->setText(word(QStringLiteral("strSure")));

    // Counted from construction, not from exec().
    QTimer::singleShot(s_selfCloseMs, Qt::CoarseTimer, this, &WgtMsgBox_H::selfClose);
}

WgtMsgBox_H::~WgtMsgBox_H()
{
    delete ui;
    delete m_bg;
}

void WgtMsgBox_H::setSelfCloseInterval(int ms)
{
    s_selfCloseMs = ms;
}

int WgtMsgBox_H::selfCloseInterval()
{
    return s_selfCloseMs;
}

void WgtMsgBox_H::setupButtons()
{
    switch (m_type) {
    case eMsgInfo:
        ui->btnCancel->hide();
        connect(ui->btnOk, &QPushButton::clicked, this, &WgtMsgBox_H::onBtnOkClicked);
        // Connected second, so the box has already ended when rec() goes out.
        connect(ui->btnOk, &QPushButton::clicked, this, [this] { emit rec(); });
        break;
    case eMsgNone:
        ui->btnCancel->hide();
        ui->btnOk->hide();
        break;
    case eMsgCancelOnly:
        ui->btnOk->hide();
        connect(ui->btnCancel, &QPushButton::clicked, this, &WgtMsgBox_H::onBtnCancelClicked);
        break;
    default:
        connect(ui->btnCancel, &QPushButton::clicked, this, &WgtMsgBox_H::onBtnCancelClicked);
        connect(ui->btnOk, &QPushButton::clicked, this, &WgtMsgBox_H::onBtnOkClicked);
        break;
    }
}

int WgtMsgBox_H::onBtnOkClicked()
{
    done(1);
    return 0;
}

int WgtMsgBox_H::onBtnCancelClicked()
{
    done(0);
    return 0;
}

void WgtMsgBox_H::selfClose()
{
    m_timedOut = true;
    close();
}

void WgtMsgBox_H::showEvent(QShowEvent *event)
{
    // The dialog's own handling would re-centre the box over its parent; it must stay put.
    Q_UNUSED(event)
    // Shown after its time ran out (a box built long before exec()): end it at once as Cancel,
    // since a box without buttons would otherwise never end.
    if (m_timedOut)
        QMetaObject::invokeMethod(this, "close", Qt::QueuedConnection);
}
