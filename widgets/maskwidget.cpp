/*
 * Shows and hides a sheet in step with other windows. A filter on the application object receives
 * the show and hide events, and the names from setNames decide which ones count. A match brings up
 * the sheet, activates the appearing widget and asks for the sheet to be stacked under it; the
 * hide event takes the sheet away.
 */
#include "maskwidget.h"

#include <QApplication>
#include <QDebug>
#include <QEvent>

#include "ui_maskwidget.h"

MaskWidget::MaskWidget(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::MaskWidget)
{
    ui->setupUi(this);
    hide();
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    qApp->installEventFilter(this);
}

MaskWidget::~MaskWidget()
{
    delete ui;
}

void MaskWidget::setMainWidget(QWidget *w)
{
    if (!w)
        return;
    setFixedSize(w->width() * 2, w->height() * 2);
    // setParent drops the window type and hides the sheet, and the move below then counts from w's
    // own corner.
    setParent(w);
    move(w->x(), w->y());
}

void MaskWidget::setNames(const QStringList &names)
{
    if (names != m_names)
        m_names = names;
}

bool MaskWidget::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Leaving out this keeps the sheet's own show() from triggering the filter again.
    if ((type == QEvent::Show || type == QEvent::Hide) && watched != this
        && m_names.contains(watched->objectName())) {
        if (type == QEvent::Show) {
            qDebug() << "eventObjName =" << watched->objectName() << "m_listname" << m_names;
            show();
            if (auto *widget = qobject_cast<QWidget *>(watched)) {
                widget->activateWindow();
                widget->setFocus(Qt::ActiveWindowFocusReason);
                stackUnder(widget);
            }
        } else {
            hide();
        }
    }
    return QDialog::eventFilter(watched, event);
}
