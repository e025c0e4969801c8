#ifndef PAGEEXTEND_H
#define PAGEEXTEND_H

#include <QWidget>

class QStackedWidget;
class WgtMenuBar;

// The detail page of a page set: a row of menu buttons over a stack of data views, one view
// per button; which views depends on the page set (the device model).
class PageExtend : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(PageExtend)

public:
    // The data views a detail page can hold.
    enum class View { Bypass, Mains, Output, Load, InOut, Battery, Information };

    explicit PageExtend(int index, QWidget *parent = nullptr);
    ~PageExtend() override;

    WgtMenuBar *getMenuBar() const { return m_menuBar; }
    QStackedWidget *stack() const { return m_stack; }
    int index() const { return m_index; }

    // The view for page set index, without a parent.
    static QWidget *makeView(View view, int index);

private:
    void initUi();

    QStackedWidget *m_stack = nullptr;
    WgtMenuBar *m_menuBar = nullptr;
    int m_index;
};

#endif // PAGEEXTEND_H
