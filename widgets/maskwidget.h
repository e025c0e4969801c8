#ifndef MASKWIDGET_H
#define MASKWIDGET_H

#include <QDialog>
#include <QStringList>

namespace Ui {
class MaskWidget;
}

// A dark, semi-transparent sheet shown under a watched window while that window is shown.
// It watches every show and hide of the application by object name and never stops an event.
class MaskWidget : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(MaskWidget)
    Q_PROPERTY(QStringList names READ getNames WRITE setNames)

public:
    explicit MaskWidget(QWidget *parent = nullptr);
    ~MaskWidget() override;

    // Becomes a child of w, twice its size, at w's position.
    void setMainWidget(QWidget *w);
    void setNames(const QStringList &names);
    QStringList getNames() const { return m_names; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Ui::MaskWidget *ui;
    QStringList m_names;
};

#endif // MASKWIDGET_H
