#include "wgtwait.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "ui_wgtwait.h"

wgtWait::wgtWait(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::wgtWait)
    , m_text(new QLabel(this))
{
    ui->setupUi(this);
    m_text->setObjectName(QStringLiteral("waitText"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setStyleSheet(QStringLiteral(
        "QLabel#waitText{color:#FFFFFF;background-color:rgba(40,44,52,220);border-radius:8px;"
        "padding:8px 16px;font-size:20px;}"));
    m_text->hide();
    ui->gridLayout->addWidget(m_text, 3, 0, 1, 3, Qt::AlignHCenter);
    // Frameless alone: with a parent the box is a child widget over it, not a window.
    setWindowFlags(Qt::FramelessWindowHint);
    ui->widget->startAnimation();
}

wgtWait::~wgtWait()
{
    ui->widget->stopAnimation();
    delete ui;
}

void wgtWait::setText(const QString &text)
{
    m_text->setText(text);
    m_text->setVisible(!text.isEmpty());
}

QString wgtWait::text() const
{
    return m_text->text();
}

QPoint wgtWait::centredIn(const QSize &parent, const QSize &own)
{
    return {(parent.width() - 1) / 2 - (own.width() - 1) / 2,
            (parent.height() - 1) / 2 - (own.height() - 1) / 2};
}

void wgtWait::showEvent(QShowEvent *event)
{
    if (QWidget *owner = parentWidget()) {
        move(centredIn(owner->size(), size()));
    } else if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.topLeft() + centredIn(area.size(), size()));
    }
    ui->widget->startAnimation();
    QDialog::showEvent(event);
}

void wgtWait::closeEvent(QCloseEvent *event)
{
    // A closed box waits for its next show: the history views keep one each, closed for most
    // of the panel's life, and a spinner nobody sees would still wake the panel ten times a
    // second.
    QDialog::closeEvent(event);
    if (event->isAccepted())
        ui->widget->stopAnimation();
}
