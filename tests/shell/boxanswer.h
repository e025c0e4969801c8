#ifndef BOXANSWER_H
#define BOXANSWER_H

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "wgtmsgbox_h.h"

// Answers the message boxes that open over a window as an operator would: presses the named
// button ("btnOk", "btnCancel") or, with an empty name, leaves the box alone until it closes
// itself. Keeps the text of every box it saw; beforeAnswer runs while a box is open.
class BoxAnswer : public QObject
{
public:
    BoxAnswer(QWidget *window, const QString &button)
        : m_window(window)
        , m_button(button)
    {
        connect(&m_timer, &QTimer::timeout, this, &BoxAnswer::look);
        m_timer.start(20);
    }

    QStringList texts;
    std::function<void()> beforeAnswer;

private:
    void look()
    {
        if (!m_window)
            return;
        const auto boxes = m_window->findChildren<WgtMsgBox_H *>();
        for (WgtMsgBox_H *box : boxes) {
            if (!box->isVisible() || m_seen.contains(box))
                continue;
            m_seen.append(box);
            texts.append(box->findChild<QLabel *>(QStringLiteral("lblMessage"))->text());
            if (beforeAnswer)
                beforeAnswer();
            if (!m_button.isEmpty())
                box->findChild<QPushButton *>(m_button)->click();
        }
    }

    QPointer<QWidget> m_window;
    QString m_button;
    QTimer m_timer;
    QList<QPointer<WgtMsgBox_H> > m_seen;
};

#endif // BOXANSWER_H
