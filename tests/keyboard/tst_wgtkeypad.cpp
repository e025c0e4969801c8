/*
 * Drives the on-screen keypad the way a user does, by clicking its buttons, and reads the result
 * from its input line, its signal and its candidate list. The helpers find a button by its text or
 * its place, so a test depends on what the pad shows at that moment. Tests build a pad of their
 * own; what they share is the temporary dictionary file and the current directory set in
 * initTestCase. Where the words matter, most tests load a small dictionary first, and one relies
 * on the words a new pad finds by itself.
 */
#include <QLineEdit>
#include <QStackedWidget>
#include <QTemporaryFile>
#include <QToolButton>
#include <QtTest>

#include "wgtkeypad.h"

namespace {

// Returns the first enabled button with this text that is not hidden within the pad, or null.
// Tests use the null to show that a key is absent, for example the lower-case "q" while upper case
// is on.
QToolButton *key(WgtKeyPad *pad, const QString &text)
{
    for (QToolButton *b : pad->findChildren<QToolButton *>()) {
        if (b->text() == text && b->isVisibleTo(pad) && b->isEnabled())
            return b;
    }
    return nullptr;
}

// Any name but "backspace" yields the button at index 2, the skin key. The indexes hold only as
// long as the pad constructs its special keys in this order.
QToolButton *iconKey(WgtKeyPad *pad, const char *slotName)
{
    // The icon keys carry no text: found by the slot they are connected to, through their order.
    const QList<QToolButton *> special = pad->findChildren<QToolButton *>(QStringLiteral("specialKeyStyle"));
    // shift, backspace, skin, Enter in construction order
    if (qstrcmp(slotName, "backspace") == 0)
        return special.at(1);
    return special.at(2);
}

QLineEdit *inputLine(WgtKeyPad *pad)
{
    return pad->findChild<QLineEdit *>(QStringLiteral("inputLine"));
}

// QVERIFY2 returns from this helper only: with a key missing the failure is recorded, but the
// calling test goes on.
void press(WgtKeyPad *pad, const QString &text)
{
    QToolButton *b = key(pad, text);
    QVERIFY2(b, qPrintable(text));
    b->click();
}

// Rewrites one shared temporary file and returns its name, so a name from an earlier call now
// leads to the latest lines. Load the dictionary before calling this again.
QString dictionary(const QStringList &lines)
{
    static QTemporaryFile file;
    file.open();
    file.resize(0);
    file.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    // The pad is given only the name, so the text must have left this object's write buffer before
    // the pad reads the file.
    file.flush();
    return file.fileName();
}

} // namespace

class TstWgtKeyPad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void shiftTypesUpperCase();
    void shiftInASymbolSetReturnsToTheLetters();
    void ampersandKey();
    void enterEmitsAndDropsReceivers();
    void targetLineEdit();
    void skinCycle();
    void backspaceRepeats();
    void dragOnlyWhenEnabled();

    void phraseKeys_data();
    void phraseKeys();
    void dictionaryLines();
    void candidatePages();
    void exactLookup();
    void chineseModeKeys();
    void dictionaryFromTheProgramFolder();
    void screenshot();
};

void TstWgtKeyPad::initTestCase()
{
    // Moves away from the start folder, so that dictionaryFromTheProgramFolder can show that the
    // pad's own words do not depend on the current directory.
    QDir::setCurrent(QDir::tempPath());
}

void TstWgtKeyPad::shiftTypesUpperCase()
{
    WgtKeyPad pad;
    pad.show();
    press(&pad, "a");
    press(&pad, "A/a");
    press(&pad, "A");
    QCOMPARE(inputLine(&pad)->text(), QStringLiteral("aA"));
}

void TstWgtKeyPad::shiftInASymbolSetReturnsToTheLetters()
{
    WgtKeyPad pad;
    pad.show();
    press(&pad, "A/a");        // upper case
    press(&pad, "abc");        // symbols
    QVERIFY(key(&pad, "@"));
    QVERIFY(key(&pad, ":;?"));
    press(&pad, "A/a");        // back to the case used before
    QVERIFY(key(&pad, "Q"));
    QVERIFY(!key(&pad, "q"));
}

void TstWgtKeyPad::ampersandKey()
{
    WgtKeyPad pad;
    pad.show();
    press(&pad, "abc");
    // Qt reads a single & in a button text as the shortcut mark, so the key's text doubles it
    // while one character is typed.
    press(&pad, "&&");
    QCOMPARE(inputLine(&pad)->text(), QStringLiteral("&"));
}

void TstWgtKeyPad::enterEmitsAndDropsReceivers()
{
    WgtKeyPad pad;
    pad.show();
    QStringList received;
    connect(&pad, &WgtKeyPad::sendInputBufferAreaText, this, [&received](const QString &t) { received.append(t); });
    press(&pad, "  Enter  ");
    // Enter on an empty line still emits once, with an empty text, and hides the pad.
    QCOMPARE(received, QStringList{QString()});
    QVERIFY(!pad.isVisible());
    pad.show();
    press(&pad, "a");
    press(&pad, "  Enter  ");
    // Still 1: the first Enter dropped the connection, so the second one, with "a" typed, does not
    // reach the lambda. A receiver has to connect again for each use of the pad.
    QCOMPARE(received.size(), 1);
}

void TstWgtKeyPad::targetLineEdit()
{
    WgtKeyPad pad;
    QLineEdit field;
    pad.setTargetLineEdit(&field);
    pad.show();
    QStringList received;
    connect(&pad, &WgtKeyPad::sendInputBufferAreaText, this, [&received](const QString &t) { received.append(t); });
    press(&pad, "q");
    press(&pad, "1");
    QCOMPARE(field.text(), QStringLiteral("q1"));
    press(&pad, "  Enter  ");
    // The typed text is already in the target field, so the signal carries an empty string and not
    // "q1".
    QCOMPARE(received, QStringList{QString()});
}

void TstWgtKeyPad::skinCycle()
{
    WgtKeyPad pad;
    pad.show();
    QCOMPARE(pad.skin(), 0);
    for (int expected : {1, 2, 0}) {
        iconKey(&pad, "skin")->click();
        QCOMPARE(pad.skin(), expected);
    }
    // 3 is past the last skin of the cycle 0, 1, 2; the pad must stay on skin 0.
    pad.setSkin(3);
    QCOMPARE(pad.skin(), 0);
}

void TstWgtKeyPad::backspaceRepeats()
{
    WgtKeyPad pad;
    pad.show();
    inputLine(&pad)->setText(QStringLiteral("abcdefghij"));
    QToolButton *backspace = iconKey(&pad, "backspace");
    QVERIFY(backspace->autoRepeat());
    QCOMPARE(backspace->autoRepeatDelay(), 300);
    QCOMPARE(backspace->autoRepeatInterval(), 60);
    backspace->click();
    QCOMPARE(inputLine(&pad)->text(), QStringLiteral("abcdefghi"));
    // Held for 450 ms, the key passes the 300 ms delay and then repeats about every 60 ms, at
    // roughly 300, 360 and 420 ms. The exact number depends on timing, so the check asks only for
    // fewer than the 9 characters left.
    QTest::mousePress(backspace, Qt::LeftButton);
    QTest::qWait(450);
    QTest::mouseRelease(backspace, Qt::LeftButton);
    QVERIFY(inputLine(&pad)->text().size() < 9);
}

void TstWgtKeyPad::dragOnlyWhenEnabled()
{
    WgtKeyPad pad;
    pad.show();
    const QPoint start = pad.pos();
    // The global position goes from start + (2, 2) to start + (42, -18), a drag by (40, -20). The
    // events are sent straight to the pad, so no key underneath takes them. The same three serve
    // twice, because the first round must leave the pad where it was.
    QMouseEvent pressEvent(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(start + QPoint(2, 2)), Qt::LeftButton,
                           Qt::LeftButton, Qt::NoModifier);
    QMouseEvent moveEvent(QEvent::MouseMove, QPointF(2, 2), QPointF(start + QPoint(42, -18)), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
    QMouseEvent releaseEvent(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(start + QPoint(42, -18)),
                             Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&pad, &pressEvent);
    QCoreApplication::sendEvent(&pad, &moveEvent);
    QCoreApplication::sendEvent(&pad, &releaseEvent);
    QCOMPARE(pad.pos(), start);
    pad.setDragEnabled(true);
    QCoreApplication::sendEvent(&pad, &pressEvent);
    QCoreApplication::sendEvent(&pad, &moveEvent);
    QCoreApplication::sendEvent(&pad, &releaseEvent);
    QCOMPARE(pad.pos(), start + QPoint(40, -20));
}

void TstWgtKeyPad::phraseKeys_data()
{
    QTest::addColumn<QString>("pinyin");
    QTest::addColumn<QStringList>("keys");
    // The keys take some leading syllables in full and the rest as first letters: zg, zhongg,
    // zhongguo. Three syllables give four keys in this way, from dcz to dianchizu.
    QTest::newRow("two syllables") << "zhong'guo" << QStringList{"zg", "zhongg", "zhongguo"};
    // With a first syllable of one letter, its short and full forms are both "ab", so two
    // different keys remain instead of three.
    QTest::newRow("one-letter first syllable") << "a'ba" << QStringList{"ab", "aba"};
    QTest::newRow("three syllables") << "dian'chi'zu" << QStringList{"dcz", "diancz", "dianchiz", "dianchizu"};
    QTest::newRow("four syllables") << "xi'tong'shi'jian"
                                    << QStringList{"xtsj", "xitsj", "xitongsj", "xitongshij", "xitongshijian"};
    // Five syllables are past the limit and get no keys at all.
    QTest::newRow("five syllables") << "bu'jian'duan'dian'yuan" << QStringList{};
}

void TstWgtKeyPad::phraseKeys()
{
    QFETCH(QString, pinyin);
    QFETCH(QStringList, keys);
    WgtKeyPad pad;
    const QString word = QStringLiteral("词");
    pad.addPhraseKeys(pinyin, word);
    // A new pad may already know words for a key, so the added one is expected last and not alone.
    for (const QString &k : keys)
        QCOMPARE(pad.wordsFor(k).last(), word);
    // The spelling with its apostrophes is not a key itself.
    QVERIFY(!pad.wordsFor(pinyin).contains(word));
    if (keys.isEmpty()) {
        for (const char *k : {"bjddy", "bujianduandianyuan", "bujdd"})
            QVERIFY(!pad.wordsFor(QString::fromLatin1(k)).contains(word));
    }
}

void TstWgtKeyPad::dictionaryLines()
{
    WgtKeyPad pad;
    // Covers four kinds of line: word and syllable, a phrase with an apostrophe, a line without
    // letters, which is filed under the empty key, and one with a space, of which "abc" is the
    // key.
    pad.loadDictionary(dictionary({QString::fromUtf8("的de"), QString::fromUtf8("中国zhong'guo"),
                                   QString::fromUtf8("？？"), QString::fromUtf8("词abc def")}));
    QVERIFY(pad.wordsFor(QStringLiteral("de")).contains(QString::fromUtf8("的")));
    QVERIFY(pad.wordsFor(QStringLiteral("zg")).contains(QString::fromUtf8("中国")));
    QVERIFY(pad.wordsFor(QString()).contains(QString::fromUtf8("？？")));
    QCOMPARE(pad.wordsFor(QStringLiteral("abc")), QStringList{QString::fromUtf8("词")});
}

void TstWgtKeyPad::candidatePages()
{
    WgtKeyPad pad;
    pad.show();
    QStringList lines;
    // Thirteen words under one key fill pages of 6, 6 and 1.
    for (int i = 1; i <= 13; ++i)
        lines.append(QStringLiteral("W%1qq").arg(i));
    pad.loadDictionary(dictionary(lines));
    // The lookup is called directly below, with no letters typed, so the bar and its page are
    // brought up by hand; key() finds only buttons that are not hidden.
    pad.candidateBar()->show();
    pad.findChild<QStackedWidget *>()->setCurrentIndex(1);
    pad.lookupCandidates(QStringLiteral("qq"));
    QCOMPARE(pad.candidates().size(), 13);
    QCOMPARE(pad.candidates().first(), QStringLiteral("W1"));
    QToolButton *prev = pad.findChildren<QToolButton *>(QStringLiteral("pageBtn")).at(0);
    QToolButton *next = pad.findChildren<QToolButton *>(QStringLiteral("pageBtn")).at(1);
    pad.showCandidatePage(1);
    QVERIFY(!prev->isEnabled());
    QVERIFY(next->isEnabled());
    QVERIFY(key(&pad, "W6"));
    QVERIFY(!key(&pad, "W7"));
    // The last page holds W13 alone; its other five keys are blank and disabled, which the count
    // below confirms.
    pad.showCandidatePage(3);
    QVERIFY(prev->isEnabled());
    QVERIFY(!next->isEnabled());
    const QList<QToolButton *> all = pad.findChildren<QToolButton *>();
    int blanks = 0;
    for (QToolButton *b : all)
        blanks += b->text() == QLatin1String(" ") && !b->isEnabled();
    QCOMPARE(blanks, 5);
    // Exactly six: the next key stays disabled on page 1.
    pad.lookupCandidates(QStringLiteral("none"));
    // No line of this dictionary has the key "none", so there is no page to turn to in either
    // direction.
    pad.showCandidatePage(1);
    QVERIFY(!next->isEnabled());
    QVERIFY(!prev->isEnabled());
}

void TstWgtKeyPad::exactLookup()
{
    WgtKeyPad pad;
    pad.loadDictionary(dictionary({QString::fromUtf8("中zhong"), QString::fromUtf8("这zh")}));
    // Lookup matches the whole key: "zh" does not bring in the word under "zhong", and upper case
    // finds nothing.
    QCOMPARE(pad.wordsFor(QStringLiteral("zh")), QStringList{QString::fromUtf8("这")});
    QVERIFY(pad.wordsFor(QStringLiteral("ZHONG")).isEmpty());
}

void TstWgtKeyPad::chineseModeKeys()
{
    WgtKeyPad pad;
    pad.show();
    pad.loadDictionary(dictionary({QString::fromUtf8("你ni"), QString::fromUtf8("泥ni"), QString::fromUtf8("你好ni'hao")}));
    // The key names the current mode: "EN" switches to Chinese, and at the end of this test "中"
    // switches back.
    press(&pad, "EN");
    QVERIFY(!pad.isEnglish());
    QVERIFY(!pad.candidateBar()->isVisible());
    press(&pad, "n");
    press(&pad, "i");
    QVERIFY(pad.candidateBar()->isVisible());
    // In Chinese mode letters gather for the lookup and stay out of the input line until a word or
    // Enter settles them.
    QVERIFY(inputLine(&pad)->text().isEmpty());
    QVERIFY(key(&pad, QString::fromUtf8("泥")));
    // Space takes the first candidate.
    key(&pad, " ")->click();
    QCOMPARE(inputLine(&pad)->text(), QString::fromUtf8("你"));
    QVERIFY(!pad.candidateBar()->isVisible());
    // Enter with letters types them as letters and does not close.
    press(&pad, "n");
    press(&pad, "  Enter  ");
    QCOMPARE(inputLine(&pad)->text(), QString::fromUtf8("你n"));
    QVERIFY(pad.isVisible());
    // Backspace on the letters; the last one returns the bar to the mode label.
    press(&pad, "n");
    press(&pad, "h");
    iconKey(&pad, "backspace")->click();
    QVERIFY(pad.candidateBar()->isVisible());
    iconKey(&pad, "backspace")->click();
    QVERIFY(!pad.candidateBar()->isVisible());
    QCOMPARE(inputLine(&pad)->text(), QString::fromUtf8("你n"));
    // A candidate key types its word.
    press(&pad, "n");
    press(&pad, "h");
    press(&pad, QString::fromUtf8("你好"));
    QCOMPARE(inputLine(&pad)->text(), QString::fromUtf8("你n你好"));
    press(&pad, QString::fromUtf8("中"));
    QVERIFY(pad.isEnglish());
}

void TstWgtKeyPad::dictionaryFromTheProgramFolder()
{
    // Confirms that the directory set in initTestCase still applies; canonicalPath resolves links,
    // as the temporary folder may be one.
    QCOMPARE(QDir::currentPath(), QDir(QDir::tempPath()).canonicalPath());
    WgtKeyPad pad;
    QVERIFY(pad.wordsFor(QStringLiteral("zhongguo")).contains(QString::fromUtf8("中国")));
    QVERIFY(pad.wordsFor(QStringLiteral("dc")).contains(QString::fromUtf8("电池")));
}

void TstWgtKeyPad::screenshot()
{
    WgtKeyPad pad;
    pad.show();
    press(&pad, "EN");
    press(&pad, "d");
    press(&pad, "i");
    press(&pad, "a");
    press(&pad, "n");
    QVERIFY(pad.candidateBar()->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(&pad));
    // Saving a picture does not create folders, so the target folder must exist first.
    QDir().mkpath(QStringLiteral(UPS_ARTIFACT_DIR));
    QVERIFY(pad.grab().save(QStringLiteral(UPS_ARTIFACT_DIR "/keyboard_skin0.png")));
}

QTEST_MAIN(TstWgtKeyPad)
#include "tst_wgtkeypad.moc"
