#ifndef LABELEXT_H
#define LABELEXT_H

#include <QLabel>

// The empty field box of a read-only parameter row.
class LabelExt : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY(LabelExt)

public:
    explicit LabelExt(QWidget *parent = nullptr);
};

#endif // LABELEXT_H
