/*
 * Keeps a current page and a page total, shows them as "current/total" between two arrow buttons,
 * and signals when a page is asked for. The arrows and the optional number entry both go through
 * setCurrentPage(), which checks the range, redraws and emits sigCurrentPageChange(). The signal
 * carries no page number. setTotalPage() and setPage() change the state without emitting it.
 */
#include "wgtpagecontrol.h"

#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QRegularExpressionValidator>

#include "ui_wgtpagecontrol.h"

wgtPageControl::wgtPageControl(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::wgtPageControl)
{
    ui->setupUi(this);
    ui->btnUp->setFocusPolicy(Qt::NoFocus);
    ui->btnDown->setFocusPolicy(Qt::NoFocus);
    // The line edit is the validator's parent and deletes it.
    ui->lineEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9]+$")), ui->lineEdit));

    QFont pageFont = QApplication::font();
    pageFont.setPixelSize(18);
    ui->lblPage->setFont(pageFont);
    QFont textFont = QApplication::font();
    textFont.setPixelSize(16);
    for (QWidget *w : {static_cast<QWidget *>(ui->lblmsg1), static_cast<QWidget *>(ui->lblmsg2),
                       static_cast<QWidget *>(ui->lineEdit), static_cast<QWidget *>(ui->label)})
        w->setFont(textFont);
    ui->label->hide();
    ui->lineEdit->hide();
    // The message labels hold no text on any page: where a row is narrow they yield their room,
    // so the counter and the buttons keep theirs.
    for (QWidget *w : {static_cast<QWidget *>(ui->lblmsg1), static_cast<QWidget *>(ui->lblmsg2)})
        w->setMinimumWidth(0);

    updatePage();
    connect(ui->btnUp, &QPushButton::clicked, this, &wgtPageControl::onPageClicked);
    connect(ui->btnDown, &QPushButton::clicked, this, &wgtPageControl::onPageClicked);
    // Not a number (only the empty entry gets past the validator) asks for page 0, which is refused.
    connect(ui->lineEdit, &QLineEdit::textChanged, this, [this](const QString &text) { setCurrentPage(text.toInt()); });
}

wgtPageControl::~wgtPageControl()
{
    delete ui;
}

void wgtPageControl::setTotalPage(int total)
{
    // No pages (or a nonsensical negative count) still shows page 1 of 1.
    if (total <= 0) {
        m_currentPage = 1;
        m_totalPage = 1;
    } else {
        m_totalPage = total;
    }
    updatePage();
}

// A page outside 1 to m_totalPage is dropped without a signal, while asking for the page already
// shown does signal again. The entry calls this on every change of its text: typing 12 with 20
// pages goes to page 1 first and then to page 12, with two signals. Digits too large for an int
// convert to 0 and are refused.
void wgtPageControl::setCurrentPage(int page)
{
    qDebug() << "setCurrentPage" << "m_totalPage" << m_totalPage;
    if (page < 1 || page > m_totalPage)
        return;
    m_currentPage = page;
    updatePage();
    emit sigCurrentPageChange();
}

// Moves to a page without telling listeners. The counter and arrows are not redrawn here; they
// follow at the next updatePage().
void wgtPageControl::setPage(int page)
{
    if (page >= 1 && page <= m_totalPage)
        m_currentPage = page;
}

// The text goes into a style sheet as it stands, so it must be a colour in style sheet form:
// "#FF0000" becomes "color:#FF0000".
void wgtPageControl::setPageColor(const QString &color)
{
    m_pageColor = color;
    ui->lblPage->setStyleSheet(QStringLiteral("color:%1").arg(color));
}

// The constructor hides the caption and the entry, so a page number can be typed only after this
// call.
void wgtPageControl::showPageEdit(const QString &caption)
{
    ui->label->show();
    ui->lineEdit->show();
    ui->label->setText(caption);
}

void wgtPageControl::setMsg1(const QString &text)
{
    ui->lblmsg1->setText(text);
}

void wgtPageControl::setMsg2(const QString &text)
{
    ui->lblmsg2->setText(text);
}

void wgtPageControl::setMsgColor(const QString &color)
{
    const QString sheet = QStringLiteral("color:%1").arg(color);
    ui->lblmsg1->setStyleSheet(sheet);
    ui->lblmsg2->setStyleSheet(sheet);
}

void wgtPageControl::onPageClicked(bool checked)
{
    Q_UNUSED(checked)
    // The end pictures only change the look: a press at either end asks for the same page again.
    const QObject *button = sender();
    if (button == ui->btnUp)
        setCurrentPage(qMax(m_currentPage - 1, 1));
    else if (button == ui->btnDown)
        setCurrentPage(qMin(m_currentPage + 1, m_totalPage));
    else
        setCurrentPage(m_currentPage);
}

bool wgtPageControl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->lblPage && event->type() == QEvent::MouseButtonRelease)
        return true;
    return QWidget::eventFilter(watched, event);
}

// Clearing a filled entry fires textChanged with an empty text, which asks for page 0 and is
// refused, so the current page survives hiding and the entry is empty when shown again.
void wgtPageControl::hideEvent(QHideEvent *event)
{
    ui->lineEdit->clear();
    QWidget::hideEvent(event);
}

// Has to run after a change of either number, since the counter and both pictures depend on them.
// On 1/1 both arrows get their end picture; on 1/3 only the up arrow does. The buttons stay
// enabled either way.
void wgtPageControl::updatePage()
{
    const QString up = m_currentPage == 1 ? QStringLiteral(":/image/PageUpNo.png") : QStringLiteral(":/image/PageUp.png");
    const QString down = m_currentPage == m_totalPage ? QStringLiteral(":/image/PageDnNo.png")
                                                      : QStringLiteral(":/image/PageDn.png");
    ui->lblPage->setText(QStringLiteral("%1/%2").arg(m_currentPage).arg(m_totalPage));
    const QString sheet = QStringLiteral("border-image: url(%1);color: #FFFFFF;border-radius:0px;font:12pt;");
    ui->btnUp->setStyleSheet(sheet.arg(up));
    ui->btnDown->setStyleSheet(sheet.arg(down));
}
