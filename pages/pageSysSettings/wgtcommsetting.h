#ifndef WGTCOMMSETTING_H
#define WGTCOMMSETTING_H

#include <QList>
#include <QMap>
#include <QVector>
#include <QWidget>

#include "StsVal.h"
#include "datarecv.h"
#include "pollwhileshown.h"

class QComboBox;
class QLineEdit;

namespace Ui {
class wgtcommsetting;
}

// The UPS's own two communication ports (RS232 and RS485/USB): protocol, baud rate and device
// address, read once shortly after every showing and written together on request. Baud rates
// travel as word numbers: the lists show the word, the device holds its number.
class wgtcommsetting : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(wgtcommsetting)

public:
    explicit wgtcommsetting(QWidget *parent = nullptr);
    ~wgtcommsetting() override;

    // The rights level of the settings group that opened the page; the write needs at least it.
    void setWriteLevel(int level) { m_writeLevel = level; }
    int writeLevel() const { return m_writeLevel; }

    void requestData();
    QStringList wordList(const QList<int> &words) const;

public slots:
    void onBtnOkClicked(bool clicked);
    void RecvDataSlot(QList<QMap<QString, QString> > &newData, StsVal sts, int frameId);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void initUi();
    void retranslateUi();
    void showBaud(int port, int wordNumber);
    int baudToWrite(int port) const;
    QString valueToWrite() const;
    void openKeypad(QLineEdit *field);

    Ui::wgtcommsetting *ui;
    DataRecv m_dataRecv;
    PollWhileShown m_poll;
    QVector<QComboBox *> m_comboBoxes;
    QVector<QLineEdit *> m_lineEdits;
    QList<int> m_baudWords;
    // The baud word numbers last read per port (RS232, RS485/USB), written back when a list
    // shows no selection.
    int m_readBaud[2] = {0, 0};
    int m_writeLevel = 0;
};

#endif // WGTCOMMSETTING_H
