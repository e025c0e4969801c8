#ifndef WGTKEYPAD_H
#define WGTKEYPAD_H

#include <QMultiHash>
#include <QLineEdit>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QStackedWidget;
class QToolButton;

// The full on-screen keyboard: an input line with a close key over five rows of keys (digits,
// letters, two symbol sets, shift, backspace, skin, space, comma, point, Chinese/English, Enter)
// in three skins, with pinyin input and six candidates a page in Chinese mode. Enter emits the
// input line and drops every receiver, like the numeric keypad.
class WgtKeyPad : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(WgtKeyPad)

public:
    explicit WgtKeyPad(QWidget *parent = nullptr);
    ~WgtKeyPad() override;

    void setText(const QString &text);
    void setTargetLineEdit(QLineEdit *edit);
    void setEchoMode(QLineEdit::EchoMode mode);
    void setMaxDigits(int n);
    void setSkin(int i);
    int skin() const { return m_skin; }
    void setDragEnabled(bool on) { m_dragEnabled = on; }
    bool isEnglish() const { return m_isEnglish; }

    // Pinyin: the dictionary (a word followed by its pinyin on each line, syllables of a phrase
    // joined by apostrophes), its lookup keys and the candidate pages.
    void loadDictionary(const QString &path);
    void addPhraseKeys(const QString &pinyin, const QString &word);
    QStringList wordsFor(const QString &key) const;
    void lookupCandidates(const QString &letters);
    void showCandidatePage(int page);
    void hideCandidates();
    QStringList candidates() const { return m_candidates; }
    QWidget *candidateBar() const;

    static const int kCandidatesPerPage = 6;

signals:
    void sendInputBufferAreaText(QString text);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private slots:
    void numberLetterBtnSlot();
    void changeUpperLowerSlot();
    void deleteTextSlot();
    void changeSkinSlot();
    void changeLetterSymbolSlot();
    void spaceSlot();
    void changeChEnSlot();
    void enterSlot();
    void clearAndCloseSlot();
    void candidateLetterChangedSlot(const QString &text);
    void candidateWordBtnSlot();
    void candidateWordPrePageSlot();
    void candidateWordNextPageSlot();

private:
    enum KeySet { eLower, eUpper, eSymbolsEn, eSymbolsCn };

    void buildTopBar();
    void buildCandidateBar();
    void buildKeys();
    QToolButton *makeKey(const QString &text, const char *slot, const char *objectName = nullptr);
    void showKeySet(KeySet set);
    void applySkin(int i);
    void insert(QLineEdit *line, const QString &text);
    bool lettersShown() const;
    void placeOnScreen();

    QMultiHash<QString, QString> m_pinyinMap;
    QStringList m_candidates;
    int m_candidatePage = 1;
    bool m_isEnglish = true;
    bool m_isLetters = true;
    bool m_isLower = true;
    int m_skin = 0;
    QPoint m_dragPos;
    bool m_dragging = false;
    bool m_dragEnabled = false;
    QLineEdit *m_targetLine = nullptr;

    QWidget *m_topBar = nullptr;
    QWidget *m_keysArea = nullptr;
    QLineEdit *m_inputLine = nullptr;
    QToolButton *m_closeKey = nullptr;
    QList<QToolButton *> m_charKeys;
    QToolButton *m_letterSymbolKey = nullptr;
    QToolButton *m_chEnKey = nullptr;
    QStackedWidget *m_candidateBar = nullptr;   // no parent: the keyboard deletes it
    QLabel *m_modeLabel = nullptr;
    QLineEdit *m_letterLine = nullptr;
    QList<QToolButton *> m_candidateKeys;
    QToolButton *m_prevPageKey = nullptr;
    QToolButton *m_nextPageKey = nullptr;
};

#endif // WGTKEYPAD_H
