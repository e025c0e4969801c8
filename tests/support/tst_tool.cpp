/*
 * Tests small helpers that need no window: unique ids, a digit filter, copying a file into place,
 * JSON loading and the beep counter. The file tests work in a QTemporaryDir, which removes itself.
 * Two tests touch state of the whole process, one the file size limit and its signal handler, the
 * other the enabled flag of the single Buzzer, and both set it back for the tests that follow.
 */
#include <QSet>
#include <QtTest>

#include "Buzzer.h"
#include "JsonBase.h"
#include "Tool.h"

#include <csignal>
#include <sys/resource.h>

class TstTool : public QObject
{
    Q_OBJECT

private slots:
    void uniqueNumberNeverRepeatsNorHitsFixedIds();
    void stringfilter_data();
    void stringfilter();
    void fileCreateFromResCreatesFolder();
    void fileCreateFromResFailedWriteKeepsFile();
    void jsonBaseBadFilesGiveEmptyRoot_data();
    void jsonBaseBadFilesGiveEmptyRoot();
    void buzzerCountsOnlyWhenEnabled();
};

void TstTool::uniqueNumberNeverRepeatsNorHitsFixedIds()
{
    QSet<int> seen;
    for (int i = 0; i < 200000; ++i) {
        const int id = Tool::uniqueNumber();
        QVERIFY(id > 0);
        QVERIFY(!seen.contains(id));
        seen.insert(id);
    }
    for (int fixed : {1200, 1300, 1400, 100861})
        QVERIFY2(!seen.contains(fixed), qPrintable(QString::number(fixed)));
}

void TstTool::stringfilter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("digits") << "123" << true;
    QTest::newRow("leading zeros") << "007" << true;
    QTest::newRow("single") << "5" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("minus") << "-1" << false;
    QTest::newRow("decimal point") << "1.5" << false;
    QTest::newRow("blank") << "1 2" << false;
    QTest::newRow("letters") << "12a" << false;
    // Unicode counts this character as a digit, so a check with QChar::isDigit() would let it
    // through; the filter must refuse it.
    QTest::newRow("arabic-indic digit") << QString::fromUtf8("\u0661") << false;
}

void TstTool::stringfilter()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QCOMPARE(Tool::Stringfilter(text, eStrfilterDigits), accepted);
}

void TstTool::fileCreateFromResFailedWriteKeepsFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.filePath("source.txt");
    const QString target = dir.filePath("target.txt");
    // The source is 200 bytes so that it exceeds the limit of 40 set below, while the old target
    // has 3. Each QFile closes at the end of its pass, which flushes the text.
    for (const auto &[path, text] : {std::pair{source, QByteArray(200, 'n')}, std::pair{target, QByteArray("old")}}) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    // No file may grow past 40 bytes: the new content cannot reach the disk whole.
    rlimit saved{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
    // Lowering the soft limit alone lets the process raise it again afterwards without privileges.
    rlimit small = saved;
    small.rlim_cur = 40;
    // Writing past the limit raises SIGXFSZ, whose default action ends the process; with the
    // signal ignored, the write fails with an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    const bool written = Tool::fileCreateFromRes(target, QIODevice::WriteOnly, source);
    // Limit and handler are restored before the result is checked, since a failing QVERIFY returns
    // at once and would leave later tests limited.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!written);
    QFile t(target);
    QVERIFY(t.open(QIODevice::ReadOnly));
    QCOMPARE(t.readAll(), QByteArray("old"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);   // no scratch file left
}

void TstTool::fileCreateFromResCreatesFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.filePath("source.txt");
    {
        // The inner scope closes the file, so its text is flushed before the copy reads it.
        QFile f(source);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("line one\nline two\n");
    }
    const QString target = dir.filePath("a/b/target.txt");
    QVERIFY(Tool::fileCreateFromRes(target, QIODevice::WriteOnly, source));
    QFile t(target);
    QVERIFY(t.open(QIODevice::ReadOnly));
    QCOMPARE(t.readAll(), QByteArray("line one\nline two\n"));
    QVERIFY(!Tool::fileCreateFromRes(target, QIODevice::WriteOnly, dir.filePath("missing")));
}

void TstTool::jsonBaseBadFilesGiveEmptyRoot_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("valid");
    QTest::newRow("object") << QByteArray("{\"a\":1}") << true;
    // Well-formed JSON, but the loader was asked for an object, so an array root counts as
    // invalid.
    QTest::newRow("array root") << QByteArray("[1,2]") << false;
    QTest::newRow("truncated") << QByteArray("{\"a\":") << false;
    QTest::newRow("empty") << QByteArray() << false;
    // The length is given because the first byte is 0 and would otherwise end the string at once.
    QTest::newRow("binary") << QByteArray("\x00\xff\x10", 3) << false;
}

void TstTool::jsonBaseBadFilesGiveEmptyRoot()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, valid);
    QTemporaryDir dir;
    const QString path = dir.filePath("f.json");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    JsonBase json(path, JsonBase::eObject);
    QCOMPARE(json.isValid(), valid);
    QCOMPARE(json.m_rootObj.isEmpty(), !valid);
    QVERIFY(JsonBase(dir.filePath("missing.json"), JsonBase::eObject).m_rootObj.isEmpty());
}

void TstTool::buzzerCountsOnlyWhenEnabled()
{
    Buzzer *b = Buzzer::instance();
    QCOMPARE(Buzzer::_instance, b);
    // The instance is shared by the process, so the count is compared with its value beforehand.
    // Of the two beeps, the one made while disabled must not count.
    const int before = b->beepCount();
    b->beep();
    b->setBuzzerEnable(false);
    b->beep();
    b->setBuzzerEnable(true);
    QCOMPARE(b->beepCount(), before + 1);
}

QTEST_GUILESS_MAIN(TstTool)
#include "tst_tool.moc"
