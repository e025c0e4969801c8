/*
 * Runs an on-screen keyboard that writes into m_targetLine, which is either its own input line or
 * a line edit supplied by the owner. In English mode a character key inserts its text directly. In
 * Chinese mode the letters gather in m_letterLine, are looked up in m_pinyinMap and come back as
 * pages of candidates, one of which goes to the target. Enter emits the input line's text and
 * closes the keyboard. Closing also clears the text, drops collected letters and disconnects the
 * listeners, so each use starts afresh.
 */
#include "wgtkeypad.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QRegExpValidator>
#include <QRegularExpression>
#include <QScreen>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "Buzzer.h"
#include "DataFolders.h"
#include "appcontext.h"

namespace {

constexpr int kHeight = 300;
// Sizes the table of skins and is the modulus for stepping through them, so a new skin needs a new
// row and a higher count.
constexpr int kSkins = 3;

// The lists are indexed by the KeySet value and hold 36 texts each, one for each entry of
// m_charKeys in the same order; a shorter list would be read past its end by showKeySet. "&&" is
// how a button displays a single &, since one & marks a shortcut letter; numberLetterBtnSlot turns
// it back before inserting. The lists are static, so the returned reference stays valid.
const QStringList &keySet(int set)
{
    static const QList<QStringList> sets{
        QStringLiteral("1 2 3 4 5 6 7 8 9 0 q w e r t y u i o p a s d f g h j k l z x c v b n m").split(' '),
        QStringLiteral("1 2 3 4 5 6 7 8 9 0 Q W E R T Y U I O P A S D F G H J K L Z X C V B N M").split(' '),
        QStringList{"!", "@", "#", "$", "%", "^", "&&", "*", "(", ")",
                    "[", "]", "{", "}", "<", ">", "+", "-", "_", "=",
                    "`", "~", "|", "\\", "'", "\"", ":", ";", "?",
                    "/", "...", "---", "www.", ".com", ".cn", ".net"},
        QStringList{QString(QChar(0xFF01)), "@", "#", QString(QChar(0xFFE5)), "%", QString(QChar(0x2026)), "&&", "*",
                    QString(QChar(0xFF08)), QString(QChar(0xFF09)),
                    QString(QChar(0x3010)), QString(QChar(0x3011)), "{", "}", QString(QChar(0x300A)),
                    QString(QChar(0x300B)), "+", "-", QString(QChar(0x2014)), "=",
                    ".", "~", "|", QString(QChar(0x3001)), QString(QChar(0x2019)), QString(QChar(0x2018)),
                    QString(QChar(0x201C)), QString(QChar(0x201D)), QString(QChar(0xFF1A)),
                    QString(QChar(0xFF1B)), QString(QChar(0xFF1F)), QString(QChar(0x2640)), QString(QChar(0x2103)),
                    QString(QChar(0x2605)), QString(QChar(0x2192)), QString(QChar(0x2190))},
    };
    return sets.at(set);
}

// Colours of one skin, as texts that applySkin pastes into style sheets; any form the style sheet
// syntax accepts will do.
struct Skin {
    const char *background;
    const char *face;
    const char *text;
    // Colours the border a key gets while held down; its face keeps its colour.
    const char *pressed;
    // Face of the keys named specialKeyStyle: shift, backspace, skin and enter.
    const char *special;
    const char *letterLine;
};

// The values are positional, in the order of the struct's fields.
const Skin kSkinTable[kSkins] = {
    {"#1E1E1E", "#4E4E4E", "#E6E6E6", "#E6E6E6", "#2D2D2D", "#4E4E4E"},
    {"#D8D8D8", "#FFFFFF", "black", "rgb(255, 0, 255)", "#EBEBEB", "white"},
    {"#190724", "#272A5E", "#68CBF2", "#68CBF2", "#241D48", "#272A5E"},
};

} // namespace

WgtKeyPad::WgtKeyPad(QWidget *parent)
    : QWidget(parent)
{
    setWindowFlags(Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    placeOnScreen();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The builders run before the two calls that follow them: showKeySet writes on the keys, and
    // applySkin styles the bars and the key area. buildCandidateBar in turn needs the top bar and
    // its layout.
    buildTopBar();
    buildCandidateBar();
    buildKeys();
    showKeySet(eLower);
    applySkin(0);
    // Stretch 1 to 5 shares the height out at roughly 50 and 250 of the 300 pixels. The top bar
    // must stay at index 0, because the candidate code changes the stretch of that index.
    layout->addWidget(m_topBar, 1);
    layout->addWidget(m_keysArea, 5);
    // Makes the input line the target, so keys have somewhere to write from the start.
    setText(QString());
    loadDictionary(DataFolders::inProgramDir(QStringLiteral("ChinesePinyin")));
}

WgtKeyPad::~WgtKeyPad() = default;

void WgtKeyPad::placeOnScreen()
{
    // As wide as the panel's window, at its bottom edge; the screen when there is no window.
    QRect area;
    if (QWidget *window = AppContext::dialogParent())
        area = window->geometry();
    else if (QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->geometry();
    // Last resort when neither a window nor a screen gave a usable size.
    if (area.isEmpty())
        area = QRect(0, 0, 1024, 600);
    setFixedSize(area.width(), kHeight);
    // QRect's bottom() is the last row inside, hence the + 1: an area from 0 with height 600 has
    // bottom 599, so the keyboard starts at 300 and ends flush with it.
    move(area.left(), area.bottom() + 1 - kHeight);
}

void WgtKeyPad::buildTopBar()
{
    m_topBar = new QWidget(this);
    auto *barLayout = new QVBoxLayout(m_topBar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(0);
    auto *inputRow = new QHBoxLayout;
    inputRow->setContentsMargins(10, 6, 15, 6);
    inputRow->setSpacing(15);
    m_inputLine = new QLineEdit(m_topBar);
    m_inputLine->setObjectName(QStringLiteral("inputLine"));
    m_inputLine->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_closeKey = new QToolButton(m_topBar);
    m_closeKey->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_closeKey->setFixedSize(65, 40);
    m_closeKey->setIcon(QIcon(QStringLiteral(":/image/pack_up.png")));
    m_closeKey->setIconSize(QSize(35, 35));
    // The close key throws the typed text away; only Enter emits it.
    connect(m_closeKey, &QToolButton::clicked, this, &WgtKeyPad::clearAndCloseSlot);
    inputRow->addWidget(m_inputLine);
    inputRow->addWidget(m_closeKey);
    barLayout->addLayout(inputRow, 2);
}

// Builds a stack of two pages: index 0 names the input mode, index 1 shows the collected letters
// above their candidates. The other methods select pages by these numbers, so the order of the
// addWidget calls must hold.
void WgtKeyPad::buildCandidateBar()
{
    m_candidateBar = new QStackedWidget(m_topBar);
    auto *modePage = new QWidget(m_candidateBar);
    auto *modeLayout = new QHBoxLayout(modePage);
    modeLayout->setContentsMargins(8, 0, 8, 0);
    m_modeLabel = new QLabel(QString::fromUtf8("英文模式"), modePage);
    m_modeLabel->setAlignment(Qt::AlignCenter);
    modeLayout->addWidget(m_modeLabel);
    m_candidateBar->addWidget(modePage);

    auto *lettersPage = new QWidget(m_candidateBar);
    auto *lettersLayout = new QVBoxLayout(lettersPage);
    lettersLayout->setContentsMargins(0, 0, 0, 0);
    lettersLayout->setSpacing(0);
    m_letterLine = new QLineEdit(lettersPage);
    m_letterLine->setObjectName(QStringLiteral("letterLine"));
    m_letterLine->setFrame(false);
    // Disabled so that it takes no focus or direct typing; the keys change it from code, which
    // still works.
    m_letterLine->setEnabled(false);
    m_letterLine->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_letterLine, &QLineEdit::textChanged, this, &WgtKeyPad::candidateLetterChangedSlot);
    lettersLayout->addWidget(m_letterLine);
    auto *candidateRow = new QHBoxLayout;
    candidateRow->setContentsMargins(0, 0, 0, 0);
    // The list order is the display order: showCandidatePage fills the keys by position, and the
    // space key takes the first.
    for (int i = 0; i < kCandidatesPerPage; ++i) {
        auto *key = new QToolButton(lettersPage);
        key->setToolButtonStyle(Qt::ToolButtonTextOnly);
        key->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        connect(key, &QToolButton::clicked, this, &WgtKeyPad::candidateWordBtnSlot);
        m_candidateKeys.append(key);
        candidateRow->addWidget(key);
    }
    m_prevPageKey = new QToolButton(lettersPage);
    m_nextPageKey = new QToolButton(lettersPage);
    for (QToolButton *key : {m_prevPageKey, m_nextPageKey}) {
        // The name ties both paging keys to their own bold and disabled rules in applySkin.
        key->setObjectName(QStringLiteral("pageBtn"));
        key->setToolButtonStyle(Qt::ToolButtonTextOnly);
        key->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        candidateRow->addWidget(key);
    }
    m_prevPageKey->setText(QStringLiteral("   <   "));
    m_nextPageKey->setText(QStringLiteral("   >   "));
    connect(m_prevPageKey, &QToolButton::clicked, this, &WgtKeyPad::candidateWordPrePageSlot);
    connect(m_nextPageKey, &QToolButton::clicked, this, &WgtKeyPad::candidateWordNextPageSlot);
    lettersLayout->addLayout(candidateRow);
    m_candidateBar->addWidget(lettersPage);

    // Above the input row, shown while Chinese mode collects letters.
    static_cast<QVBoxLayout *>(m_topBar->layout())->insertWidget(0, m_candidateBar, 3);
    // Starts hidden; numberLetterBtnSlot shows it in Chinese mode and hideCandidates puts it away.
    m_candidateBar->hide();
}

QWidget *WgtKeyPad::candidateBar() const
{
    return m_candidateBar;
}

// slot is the text made by the SLOT() macro, so the connection is resolved by name at run time and
// a misspelt slot fails only then. objectName may be null; when given it selects a style rule. The
// key becomes a child of m_keysArea, which must exist already.
QToolButton *WgtKeyPad::makeKey(const QString &text, const char *slot, const char *objectName)
{
    auto *key = new QToolButton(m_keysArea);
    key->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    key->setText(text);
    if (objectName)
        key->setObjectName(QString::fromLatin1(objectName));
    connect(key, SIGNAL(clicked()), this, slot);
    return key;
}

// Creates 36 changeable character keys plus the fixed ones, then deals them out over five rows:
// 10, 10, 9, then 7 between shift and backspace, and the fixed keys last. The ranges used below
// cover m_charKeys from 0 to 35 without gaps, so a key's place in the list fixes its place on the
// keyboard.
void WgtKeyPad::buildKeys()
{
    m_keysArea = new QWidget(this);
    auto *rows = new QVBoxLayout(m_keysArea);
    rows->setContentsMargins(8, 2, 8, 8);
    QList<QHBoxLayout *> row;
    for (int i = 0; i < 5; ++i) {
        row.append(new QHBoxLayout);
        rows->addLayout(row.last());
    }
    // This row has nine keys instead of ten, so it is indented on both sides.
    row.at(2)->setContentsMargins(20, 0, 20, 0);
    // Created without text; showKeySet labels them, and the label is also what a press inserts.
    for (int i = 0; i < 36; ++i)
        m_charKeys.append(makeKey(QString(), SLOT(numberLetterBtnSlot())));

    auto *shift = makeKey(QStringLiteral("A/a"), SLOT(changeUpperLowerSlot()), "specialKeyStyle");
    auto *backspace = makeKey(QString(), SLOT(deleteTextSlot()), "specialKeyStyle");
    backspace->setIcon(QIcon(QStringLiteral(":/image/backspace.png")));
    backspace->setIconSize(QSize(70, 45));
    // Holding the key down keeps deleting: after 300 ms a further click comes every 60 ms.
    backspace->setAutoRepeat(true);
    backspace->setAutoRepeatDelay(300);
    backspace->setAutoRepeatInterval(60);
    auto *skinKey = makeKey(QString(), SLOT(changeSkinSlot()), "specialKeyStyle");
    skinKey->setIcon(QIcon(QStringLiteral(":/image/skin.png")));
    skinKey->setIconSize(QSize(70, 45));
    m_letterSymbolKey = makeKey(QStringLiteral("abc"), SLOT(changeLetterSymbolSlot()));
    // Comma and point share the slot of the character keys but are not in m_charKeys, so a change
    // of key set leaves them as they are.
    auto *comma = makeKey(QStringLiteral(","), SLOT(numberLetterBtnSlot()));
    comma->setMinimumSize(36, 16);
    auto *space = makeKey(QStringLiteral(" "), SLOT(spaceSlot()));
    auto *point = makeKey(QStringLiteral("."), SLOT(numberLetterBtnSlot()));
    point->setMinimumSize(36, 16);
    m_chEnKey = makeKey(QStringLiteral("EN"), SLOT(changeChEnSlot()));
    auto *enter = makeKey(QStringLiteral("  Enter  "), SLOT(enterSlot()), "specialKeyStyle");
    enter->setProperty("enterKey", true);

    for (int i = 0; i < 10; ++i)
        row.at(0)->addWidget(m_charKeys.at(i));
    for (int i = 10; i < 20; ++i)
        row.at(1)->addWidget(m_charKeys.at(i));
    for (int i = 20; i < 29; ++i)
        row.at(2)->addWidget(m_charKeys.at(i));
    row.at(3)->addWidget(shift);
    for (int i = 29; i < 36; ++i)
        row.at(3)->addWidget(m_charKeys.at(i));
    row.at(3)->addWidget(backspace);
    // The stretch factors add up to 12, of which the space key takes 4.
    row.at(4)->addWidget(skinKey, 2);
    row.at(4)->addWidget(m_letterSymbolKey, 1);
    row.at(4)->addWidget(comma, 1);
    row.at(4)->addWidget(space, 4);
    row.at(4)->addWidget(point, 1);
    row.at(4)->addWidget(m_chEnKey, 1);
    row.at(4)->addWidget(enter, 2);
}

// Relabels the character keys and records what they show. The fixed keys are not touched, apart
// from the label of the letter/symbol key.
void WgtKeyPad::showKeySet(KeySet set)
{
    const QStringList &texts = keySet(set);
    for (int i = 0; i < m_charKeys.size(); ++i)
        m_charKeys.at(i)->setText(texts.at(i));
    m_isLetters = set == eLower || set == eUpper;
    // A symbol set leaves m_isLower alone, so going back to letters finds the case used last.
    if (m_isLetters)
        m_isLower = set == eLower;
    m_letterSymbolKey->setText(m_isLetters ? QStringLiteral("abc") : QStringLiteral(":;?"));
}

// True while Chinese letters are being collected, when backspace and space act on them instead of
// the target. isVisibleTo looks only at hiding below the top bar, so the answer does not depend on
// whether the keyboard itself is on screen.
bool WgtKeyPad::lettersShown() const
{
    return !m_isEnglish && m_candidateBar->isVisibleTo(m_topBar) && m_candidateBar->currentIndex() == 1;
}

// Does not check i: the constructor passes 0, setSkin tests the range and changeSkinSlot wraps it.
void WgtKeyPad::applySkin(int i)
{
    m_skin = i;
    const Skin &s = kSkinTable[i];
    // The sheet is set on the key area and reaches the keys as its children. The rule with the
    // object name is more specific than the plain one, so it wins for the special keys' face.
    const QString keys = QStringLiteral(
        "QToolButton{background-color:%1;color:%2;border-radius:4px;font:12pt;border:0px;}"
        "QToolButton:pressed{border:2px solid %3;}"
        "QToolButton#specialKeyStyle{background-color:%4;}")
        .arg(QString::fromLatin1(s.face), QString::fromLatin1(s.text), QString::fromLatin1(s.pressed),
             QString::fromLatin1(s.special));
    // The leading dot limits the rule to plain QWidget objects; without it the colour would also
    // reach subclasses such as the buttons and line edits.
    const QString background = QStringLiteral(".QWidget{background-color:%1;}").arg(QString::fromLatin1(s.background));
    m_closeKey->setStyleSheet(QStringLiteral("QToolButton{background-color:%1;border-radius:4px;border:0px;}"
                                             "QToolButton:pressed{background-color:%1;border:2px solid %2;}")
                                  .arg(QString::fromLatin1(s.background), QString::fromLatin1(s.pressed)));
    m_topBar->setStyleSheet(background);
    m_keysArea->setStyleSheet(background + keys);
    m_candidateBar->setStyleSheet(
        QStringLiteral(".QStackedWidget, .QWidget{background-color:%1;} QLabel{color:%2;font:12pt;}"
                       "QToolButton{border:0px;background:transparent;color:%2;font:12pt;}"
                       "QToolButton#pageBtn{font-weight:bold;} QToolButton#pageBtn:disabled{color:#6c97b4;}"
                       "QLineEdit{border:0px;background-color:%3;color:%2;font:12pt;}")
            .arg(QString::fromLatin1(s.background), QString::fromLatin1(s.text), QString::fromLatin1(s.letterLine)));
}

// An index outside the table is ignored and the current skin stays.
void WgtKeyPad::setSkin(int i)
{
    if (i >= 0 && i < kSkins)
        applySkin(i);
}

// Besides setting the text it brings the top bar back and makes the input line the target again,
// which undoes an earlier setTargetLineEdit.
void WgtKeyPad::setText(const QString &text)
{
    m_topBar->show();
    m_inputLine->setText(text);
    m_inputLine->setFocus(Qt::OtherFocusReason);
    m_targetLine = m_inputLine;
}

// Sends the keys to a line edit elsewhere and hides the own input row, which is not needed then.
// Null selects the input line again.
void WgtKeyPad::setTargetLineEdit(QLineEdit *edit)
{
    m_topBar->hide();
    m_targetLine = edit ? edit : m_inputLine;
}

void WgtKeyPad::setEchoMode(QLineEdit::EchoMode mode)
{
    m_inputLine->setEchoMode(mode);
}

// For n = 4 the pattern is [0-9]{0,4}, which also accepts an empty line. QLineEdit's insert
// honours the validator, so a letter or a fifth digit leaves the text unchanged. It applies to the
// own input line, not to another target.
void WgtKeyPad::setMaxDigits(int n)
{
    const QString pattern = QStringLiteral("%1%2%3").arg(QStringLiteral("[0-9]{0,")).arg(n).arg(QStringLiteral("}"));
    m_inputLine->setValidator(new QRegExpValidator(QRegExp(pattern), this));
}

// Inserts at the cursor and replaces a selection; without a target the key press has no effect.
void WgtKeyPad::insert(QLineEdit *line, const QString &text)
{
    if (line)
        line->insert(text);
}

// Shared by the character keys, comma and point; the pressed key is found through sender(), so it
// does nothing when called other than by a key's signal.
void WgtKeyPad::numberLetterBtnSlot()
{
    Buzzer::instance()->beep();
    auto *key = qobject_cast<QToolButton *>(sender());
    if (!key)
        return;
    const QString text = key->text();
    if (m_isEnglish) {
        insert(m_targetLine, text == QLatin1String("&&") ? QStringLiteral("&") : text);
        return;
    }
    // In Chinese mode each key, digits and symbols included, extends the letters, and the whole
    // string is looked up again. The top bar's stretch goes from 1 to 2 to make room for the
    // candidates.
    m_candidateBar->show();
    m_candidateBar->setCurrentIndex(1);
    static_cast<QVBoxLayout *>(layout())->setStretch(0, 2);
    m_letterLine->insert(text);
    lookupCandidates(m_letterLine->text());
    showCandidatePage(1);
}

// With letters showing it flips the case. With symbols showing it returns to the letters in the
// case they last had, without flipping.
void WgtKeyPad::changeUpperLowerSlot()
{
    Buzzer::instance()->beep();
    if (m_isLetters)
        showKeySet(m_isLower ? eUpper : eLower);
    else
        showKeySet(m_isLower ? eLower : eUpper);
}

void WgtKeyPad::deleteTextSlot()
{
    Buzzer::instance()->beep();
    // While letters are collected, backspace shortens them and leaves the target alone. Removing
    // the last one closes the candidate bar; otherwise the shorter string gets a new lookup from
    // page 1.
    if (lettersShown()) {
        m_letterLine->backspace();
        if (m_letterLine->text().isEmpty()) {
            hideCandidates();
        } else {
            lookupCandidates(m_letterLine->text());
            showCandidatePage(1);
        }
        return;
    }
    if (m_targetLine)
        m_targetLine->backspace();
}

void WgtKeyPad::changeSkinSlot()
{
    Buzzer::instance()->beep();
    // Steps 0, 1, 2 and back to 0.
    applySkin((m_skin + 1) % kSkins);
}

void WgtKeyPad::changeLetterSymbolSlot()
{
    Buzzer::instance()->beep();
    // The symbol set follows the input mode; the way back goes to the remembered case.
    if (m_isLetters)
        showKeySet(m_isEnglish ? eSymbolsEn : eSymbolsCn);
    else
        showKeySet(m_isLower ? eLower : eUpper);
}

void WgtKeyPad::spaceSlot()
{
    Buzzer::instance()->beep();
    if (lettersShown()) {
        // Takes the first candidate of the page on show. With no candidates that key holds a
        // single space, so a space is inserted and the letters are dropped.
        insert(m_targetLine, m_candidateKeys.first()->text());
        hideCandidates();
        return;
    }
    insert(m_targetLine, QStringLiteral(" "));
}

void WgtKeyPad::changeChEnSlot()
{
    // Switches the input mode; letters collected so far are dropped.
    Buzzer::instance()->beep();
    m_isEnglish = !m_isEnglish;
    m_modeLabel->setText(QString::fromUtf8(m_isEnglish ? "英文模式" : "中文模式"));
    m_chEnKey->setText(m_isEnglish ? QStringLiteral("EN") : QString::fromUtf8("中"));
    hideCandidates();
    // The two modes have different symbols, so a symbol set on show is exchanged at once; the
    // letter sets serve both modes.
    if (!m_isLetters)
        showKeySet(m_isEnglish ? eSymbolsEn : eSymbolsCn);
}

void WgtKeyPad::enterSlot()
{
    Buzzer::instance()->beep();
    // Letters still waiting are inserted as typed, and the keyboard stays open; a second Enter
    // then finishes.
    if (!m_isEnglish && !m_letterLine->text().isEmpty()) {
        insert(m_targetLine, m_letterLine->text());
        hideCandidates();
        return;
    }
    // Must come before clearAndCloseSlot, which empties the input line and disconnects the
    // receivers.
    emit sendInputBufferAreaText(m_inputLine->text());
    clearAndCloseSlot();
}

// Common end of Enter and the close key. setText also resets the target, so a line edit given by
// one owner is not written to in the next use.
void WgtKeyPad::clearAndCloseSlot()
{
    Buzzer::instance()->beep();
    setText(QString());
    hideCandidates();
    // Each owner connects anew every time it shows the keyboard.
    disconnect(this, &WgtKeyPad::sendInputBufferAreaText, nullptr, nullptr);
    hide();
}

// Reads one entry a line: the word, then its pinyin, with syllables parted by apostrophes. From
// 你好ni'hao the first run of lowercase letters and apostrophes is ni'hao, and all before it, 你好, is
// the word; anything after the run is ignored. If the file cannot be opened the map stays empty
// and lookups find nothing.
void WgtKeyPad::loadDictionary(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    static const QRegularExpression pinyin(QStringLiteral("[a-z']+"));
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine());
        // readLine keeps the line ending, so both \n and \r\n are cut off; otherwise they could
        // end up in a word stored without pinyin.
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QRegularExpressionMatch match = pinyin.match(line);
        if (!match.hasMatch()) {
            m_pinyinMap.insert(QString(), line);
            continue;
        }
        const QString word = line.left(match.capturedStart());
        const QString key = match.captured();
        if (key.contains(QLatin1Char('\'')))
            addPhraseKeys(key, word);
        else
            m_pinyinMap.insert(key, word);
    }
}

// Files a phrase under several spellings so that it can be found from abbreviated input. ni'hao
// goes in as nh, nih and nihao. Phrases of fewer than two or more than four syllables are not
// stored.
void WgtKeyPad::addPhraseKeys(const QString &pinyin, const QString &word)
{
    const QStringList syllables = pinyin.split(QLatin1Char('\''));
    const int n = syllables.size();
    if (n < 2 || n > 4)
        return;
    QString previous;
    // The first k syllables whole, the rest by their initials, for k = 0 .. n.
    for (int k = 0; k <= n; ++k) {
        QString key;
        for (int i = 0; i < n; ++i)
            key += i < k ? syllables.at(i) : syllables.at(i).left(1);
        // A one-letter syllable equals its initial, so neighbouring steps can give the same key:
        // e'yu yields ey, ey, eyu. The repeat is skipped, or the word would appear twice among the
        // candidates. Keys never get shorter as k grows, so comparing with the previous one is
        // enough.
        if (k == 0 || key != previous)
            m_pinyinMap.insert(key, word);
        previous = key;
    }
}

QStringList WgtKeyPad::wordsFor(const QString &key) const
{
    // The hash answers the newest first; the dictionary's order is the oldest first.
    QStringList words = m_pinyinMap.values(key);
    std::reverse(words.begin(), words.end());
    return words;
}

// Matches the whole key, not a prefix, so partial input finds only what was filed under exactly
// those letters. It changes the list but not the keys; callers follow it with
// showCandidatePage(1).
void WgtKeyPad::lookupCandidates(const QString &letters)
{
    m_candidates = wordsFor(letters);
    m_candidatePage = 1;
}

// Pages count from 1. With 8 keys to a page, page 2 would start at index 8, and 17 words would
// leave the next key enabled there, since 16 < 17. It does not store the page, so callers keep
// m_candidatePage in step.
void WgtKeyPad::showCandidatePage(int page)
{
    const int n = m_candidates.size();
    m_prevPageKey->setEnabled(page != 1);
    m_nextPageKey->setEnabled(kCandidatesPerPage * page < n);
    for (int k = 0; k < kCandidatesPerPage; ++k) {
        const int index = kCandidatesPerPage * (page - 1) + k;
        QToolButton *key = m_candidateKeys.at(k);
        const bool has = index >= 0 && index < n;
        // Keys past the end are disabled and show a space, the text that spaceSlot relies on when
        // nothing was found.
        key->setText(has ? m_candidates.at(index) : QStringLiteral(" "));
        key->setEnabled(has);
    }
}

// Ends a round of letter input: empties the letters, returns to the mode page, hides the bar and
// gives the top bar its smaller stretch back. It may be called when nothing is being collected.
void WgtKeyPad::hideCandidates()
{
    m_letterLine->clear();
    m_candidateBar->setCurrentIndex(0);
    m_candidateBar->hide();
    static_cast<QVBoxLayout *>(layout())->setStretch(0, 1);
}

void WgtKeyPad::candidateLetterChangedSlot(const QString &text)
{
    Buzzer::instance()->beep();
    // Keeps the line as wide as its letters, plus 6 pixels so that the last one is not cut off.
    m_letterLine->setFixedWidth(m_letterLine->fontMetrics().horizontalAdvance(text) + 6);
}

void WgtKeyPad::candidateWordBtnSlot()
{
    Buzzer::instance()->beep();
    if (auto *key = qobject_cast<QToolButton *>(sender()))
        insert(m_targetLine, key->text());
    hideCandidates();
}

void WgtKeyPad::candidateWordPrePageSlot()
{
    Buzzer::instance()->beep();
    // The page is changed before the call, so the stored number and the page on show agree; page 1
    // is the lower limit.
    if (m_candidatePage > 1)
        showCandidatePage(--m_candidatePage);
}

void WgtKeyPad::candidateWordNextPageSlot()
{
    Buzzer::instance()->beep();
    // The same test that enables the next key, so the page cannot run past the last candidate.
    if (kCandidatesPerPage * m_candidatePage < m_candidates.size())
        showCandidatePage(++m_candidatePage);
}

void WgtKeyPad::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        // Global coordinates, because positions relative to the widget shift as soon as it moves.
        m_dragPos = event->globalPos();
    }
    QWidget::mousePressEvent(event);
}

void WgtKeyPad::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && m_dragEnabled && (event->buttons() & Qt::LeftButton)) {
        // Moves by the distance since the last event and then takes the new point as reference:
        // from 100 to 130 shifts the keyboard by 30, and the next step counts from 130. Without
        // that update the earlier distance would be added again each time.
        move(pos() + event->globalPos() - m_dragPos);
        m_dragPos = event->globalPos();
    }
    QWidget::mouseMoveEvent(event);
}

void WgtKeyPad::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}
