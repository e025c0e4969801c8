#include "lineeditext.h"

#include <QTimer>
#include <QtMath>

#include "p_keyboard.h"

LineEditExt::LineEditExt(QWidget *parent)
    : QLineEdit(parent)
{
    setStyleSheet(QStringLiteral(
        "QLineEdit{color: #000000;background-color:#F5F5F5;border-radius:5px;border:2px solid #DADADA;}"
        "QLineEdit:disabled{background-color:#626471;}"));
    QFont f = font();
    f.setPixelSize(18);
    setFont(f);
}

void LineEditExt::setRange(float upper, float lower)
{
    m_max = upper;
    m_min = lower;
}

QString LineEditExt::rangeHint() const
{
    if (m_max == 0)
        return QString();
    return QStringLiteral("%1-%2").arg(double(m_min)).arg(double(m_max));
}

bool LineEditExt::accepts(const QString &text) const
{
    bool ok = false;
    const float value = text.toFloat(&ok);
    return ok && qIsFinite(value) && value >= m_min && value <= m_max;
}

void LineEditExt::mouseReleaseEvent(QMouseEvent *)
{
    openKeyBoard();
}

void LineEditExt::openKeyBoard()
{
    P_KeyBoard *pad = P_KeyBoard::instance();
    connect(pad, &P_KeyBoard::sendInputBufferAreaText, this, &LineEditExt::takeInput, Qt::DirectConnection);
    pad->setShowPos(mapToGlobal(QPoint(0, 0)), width(), height());
    pad->setEchoMode(QLineEdit::Normal);
    const QString hint = rangeHint();
    if (!hint.isEmpty())
        pad->setPlaceholderText(hint);
    pad->show();
}

void LineEditExt::takeInput(const QString &text)
{
    if (!accepts(text)) {
        // Refused: the field keeps its text and the keypad comes back with the allowed range,
        // once it has finished closing after this Enter.
        QTimer::singleShot(0, this, &LineEditExt::openKeyBoard);
        return;
    }
    const QString value = text.trimmed();
    emit sendChangeVal(value);
    setText(value);
}
