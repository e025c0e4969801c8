#ifndef SYSFUNCTION_H
#define SYSFUNCTION_H

#include <QList>
#include <QString>
#include <QWidget>

#include "SystemClock.h"

class QLineEdit;
class Ui_SysFunction;

// The panel's own functions: the screen-saver switch and waiting time (in the panel settings
// file), the storage of the root volume and the SD card, and setting the panel's clocks and the
// UPS clock from a picked date and time.
class SysFunction : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(SysFunction)

public:
    explicit SysFunction(QWidget *parent = nullptr);
    ~SysFunction() override;

    // Tests replace the command runner, so they never set the clock of their machine.
    void setCommandRunner(const SystemClock::Runner &runner) { m_runner = runner; }

    // What a storage half shows for a volume: the sizes in units of 1024^power bytes.
    struct StorageView {
        QString available;
        QString total;
        int usedPercent = 0;
    };
    static StorageView storageView(qint64 totalBytes, qint64 availableBytes, int power, const QString &unit);

public slots:
    void onBtnClicked(bool statue);
    void memInfoQStorageInfo();
    void onBtnSetTimeClicked(bool clicked);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void initUi();
    void retranslateUi();
    void loadScreenSaverSettings();
    void showWebVersion();
    void postScreenSaverEvent();
    void onWaitingTimeEntered(const QString &text);
    bool saveSetting(const QString &key, const QVariant &value);
    void message(const QString &text);

    Ui_SysFunction *ui;
    QList<QLineEdit *> m_lineEdits;
    SystemClock::Runner m_runner = SystemClock::runProgram;
};

#endif // SYSFUNCTION_H
