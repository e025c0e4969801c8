#ifndef UPSMOD_H
#define UPSMOD_H

#include <QWidget>

// Stand-in for the power-module page (page set 0 only): an empty page until the real one is built.
class upsMod : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(upsMod)

public:
    explicit upsMod(int index, QWidget *parent = nullptr);

    int index() const { return m_index; }

private:
    int m_index;
};

#endif // UPSMOD_H
