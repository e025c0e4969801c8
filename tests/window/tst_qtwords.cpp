/*
 * Checks that the texts Qt itself supplies change with the language chosen in the program. One
 * main window lives through all rows; each row switches the language by one of the two ways, lets
 * the posted events run, then opens a new file dialog and compares two labels and two buttons with
 * the expected words. The language stays set from one row to the next.
 */
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "appstyle.h"
#include "configini.h"
#include "formmain.h"
#include "pagetranslate.h"

namespace {

// Shortcut marks are no part of the wording: "&Save" becomes "Save", and "(&N)" becomes "(N)".
QString withoutMnemonic(QString text)
{
    return text.remove(QLatin1Char('&'));
}

QString labelText(const QWidget *dialog, const char *name)
{
    const auto *label = dialog->findChild<QLabel *>(QLatin1String(name));
    // A missing label gives a text such as "<no lookInLabel>", so the failed comparison names it
    // instead of crashing on a null pointer.
    return label ? withoutMnemonic(label->text()) : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

} // namespace

// Qt's own words (the file dialog of the workbook exports and imports, the standard buttons)
// follow the language the operator chooses, through the title bar or the language page.
class TstQtWords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void followsTheLanguage_data();
    void followsTheLanguage();

private:
    FormMain *m_main = nullptr;
};

void TstQtWords::initTestCase()
{
    // Set before the window is built, so the locale of the machine has no say in the result.
    QLocale::setDefault(QLocale(QLocale::English));
    applyAppStyle();
    m_main = new FormMain;
    // Without the word book there is nothing to switch; a failure here makes QtTest skip the rows.
    QVERIFY2(m_main->m_language, "the word book plug-in did not load");
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
}

void TstQtWords::cleanupTestCase()
{
    delete m_main;
}

// The languages run 2, 0, 1, 2, so each row asks for another language than the row before it and
// cannot pass on what that one left. Russian is reached both ways.
void TstQtWords::followsTheLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("fromLanguagePage");
    QTest::addColumn<QString>("lookIn");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("save");
    QTest::addColumn<QString>("cancel");

    // The words of Qt's own catalogues (qttranslations5-l10n 5.15).
    QTest::newRow("Russian, title bar") << 2 << false << QString::fromUtf8("Перейти к:")
                                        << QString::fromUtf8("Имя файла:") << QString::fromUtf8("Сохранить")
                                        << QString::fromUtf8("Отмена");
    QTest::newRow("Chinese, language page") << 0 << true << QString::fromUtf8("查找范围：")
                                            << QString::fromUtf8("文件名称(N)：") << QString::fromUtf8("保存")
                                            << QString::fromUtf8("取消");
    QTest::newRow("English, title bar") << 1 << false << "Look in:" << "File name:" << "Save" << "Cancel";
    QTest::newRow("Russian, language page") << 2 << true << QString::fromUtf8("Перейти к:")
                                            << QString::fromUtf8("Имя файла:") << QString::fromUtf8("Сохранить")
                                            << QString::fromUtf8("Отмена");
}

void TstQtWords::followsTheLanguage()
{
    QFETCH(int, language);
    QFETCH(bool, fromLanguagePage);
    QFETCH(QString, lookIn);
    QFETCH(QString, fileName);
    QFETCH(QString, save);
    QFETCH(QString, cancel);

    if (fromLanguagePage) {
        PageTranslate page(m_main);
        page.show();
        // The buttons count from 1 and the languages from 0: language 2 is the button lan_3. The
        // page is gone at the end of this block, before the dialog opens.
        page.findChild<QAbstractButton *>(QStringLiteral("lan_%1").arg(language + 1))->click();
    } else {
        FormMain::onLanguage(language);
    }
    // Delivers what the switch posted to the widgets before anything is compared.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(currentLanguageId(), language);

    // The export's dialog as the program opens it on this platform (Qt's own, not a native one).
    QFileDialog dialog(m_main, QStringLiteral("Save File"), QString(), QStringLiteral("xlsx files (*.xlsx)"));
    // The labels and buttons are looked up by object name, which works only in Qt's own dialog;
    // the option has to be set before the dialog is shown.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Only the save mode gives the box a Save button; in the open mode button() would return null
    // below.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(labelText(&dialog, "lookInLabel"), lookIn);
    QCOMPARE(labelText(&dialog, "fileNameLabel"), fileName);
    auto *buttons = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QVERIFY(buttons);
    QCOMPARE(withoutMnemonic(buttons->button(QDialogButtonBox::Save)->text()), save);
    QCOMPARE(withoutMnemonic(buttons->button(QDialogButtonBox::Cancel)->text()), cancel);
    // Named by language, not by row, so the second Russian row overwrites the picture of the
    // first.
    QVERIFY(dialog.grab().save(QStringLiteral(UPS_ARTIFACT_DIR "/qt_file_dialog_%1.png").arg(language)));
}

QTEST_MAIN(TstQtWords)
#include "tst_qtwords.moc"
