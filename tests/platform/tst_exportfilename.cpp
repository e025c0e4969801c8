/*
 * Checks the two steps that give an export its file name: a default path made of a prefix, a date
 * and a time in the Documents folder, and the .xlsx ending added to a chosen path that has no
 * extension. initTestCase() points HOME at a temporary folder first, so the expected folder is
 * known on any machine.
 */
#include <QtTest>

#include "ExportFileName.h"

class TstExportFileName : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void defaultPath_data();
    void defaultPath();
    void withXlsxSuffix_data();
    void withXlsxSuffix();

private:
    QTemporaryDir m_home;
};

// A home of the test's own with a Documents folder, where exports go by default.
void TstExportFileName::initTestCase()
{
    QVERIFY(m_home.isValid());
    QVERIFY(QDir(m_home.path()).mkdir(QStringLiteral("Documents")));
    qputenv("HOME", QFile::encodeName(m_home.path()));
    // Qt can take a different Documents folder from a settings file under XDG_CONFIG_HOME. Without
    // the variable it looks in .config of the temporary home, which has none.
    qunsetenv("XDG_CONFIG_HOME");
}

void TstExportFileName::defaultPath_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("name");
    const QDate day(2026, 12, 27);
    QTest::newRow("morning") << QDateTime(day, QTime(8, 15, 30)) << "UPS_SCode_20261227_081530.xlsx";
    // A second export within the same minute keeps the first.
    QTest::newRow("same minute, later second") << QDateTime(day, QTime(8, 15, 59)) << "UPS_SCode_20261227_081559.xlsx";
    // Hour 15 must not become 03, and single digits are padded: 15:04:05 gives 150405.
    QTest::newRow("afternoon, 24-hour clock") << QDateTime(day, QTime(15, 4, 5)) << "UPS_SCode_20261227_150405.xlsx";
    QTest::newRow("midnight") << QDateTime(QDate(2027, 1, 1), QTime(0, 0, 0)) << "UPS_SCode_20270101_000000.xlsx";
}

void TstExportFileName::defaultPath()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, name);
    const QString path = ExportFileName::defaultPath(QStringLiteral("UPS_SCode"), now);
    const QFileInfo info(path);
    QCOMPARE(info.fileName(), name);
    QCOMPARE(info.path(), m_home.filePath(QStringLiteral("Documents")));
    // Finds control characters that would be invisible in a name; a line break would be reported
    // as U+000a.
    for (const QChar c : path)
        QVERIFY2(c.isPrint(), qPrintable(QStringLiteral("U+%1 in %2").arg(c.unicode(), 4, 16, QLatin1Char('0')).arg(path)));
}

void TstExportFileName::withXlsxSuffix_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("file");
    QTest::newRow("no extension") << "/media/usb/alarms" << "/media/usb/alarms.xlsx";
    QTest::newRow("with .xlsx") << "/media/usb/alarms.xlsx" << "/media/usb/alarms.xlsx";
    QTest::newRow("with .XLSX") << "/media/usb/alarms.XLSX" << "/media/usb/alarms.XLSX";
    QTest::newRow("another extension kept") << "/media/usb/alarms.csv" << "/media/usb/alarms.csv";
    // Only a dot after the last slash starts an extension, so this name still gets .xlsx.
    QTest::newRow("dot only in a folder name") << "/media/site.2/alarms" << "/media/site.2/alarms.xlsx";
    QTest::newRow("dot only in a hidden folder") << "/home/op/.exports/cfg" << "/home/op/.exports/cfg.xlsx";
    QTest::newRow("dot only in a relative folder") << "v1.2/cfg" << "v1.2/cfg.xlsx";
    // Must stay empty, so the caller can still tell that nothing was chosen.
    QTest::newRow("dialog cancelled") << "" << "";
}

void TstExportFileName::withXlsxSuffix()
{
    QFETCH(QString, chosen);
    QFETCH(QString, file);
    QCOMPARE(ExportFileName::withXlsxSuffix(chosen), file);
}

QTEST_GUILESS_MAIN(TstExportFileName)
#include "tst_exportfilename.moc"
