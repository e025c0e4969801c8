#ifndef WGTTITLEBAREXT_H
#define WGTTITLEBAREXT_H

#include <QHash>
#include <QIcon>
#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

#include "StsVal.h"
#include "datarecv.h"
#include "pollwhileshown.h"

namespace Ui {
class wgttitlebarext;
}

// The strip on top of the main window: logo, welcome text, language flags, about, mute, login,
// minimise and close. Every control calls a plain callback the main window installs; the bar
// only shows what it is told, and reads the device buzzer's mute state on every poll tick.
class wgttitlebarext : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(wgttitlebarext)

public:
    using IntCallback = void (*)(int);
    using Callback = void (*)();

    explicit wgttitlebarext(QWidget *parent = nullptr);
    ~wgttitlebarext() override;

    static void setLogoPath(const QString &path);
    void setWelcomeText(const QString &text);
    void setVoiceIcon(const QString &path);
    QString welcomeText() const { return m_welcomeText; }
    QString voiceIcon() const { return m_voiceIcon; }

    static void setVoiceCallback(IntCallback callback);
    static void setLanguageCallback(IntCallback callback);
    static void setLoginCallback(Callback callback);
    static void setCloseCallback(Callback callback);
    static void setMinCallback(Callback callback);

    static QString aboutText();

private slots:
    void onButtonClick();
    void requestData();
    void getSocketData(QList<QMap<QString, QString> > &newData, StsVal sts, int frameId);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void showAbout();

    Ui::wgttitlebarext *ui;
    QString m_voiceIcon;
    QHash<QString, QIcon> m_voiceIcons;  // sound on and muted, each built once
    QString m_welcomeText;
    DataRecv m_dataRecv;
    PollWhileShown m_poll;   // the mute-state read's timer connection and frame id

    static QString s_logoPath;
    static IntCallback s_voiceCallback;
    static IntCallback s_languageCallback;
    static Callback s_loginCallback;
    static Callback s_closeCallback;
    static Callback s_minCallback;
};

#endif // WGTTITLEBAREXT_H
