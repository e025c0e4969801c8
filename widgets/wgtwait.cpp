#include "wgtwait.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include "ui_wgtwait.h"

wgtWait::wgtWait(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::wgtWait)
{
    ui->setupUi(this);
    // Frameless alone: with a parent the box is a child widget over it, not a window.
    setWindowFlags(Qt::FramelessWindowHint);
    ui->widget->startAnimation();
}

wgtWait::~wgtWait()
{
    ui->widget->stopAnimation();
    delete ui;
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
