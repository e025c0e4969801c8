/*
 * Sets the style sheet, cut at its first zero byte, and then the font on qApp, so the application
 * object must exist; if the sheet does not open, both stay unchanged.
 */
#include "appstyle.h"

#include <QApplication>
#include <QFile>
#include <QFont>

void applyAppStyle()
{
    QFile css(QStringLiteral(":/qss/default.css"));
    if (!css.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = css.readAll();
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    qApp->setStyleSheet(QString::fromLatin1(bytes));
    css.close();
    QFont font;
    font.setFamily(QStringLiteral("Microsoft YaHei"));
    QApplication::setFont(font);
}
