#include "lineeditext.h"

#include <QTimer>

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

bool LineEditExt::accepts(const QString &text) const
{
    return m_rule.judge(text) == NumberRule::Verdict::Accepted;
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
    // Shown first: a write that does not go through puts the field back while it is handled.
    const QString value = text.trimmed();
    setText(value);
    emit sendChangeVal(value);
}
