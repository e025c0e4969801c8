/*
 * Clicks through the language page and checks what follows: the language event, the id saved in
 * the settings file, the active words and the highlighted button. Button n stands for language id
 * n - 1 in the three choices that work. The active language and the settings file are shared by
 * the tests, which run in the order of their slots, so a test that switches goes back to English
 * at its end because later ones expect id 1.
 */
#include <QSettings>
#include <QToolButton>
#include <QtTest>

#include "CustomEventType.h"
#include "LanguageInterface.h"
#include "configini.h"
#include "pagetranslate.h"
#include "testcontext.h"
#include "textfit.h"

namespace {

// Installed on the application, it sees events for every object in the main thread and counts one
// per receiver. The total depends on how many widgets exist, so tests ask only whether it is zero.
// Returning false lets the event travel on.
class LanguageEvents : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Type(eEventLanguage))
            ++count;
        return false;
    }
};

QString storedLanguage()
{
    return QSettings(programConfigPath(), QSettings::IniFormat).value(QStringLiteral("user_Info/languageId")).toString();
}

} // namespace

// The language page in a program folder with the word file, started in English.
class TstPageTranslate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firstChoiceOfChinesePostsAndSaves();
    void highlightedButtonDoesNothing();
    void thirdButtonChoosesRussian();
    void disabledButtonsNeverReact();
    void styles();
    void showingFollowsTheActiveLanguage();
    void wordsFitAndScreenshot();

private:
    QToolButton *button(PageTranslate *page, int n) const
    {
        return page->findChild<QToolButton *>(QStringLiteral("lan_%1").arg(n));
    }
    int click(PageTranslate *page, int n);

    LanguageInterface *m_language = nullptr;
    TestContext m_app{nullptr, nullptr};
};

// The old settings file is removed before a new one is set up, so a language saved by an earlier
// run cannot decide the start. The default locale is fixed to English for the same reason,
// whatever the machine uses.
void TstPageTranslate::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English));
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    QFile::remove(programConfigPath());
    initConfigIni();
    m_language = programPlugin<LanguageInterface>(QStringLiteral("wordbook"));
    QVERIFY(m_language);
    m_app.context.language = m_language;
    // As the program starts under an English locale: the language set, recorded without its event.
    m_language->setLanguage(1);
    initLanguageId(1);
    m_app.window.show();
    QCOMPARE(currentLanguageId(), 1);
}

int TstPageTranslate::click(PageTranslate *page, int n)
{
    LanguageEvents events;
    qApp->installEventFilter(&events);
    button(page, n)->click();
    // Posted events are delivered here, while the filter is still in place; without this the count
    // would miss them.
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&events);
    return events.count;
}

void TstPageTranslate::firstChoiceOfChinesePostsAndSaves()
{
    PageTranslate page;
    page.show();
    QVERIFY(click(&page, 1) > 0);
    QCOMPARE(storedLanguage(), QStringLiteral("0"));
    QCOMPARE(m_language->getWord(QStringLiteral("strSure")), QString::fromUtf8("确定"));
    QCOMPARE(page.currentLanguage(), 0);
    // Back to English through the page itself, which also checks that a second switch is saved.
    QVERIFY(click(&page, 2) > 0);
    QCOMPARE(storedLanguage(), QStringLiteral("1"));
}

void TstPageTranslate::highlightedButtonDoesNothing()
{
    PageTranslate page;
    page.show();
    QCOMPARE(page.currentLanguage(), 1);
    // Compared with the earlier text rather than a fixed one, because the point is that clicking
    // the active language leaves the file alone.
    const QString before = storedLanguage();
    QCOMPARE(click(&page, 2), 0);
    QCOMPARE(storedLanguage(), before);
}

void TstPageTranslate::thirdButtonChoosesRussian()
{
    PageTranslate page;
    page.show();
    QCOMPARE(button(&page, 3)->text(), QString::fromUtf8("Русский"));
    QVERIFY(!button(&page, 3)->icon().isNull());
    QVERIFY(click(&page, 3) > 0);
    QCOMPARE(storedLanguage(), QStringLiteral("2"));
    QCOMPARE(m_language->getWord(QStringLiteral("strSure")), QStringLiteral("OK"));
    QCOMPARE(click(&page, 2) > 0, true);
}

void TstPageTranslate::disabledButtonsNeverReact()
{
    PageTranslate page;
    page.show();
    for (int n = 4; n <= 14; ++n) {
        QVERIFY(!button(&page, n)->isEnabled());
        // A real mouse event is sent, since it must go through the widget's own handling of the
        // disabled state.
        QTest::mouseClick(button(&page, n), Qt::LeftButton);
    }
    QCOMPARE(page.currentLanguage(), 1);
    QCOMPARE(storedLanguage(), QStringLiteral("1"));
}

void TstPageTranslate::styles()
{
    PageTranslate page;
    const QString green = QStringLiteral("border:2px solid rgb(107,175,99);border-radius:0px;padding-left: 150px;color: rgb(107,175,99);");
    const QString grey = QStringLiteral("border:2px solid rgb(218,218,218);border-radius:0px;padding-left: 150px;color: rgb(0,0,0);");
    // The page has not been shown yet, so the highlight must already be right after construction.
    // Only the end of the style is compared, leaving room for other rules before it.
    QVERIFY(button(&page, 2)->styleSheet().endsWith(green));
    for (int n : {1, 3, 4, 14})
        QVERIFY(button(&page, n)->styleSheet().endsWith(grey));
}

void TstPageTranslate::showingFollowsTheActiveLanguage()
{
    PageTranslate page;
    page.show();
    click(&page, 1);
    // Hiding and showing makes the page choose its highlight again; it must still find Chinese, id
    // 0, although the default locale is English.
    page.hide();
    page.show();
    QCOMPARE(page.currentLanguage(), 0);   // the active language, not the system locale
    QCOMPARE(currentLanguageId(), 0);
    click(&page, 2);
    page.hide();
    page.show();
    QCOMPARE(page.currentLanguage(), 1);
}

void TstPageTranslate::wordsFitAndScreenshot()
{
    auto *page = new PageTranslate(&m_app.window);
    // Clears the window flags so that the page is laid out inside the test window, at the geometry
    // set next, and not as a window of its own.
    page->setWindowFlags(Qt::Widget);
    page->setGeometry(0, 70, 1200, 542);
    page->show();
    const QStringList clipped = clippedTextsInLanguages(page, m_language);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
    QDir().mkpath(QStringLiteral(UPS_ARTIFACT_DIR));
    QVERIFY(page->grab().save(QStringLiteral(UPS_ARTIFACT_DIR "/language_page.png")));
    delete page;
}

QTEST_MAIN(TstPageTranslate)
#include "tst_pagetranslate.moc"
