#ifndef PAGENETWORKSET_H
#define PAGENETWORKSET_H

#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

#include "StsVal.h"
#include "datarecv.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The panel's own network settings: mode, address, mask, gateway and two DNS servers, kept as
// one JSON text in variable 20043 of the panel's local device. The page stores the text only;
// nothing here applies it to a network interface.
class PageNetWorkSet : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(PageNetWorkSet)

public:
    explicit PageNetWorkSet(QWidget *parent = nullptr);
    ~PageNetWorkSet() override;

    // Four dot-separated numbers 0 to 255, nothing before or after.
    static bool isIpv4(const QString &text);

public slots:
    void onNetworksettings(bool clicked);
    void getNetworkAddCmd();
    void RecvDataSlot(QList<QMap<QString, QString> > &newData, StsVal sts, int frameId);
    void ipwaysSelectSlot(int index);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Field {
        QLabel *label;
        QLineEdit *edit;
        const char *wordKey;
        QString *value;
        bool mayBeEmpty;
    };

    void initUi();
    QLabel *makeLabel();
    QLineEdit *makeField(const char *name);
    void retranslateUi();
    void fillModes();
    void applyEditState();
    void onEntered(QLineEdit *edit, const QString &text);
    QString invalidField() const;
    QString settingsText() const;
    void message(const QString &text);

    QWidget *m_wgtNet = nullptr;
    QWidget *m_wgtSet = nullptr;
    QLabel *m_lblMode = nullptr;
    QComboBox *m_boxTypeVal1 = nullptr;
    QPushButton *m_btnSet = nullptr;
    QString m_ipways;
    QString m_addr;
    QString m_netmask;
    QString m_gateway;
    QString m_dns1;
    QString m_dns2;
    QList<Field> m_fields;
    QList<QLineEdit *> m_editList;
    DataRecv m_dataRecv;
    int m_modeIndex = 0;
    int m_frameId = 0;
};

#endif // PAGENETWORKSET_H
