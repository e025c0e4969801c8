#ifndef PAGEUPSSCOPE_H
#define PAGEUPSSCOPE_H

#include <QWidget>

// Stand-in for the wave-form page (page set 0 only): an empty page until the real one is built.
class pageUpsScope : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(pageUpsScope)

public:
    explicit pageUpsScope(QWidget *parent = nullptr);
};

#endif // PAGEUPSSCOPE_H
