#ifndef P_KEYBOARD_H
#define P_KEYBOARD_H

#include <QDialog>
#include <QLineEdit>
#include <QPoint>
#include <QString>

class Ui_P_KeyBoard;

// The numeric on-screen keypad. One instance serves the whole program (g_keyBoard); each user
// connects sendInputBufferAreaText right before it shows the keypad, and the keypad drops every
// receiver when it closes.
class P_KeyBoard : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(P_KeyBoard)

public:
    explicit P_KeyBoard(QWidget *parent = nullptr);
    ~P_KeyBoard() override;

    // The shared keypad, created without a parent into g_keyBoard on first use.
    static P_KeyBoard *instance();

    // Beside a field whose global top-left corner is pos and whose size is w x h, on the screen
    // of getScreenSize(). Starts the input line empty.
    void setShowPos(QPoint pos, int w, int h);
    void setEchoMode(QLineEdit::EchoMode mode);
    void setPlaceholderText(const QString &text);
    void setText(const QString &text);
    void placeNear(int x, int y);

signals:
    void sendInputBufferAreaText(QString text);

public slots:
    void init();
    void zeroBtnClicked();
    void oneBtnClicked();
    void twoBtnClicked();
    void threeBtnClicked();
    void fourBtnClicked();
    void fiveBtnClicked();
    void sixBtnClicked();
    void sevenBtnClicked();
    void eightBtnClicked();
    void nineBtnClicked();
    void MinusBtnClicked();
    void PointBtnClicked();
    void clearClicked();
    void onBtnSpaceClicked();
    void EnterBtnClicked();
    void on_pushButton_Cancel_clicked();
    // Cancel key and Escape: no text, every receiver dropped.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void digit(char d);
    void refocus();
    void dropReceivers();

    Ui_P_KeyBoard *ui;
    QString m_text;
    bool m_firstKeyDone = false;
};

// The program's one keypad; null until the first field needs it, never deleted.
extern P_KeyBoard *g_keyBoard;

#endif // P_KEYBOARD_H
