#ifndef ITEMWIDGET_H
#define ITEMWIDGET_H

#include <QString>
#include <QWidget>

#include "ParaStruct.h"

class Button;
class ComboBoxExt;
class LabelExt;
class LineEditExt;
class SwitchButton;
class TimeBox;
class Ui_ItemWidget;

// One row of the parameter grid: name, current value and the editor of the parameter's
// editType (a ParaEditType). Every value an
// editor hands in leaves as sendSetVal; the shared poll timer restarts after each.
class ItemWidget : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(ItemWidget)

public:
    explicit ItemWidget(const ParaStruct &para, QWidget *parent = nullptr);
    ~ItemWidget() override;

    int editType() const { return m_editType; }
    const ParaStruct &para() const { return m_para; }
    // Shows another record of the same editor type.
    void setPara(const ParaStruct &para);
    // Empties a typed number.
    void clearEditor();
    // After a cancelled, refused or failed write: the editor shows the device's value again
    // (a number field its empty state).
    void restoreEditor();

signals:
    void sendSetVal(int varID, QString varValue, QString almMsg);

public slots:
    void changeVal(QString val);

protected:
    bool event(QEvent *event) override;

private:
    void buildEditor();
    void clearEditorItems();

    Ui_ItemWidget *ui;
    int m_editType;
    ParaStruct m_para;
    LineEditExt *m_lineEdit = nullptr;
    ComboBoxExt *m_comboBox = nullptr;
    SwitchButton *m_switchBtn = nullptr;
    Button *m_button = nullptr;
    TimeBox *m_timeBox = nullptr;
    LabelExt *m_label = nullptr;
};

#endif // ITEMWIDGET_H
