/*
 * Checks the module views one at a time, with ModFixture taking the place of the data core,
 * protocol, language and window. A test fills the fixture's register image, selects a module
 * through modCurrentId and shows a view, which reads at once; tick() then stands for a later poll.
 * Replies arrive within these calls, so results are compared without waiting. Downloads follow a
 * longer path: the button asks for a file name, which m_chosen answers, then reads the blocks of
 * the modules in modPresentList, writes the workbook and reports through a message box that
 * BoxAnswer records. init() resets the shared state before every test and data row.
 */
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QStackedWidget>
#include <QtTest>

#include <cmath>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "CustomEventType.h"
#include "DataFolders.h"
#include "boxanswer.h"
#include "datatable.h"
#include "dial.h"
#include "exportfiledialog.h"
#include "modfixture.h"
#include "namedchild.h"
#include "qroundprogressbar.h"
#include "wgtmaininput.h"
#include "wgtmodcode.h"
#include "wgtmodinfo.h"
#include "wgtmodload.h"
#include "wgtmsgbox_h.h"
#include "wgtop.h"
#include "wgtpagecontrol.h"

namespace {

// A code line whose registers are all 0. It looks the same for the hex and the binary lines, since
// both have 32 digits.
const QString kZeros = QStringLiteral("0000 - 0000 - 0000 - 0000   0000 - 0000 - 0000 - 0000");

} // namespace

// The five module views against a stand-in data core and protocol: what each reads for the
// selected module, how it shows the reply, and the S-Code workbook read back with openpyxl.
class TstModViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void idLists_data();
    void idLists();
    void unsupportedModuleReadsNothing();
    void gaugeScale_data();
    void gaugeScale();
    void measurementFormats();
    void loadView();
    void wrongRepliesChangeNothing();
    void languageAndDisconnect();
    void viewsPollTwiceThenPerTick();

    void infoPages_data();
    void infoPages();
    void infoFollowsSelection();
    void infoWithoutProtocol();

    void formatScode_data();
    void formatScode();
    void scodeLines_data();
    void scodeLines();
    void scodeTable();

    void download();
    void downloadNothing_data();
    void downloadNothing();
    void downloadFailures_data();
    void downloadFailures();
    void downloadReplyNeverFillsTable();

private:
    void setModuleValues(int module);
    QJsonObject readBack(const QString &file);
    void login(int level);

    ModFixture m_fx;
    QTemporaryDir m_dir;
    // Path handed back when a download asks for a file name. Empty means that the user cancelled.
    QString m_chosen;
    // Counts the file name questions, so a test can tell a refused download from a cancelled one.
    int m_asked = 0;
};

void TstModViews::initTestCase()
{
    // Message boxes are children of the context's window and show only while it does.
    m_fx.ctx.window.show();
    QVERIFY(m_dir.isValid());
    // The export helper's fallback folder, as the program folder has it.
    QVERIFY(QDir().mkpath(DataFolders::inProgramDir(QStringLiteral("data"))));
    WgtMsgBox_H::setSelfCloseInterval(3000);
    // Installed once for all tests. It reads m_chosen when the question comes, so a test sets the
    // path before clicking. The checks use Q_ASSERT because QVERIFY leaves with a plain return,
    // which a lambda returning a string cannot do. U+202A is an invisible text direction mark that
    // would end up in the file name.
    ExportFileDialog::setAnswerForTests([this](const QString &defaultPath) {
        ++m_asked;
        // The one default name of the exports: plain characters, the stem, an existing folder.
        Q_ASSERT(!defaultPath.contains(QChar(0x202A)));
        Q_ASSERT(QFileInfo(defaultPath).fileName().startsWith(QLatin1String("UPS_SCode_")));
        Q_ASSERT(defaultPath.endsWith(QLatin1String(".xlsx")));
        Q_ASSERT(QFileInfo(defaultPath).dir().exists());
        return m_chosen;
    });
}

void TstModViews::init()
{
    m_fx.reset();
    m_chosen.clear();
    m_asked = 0;
    // Level 3 is enough for a download; the tests of a refused one log in again with level 2.
    // Tests that do not set modCurrentId count on module 1 being selected at this point.
    login(3);
}

void TstModViews::cleanup()
{
    m_fx.ctx.logOut();
    // Delivers what is still queued, so that no leftover event reaches the widgets of the next
    // test.
    QCoreApplication::processEvents();
}

void TstModViews::login(int level)
{
    UserInfo user;
    user.usr = QStringLiteral("operator");
    user.auth = level;
    // Changes the user in the context without sending an event, so a view has to look up the level
    // when it needs it.
    m_fx.ctx.context.user = user;
}

// Every measurement holds its id less 10000 tenths and module's number, so a cell names
// where it came from; S-Codes hold the register's position plus 100 times the module.
void TstModViews::setModuleValues(int module)
{
    // The gauge references of the input and output views. They are shared by all modules, and 230
    // gives a scale end of 345.
    m_fx.image.values[10009] = QStringLiteral("230");
    m_fx.image.values[10010] = QStringLiteral("230");
    // Measurement blocks are 20 registers apart. For module 3 the step is 40, and register 10228
    // gets 188 / 10 + 3 = 21.8.
    const int step = 20 * (module - 1);
    for (int k = 0; k < 12; ++k) {
        m_fx.image.values[10188 + step + k] = QString::number((188 + k) / 10.0 + module);
        m_fx.image.values[10488 + step + k] = QString::number((488 + k) / 10.0 + module);
        m_fx.image.values[10788 + step + k] = QString::number((788 + k) / 10.0 + module);
    }
    // Code blocks are 77 registers apart, so module 2 starts at 11188 with the value 200. The
    // version registers below lie at offsets 50 to 53, past the 48 codes, and are not touched by
    // this loop.
    const int block = 77 * (module - 1);
    for (int k = 0; k < 48; ++k)
        m_fx.image.values[11111 + block + k] = QString::number(100 * module + k);
    // Two versions as major and minor pairs, shown as V3.12 and V2.7.
    m_fx.image.values[11161 + block] = QStringLiteral("3");
    m_fx.image.values[11162 + block] = QStringLiteral("12");
    m_fx.image.values[11163 + block] = QStringLiteral("2");
    m_fx.image.values[11164 + block] = QStringLiteral("7");
}

void TstModViews::idLists_data()
{
    QTest::addColumn<int>("module");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("load");
    QTest::addColumn<QString>("scode");
    // The input list holds the gauge reference, the four version registers and the twelve
    // measurements. Module 2 adds 77 to the version ids (11161 becomes 11238) and 20 to the
    // measurement ids (10188 becomes 10208).
    QTest::newRow("1") << 1 << "10009,11161-11164,10188-10199" << "10010,10488-10499" << "10788-10799" << "11111-11158";
    QTest::newRow("2") << 2 << "10009,11238-11241,10208-10219" << "10010,10508-10519" << "10808-10819" << "11188-11235";
    QTest::newRow("3") << 3 << "10009,11315-11318,10228-10239" << "10010,10528-10539" << "10828-10839" << "11265-11312";
    QTest::newRow("15") << 15 << "10009,12239-12242,10468-10479" << "10010,10768-10779" << "11068-11079"
                        << "12189-12236";
    // The layout ends at module 15. Beyond it the lists must be empty and not run on into
    // registers that belong to something else.
    QTest::newRow("16: beyond the layout") << 16 << "" << "" << "" << "";
}

void TstModViews::idLists()
{
    QFETCH(int, module);
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(QString, load);
    QFETCH(QString, scode);
    QCOMPARE(wgtMainInput::idList(module), input);
    QCOMPARE(wgtOp::idList(module), output);
    QCOMPARE(wgtModLoad::idList(module), load);
    QCOMPARE(wgtModCode::idList(0, module), scode);
    // With 1 as first argument the list is the same for all modules, even for 16; with 5 there is
    // nothing to read.
    QCOMPARE(wgtModCode::idList(1, module), QStringLiteral("10211-10258"));
    QCOMPARE(wgtModCode::idList(5, module), QString());
}

void TstModViews::unsupportedModuleReadsNothing()
{
    modCurrentId = 16;
    wgtMainInput input;
    wgtModCode code(0);
    input.show();
    code.show();
    m_fx.tick();
    // An empty id list must lead to no request at all, neither when the views are shown nor on the
    // tick.
    for (const RequestRecord &read : m_fx.image.reads)
        QCOMPARE(read.vIdList, QStringLiteral("20011"));   // the title bar's mute state
}

void TstModViews::gaugeScale_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<double>("end");
    QTest::newRow("220") << "220" << 330.0;
    // 221 * 1.5 is 331.5, and the fraction is dropped, not rounded up.
    QTest::newRow("221: 331.5 toward zero") << "221" << 331.0;
    QTest::newRow("0: the gauge's own range") << "0" << 360.0;
    // The reference is read as a whole number. Text that fails to convert counts as 0, and 0
    // leaves the gauge at its own end of 360.
    QTest::newRow("220.5 is no whole number") << "220.5" << 360.0;
}

void TstModViews::gaugeScale()
{
    QFETCH(QString, reference);
    QFETCH(double, end);
    setModuleValues(1);
    // Must follow setModuleValues(), which writes 230 to both references.
    m_fx.image.values[10009] = reference;
    m_fx.image.values[10010] = reference;
    wgtMainInput input;
    wgtOp output;
    input.show();
    output.show();
    for (QWidget *view : {static_cast<QWidget *>(&input), static_cast<QWidget *>(&output)}) {
        for (const char *name : {"phaseA", "phaseB", "phaseC"}) {
            QCOMPARE(child<Dial>(view, name)->getMaxValue(), end);
            QCOMPARE(child<Dial>(view, name)->getMinValue(), 0.0);
        }
    }
}

void TstModViews::measurementFormats()
{
    modCurrentId = 3;
    setModuleValues(3);
    m_fx.image.values[11316] = QStringLiteral("x");          // minor of the first version
    // Offsets count three phases to a row: 3 is the first cell of row 1, 9 the first of row 3 and
    // 10 the one beside it.
    m_fx.image.values[10228 + 3] = QStringLiteral("1234567"); // current of phase A
    m_fx.image.values[10228 + 9] = QStringLiteral("0.98");    // power factor of phase A
    m_fx.image.values[10228 + 10] = QString();                // power factor of phase B
    wgtMainInput input;
    input.show();
    // The unreadable minor number is shown as 0, while the major number and the second version
    // stay as they are.
    QCOMPARE(labelText(&input, "lblCtrlVerVal"), QStringLiteral("V3.0"));
    QCOMPARE(labelText(&input, "lblIRecVerVal"), QStringLiteral("V2.7"));
    QCOMPARE(input.cellText(0, 0), QStringLiteral("21.8 V"));
    // Numbers keep six significant digits, so 1234567 switches to exponent form.
    QCOMPARE(input.cellText(1, 0), QStringLiteral("1.23457e+06 A"));
    // Row 2, column 2 is offset 8: (188 + 8) / 10 + 3 = 22.6.
    QCOMPARE(input.cellText(2, 2), QStringLiteral("22.6 Hz"));
    QCOMPARE(input.cellText(3, 0), QStringLiteral("PF= 0.98"));
    QCOMPARE(input.cellText(3, 1), QStringLiteral("PF= 0"));
    // Row 4 lies below the last row; asking for it gives an empty text.
    QCOMPARE(input.cellText(4, 0), QString());
    QCOMPARE(child<Dial>(&input, "phaseC")->getValue(), 22.0);
    QCOMPARE(labelText(&input, "lblInvVerVal"), QString());

    m_fx.image.values[11315] = QStringLiteral("2");
    m_fx.image.values[11316] = QStringLiteral("10");
    m_fx.tick();
    // Major and minor are separate whole numbers, so minor 10 keeps its zero and is not shortened
    // to V2.1.
    QCOMPARE(labelText(&input, "lblCtrlVerVal"), QStringLiteral("V2.10"));

    wgtOp output;
    output.show();
    QCOMPARE(output.cellText(0, 0), QStringLiteral("51.8 V"));
    QCOMPARE(output.cellText(3, 2), QStringLiteral("PF= 52.9"));
    QCOMPARE(labelText(&output, "lblCtrlVer"), QString());
    QCOMPARE(labelText(&output, "lblCtrlVerVal"), QString());
}

void TstModViews::loadView()
{
    modCurrentId = 2;
    setModuleValues(2);
    m_fx.image.values[10808] = QStringLiteral("12.3456789");
    m_fx.image.values[10817] = QStringLiteral("45");
    m_fx.image.values[10818] = QStringLiteral("75");
    m_fx.image.values[10819] = QStringLiteral("180");
    wgtModLoad load;
    load.show();
    // Showing the view once reads its list twice.
    QCOMPARE(m_fx.image.readsOf(QStringLiteral("10808-10819")), 2);
    QCOMPARE(load.cellText(0, 0), QStringLiteral("12.3457 kVA"));
    QCOMPARE(load.cellText(1, 1), QStringLiteral("81.2 kW"));
    QCOMPARE(load.cellText(2, 2), QStringLiteral("81.6 kVar"));
    QCOMPARE(load.cellText(3, 0), QStringLiteral("45 %"));
    // The table shows the load as received, while the bar for the same phase stops at its maximum
    // of 150.
    QCOMPARE(load.cellText(3, 2), QStringLiteral("180 %"));
    QCOMPARE(load.cellText(4, 1), QString());
    QCOMPARE(child<QRoundProgressBar>(&load, "phaseA")->value(), 45.0);
    QCOMPARE(child<QRoundProgressBar>(&load, "phaseB")->value(), 75.0);
    QCOMPARE(child<QRoundProgressBar>(&load, "phaseC")->value(), 150.0);
    QCOMPARE(child<QRoundProgressBar>(&load, "phaseC")->loadColorMode(), 1);
    QCOMPARE(child<QRoundProgressBar>(&load, "phaseC")->maximum(), 150.0);
}

void TstModViews::wrongRepliesChangeNothing()
{
    setModuleValues(1);
    wgtMainInput input;
    wgtOp output;
    wgtModLoad load;
    wgtModCode code(0);
    input.show();
    output.show();
    load.show();
    code.show();
    const QString inputCell = input.cellText(0, 0);
    const QString codeLine = code.valueText(0);
    QVERIFY(!inputCell.isEmpty());
    // Makes sure real codes are on display first; otherwise an unchanged line would prove nothing.
    QVERIFY(codeLine != kZeros);
    setModuleValues(2);
    // Both the data and the selection move to module 2, so a reply accepted by mistake would
    // change the cells, for example from 19.8 V to 20.8 V.
    modCurrentId = 2;
    // The two faults are tried one at a time: first a reply one row short with the right frame id,
    // then a complete one whose frame id is off by 7.
    for (int drop : {1, 0}) {
        m_fx.image.dropRows = drop;
        m_fx.image.replyFrameOffset = drop ? 0 : 7;
        m_fx.tick();
        QCOMPARE(input.cellText(0, 0), inputCell);
        QCOMPARE(output.cellText(0, 0), QStringLiteral("49.8 V"));
        QCOMPARE(load.cellText(0, 0), QStringLiteral("79.8 kVA"));
        QCOMPARE(code.valueText(0), codeLine);
    }
    m_fx.image.replyFrameOffset = 0;
    // With correct replies again the next poll must bring module 2's values, which shows that the
    // views had kept polling after the refused replies.
    m_fx.tick();
    QCOMPARE(input.cellText(0, 0), QStringLiteral("20.8 V"));
}

void TstModViews::languageAndDisconnect()
{
    setModuleValues(1);
    wgtMainInput input;
    wgtOp output;
    wgtModLoad load;
    wgtModCode code(0);
    for (QWidget *view : {static_cast<QWidget *>(&input), static_cast<QWidget *>(&output),
                          static_cast<QWidget *>(&load), static_cast<QWidget *>(&code)})
        view->show();
    QCOMPARE(labelText(&input, "lblCtrlVer"), QStringLiteral("en:3345:"));
    QCOMPARE(labelText(&input, "lblIRecVer"), QStringLiteral("en:3346:"));
    QCOMPARE(code.downloadButton()->text(), QStringLiteral("en:strDownld"));

    // The fixture puts this prefix before the looked-up word. Changing it alone alters nothing on
    // screen; a view fetches its captions again when the language event reaches it.
    m_fx.language.prefix = QStringLiteral("ru:");
    ModFixture::send(&input, eEventLanguage);
    ModFixture::send(&code, eEventLanguage);
    QCOMPARE(labelText(&input, "lblCtrlVer"), QStringLiteral("ru:3345:"));
    QCOMPARE(code.downloadButton()->text(), QStringLiteral("ru:strDownld"));

    // Kept from before the event, so the later check can show that the cell had text to lose.
    const QString table = input.cellText(0, 0);
    for (QWidget *view : {static_cast<QWidget *>(&input), static_cast<QWidget *>(&output),
                          static_cast<QWidget *>(&load), static_cast<QWidget *>(&code)})
        ModFixture::send(view, eEventDevConnect);
    QCOMPARE(labelText(&input, "lblCtrlVerVal"), QString());
    QCOMPARE(labelText(&input, "lblIRecVerVal"), QString());
    // A gauge without data holds NaN. NaN is unequal to itself, so this needs isnan and not a
    // comparison.
    QVERIFY(std::isnan(child<Dial>(&input, "phaseA")->getValue()));
    QVERIFY(std::isnan(child<Dial>(&output, "phaseB")->getValue()));
    QVERIFY(std::isnan(child<QRoundProgressBar>(&load, "phaseC")->value()));
    QVERIFY(!table.isEmpty());
    QCOMPARE(input.cellText(0, 0), QString());
    QCOMPARE(load.cellText(0, 0), QString());
    for (int line = 0; line < wgtModCode::kLines; ++line)
        QCOMPARE(code.valueText(line), QString());
    // The row labels belong to the table and stay when the values are cleared.
    QCOMPARE(code.labelText(4), QStringLiteral("R0"));

    // Without the language plug-in the captions and the button are empty.
    m_fx.ctx.context.language = nullptr;
    wgtMainInput bare;
    wgtModCode bareCode(0);
    QCOMPARE(labelText(&bare, "lblCtrlVer"), QString());
    QCOMPARE(bareCode.downloadButton()->text(), QString());
    m_fx.ctx.context.language = &m_fx.language;
}

void TstModViews::viewsPollTwiceThenPerTick()
{
    setModuleValues(1);
    wgtMainInput input;
    wgtModLoad load;
    wgtModCode code(0);
    const QStringList ids{wgtMainInput::idList(1), wgtModLoad::idList(1), wgtModCode::idList(0, 1)};
    for (QWidget *view : {static_cast<QWidget *>(&input), static_cast<QWidget *>(&load),
                          static_cast<QWidget *>(&code)}) {
        view->show();
        view->hide();
        view->show();
    }
    m_fx.tick();
    for (const QString &list : ids)
        QCOMPARE(m_fx.image.readsOf(list), 5);
    input.hide();
    load.hide();
    code.hide();
    m_fx.tick();
    // Hidden views ignore the tick, so the counts stay at five.
    for (const QString &list : ids)
        QCOMPARE(m_fx.image.readsOf(list), 5);
}

void TstModViews::infoPages_data()
{
    QTest::addColumn<int>("perModule");
    QTest::addColumn<int>("listSize");
    QTest::addColumn<int>("groups");
    QTest::addColumn<int>("module");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QList<int> >("firstAndCount");   // per page: first name word less 5000, rows

    // Module 2 starts at entry 20 * (2 - 1) = 20. A page takes 16 rows, so page 1 covers entries
    // 20 to 35 and page 2 the remaining four from 36.
    QTest::newRow("p 20, module 2") << 20 << 300 << 10 << 2 << 2 << QList<int>{20, 16, 36, 4};
    QTest::newRow("p 16, module 1") << 16 << 240 << 10 << 1 << 1 << QList<int>{0, 16};
    // The -1 is a filler for a page without rows; the test does not look at the first entry when
    // the count is 0.
    QTest::newRow("p 0") << 0 << 0 << 10 << 1 << 0 << QList<int>{-1, 0};
    QTest::newRow("nine groups") << 20 << 300 << 9 << 1 << 0 << QList<int>{-1, 0};
    // Module 3 starts at entry 40 of a list of 50, which leaves ten rows. The page count still
    // follows the 20 entries per module, so the second page exists and is empty.
    QTest::newRow("list shorter than p x m") << 20 << 50 << 10 << 3 << 2 << QList<int>{40, 10, -1, 0};
    QTest::newRow("no block for module 4") << 20 << 50 << 10 << 4 << 2 << QList<int>{-1, 0, -1, 0};
}

void TstModViews::infoPages()
{
    QFETCH(int, perModule);
    QFETCH(int, listSize);
    QFETCH(int, groups);
    QFETCH(int, module);
    QFETCH(int, pages);
    QFETCH(QList<int>, firstAndCount);
    // The view takes its list from group index 9. Filling index 8 as the last one gives a protocol
    // with nine groups, where that list does not exist.
    if (groups == 10)
        m_fx.protocol.setGroup(0, 9, listSize, 30000, perModule);
    else
        m_fx.protocol.setGroup(0, 8, listSize, 30000);
    // A register's value is its own id, so a value in the table tells which register it was read
    // from.
    for (int id = 30000; id < 30000 + listSize; ++id)
        m_fx.image.values[id] = QString::number(id);
    modCurrentId = module;
    wgtModInfo info(0);
    info.show();
    QCOMPARE(info.pageCount(), pages);
    // The pager shows at least one page, even when the view itself counts none.
    QCOMPARE(info.pager()->getTotalPage(), qMax(pages, 1));
    for (int page = 1; page <= firstAndCount.size() / 2; ++page) {
        info.pager()->setCurrentPage(page);
        // The list holds two numbers per page: page 1 uses positions 0 and 1, page 2 uses 2 and 3.
        const int first = firstAndCount.at(2 * (page - 1));
        const int count = firstAndCount.at(2 * page - 1);
        DataTable *table = info.dataTable();
        QCOMPARE(table->shownCount(), count);
        if (count == 0)
            continue;
        QCOMPARE(table->nameText(0), QStringLiteral("en:%1").arg(5000 + first));
        QCOMPARE(table->nameText(count - 1), QStringLiteral("en:%1").arg(5000 + first + count - 1));
        QCOMPARE(table->valueText(0), QString::number(30000 + first));
    }
}

void TstModViews::infoFollowsSelection()
{
    m_fx.protocol.setGroup(0, 9, 300, 30000, 20);
    wgtModInfo info(0);
    info.show();
    info.pager()->setCurrentPage(2);
    QCOMPARE(info.dataTable()->nameText(0), QStringLiteral("en:5016"));
    modCurrentId = 3;
    // Writing modCurrentId notifies nobody, so the view keeps module 1's rows until its next tick.
    QCOMPARE(info.dataTable()->nameText(0), QStringLiteral("en:5016"));
    m_fx.tick();
    // The page number survives the change of module: module 3 starts at entry 40 and page 2
    // another 16 further on, which gives 5056 and the last four of the 20 entries.
    QCOMPARE(info.dataTable()->nameText(0), QStringLiteral("en:5056"));
    QCOMPARE(info.dataTable()->shownCount(), 4);
}

void TstModViews::infoWithoutProtocol()
{
    m_fx.ctx.context.protocol = nullptr;
    wgtModInfo info(0);
    info.show();
    m_fx.tick();
    // A missing protocol leaves an empty table and a single page; neither showing the view nor the
    // tick may rely on it.
    QCOMPARE(info.dataTable()->shownCount(), 0);
    QCOMPARE(info.pager()->getTotalPage(), 1);
    m_fx.ctx.context.protocol = &m_fx.protocol;
}

void TstModViews::formatScode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("grouped");
    // The compiler joins the neighbouring literals into one text of 32 digits; they are split only
    // for reading.
    QTest::newRow("32 digits") << "00010002" "00ff1000" "0000ffff" "000a0000"
                               << "0001 - 0002 - 00ff - 1000   0000 - ffff - 000a - 0000";
    // Groups are cut from the left, four digits at a time, and the last group takes whatever is
    // left. One digit too many therefore moves all later groups and gives the last one five
    // digits.
    QTest::newRow("33 digits shift") << "11170" "0000000000000000000000000000"
                                     << "1117 - 0000 - 0000 - 0000   0000 - 0000 - 0000 - 00000";
    // Short text is filled up with blanks on the right, so the separators keep their places.
    QTest::newRow("short text padded") << "12" << "12   -      -      -             -      -      - ";
}

void TstModViews::formatScode()
{
    QFETCH(QString, text);
    QFETCH(QString, grouped);
    QCOMPARE(wgtModCode::formatScode(text), grouped);
}

void TstModViews::scodeLines_data()
{
    QTest::addColumn<QList<int> >("registers");   // register, value pairs; the rest 0
    QTest::addColumn<QStringList>("rawValues");   // register, text pairs
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    QTest::newRow("S") << QList<int>{0, 1, 1, 2, 2, 255, 3, 4096, 5, 65535, 6, 10} << QStringList() << 0
                       << "0001 - 0002 - 00ff - 1000   0000 - ffff - 000a - 0000";
    // Binary lines put the higher register first. 32768 has only its top bit set, hence the single
    // 1 at the far left, and the 1 in register 32 ends the line.
    QTest::newRow("R0: 33 high, 32 low") << QList<int>{33, 32768, 32, 1} << QStringList() << 4
                                         << "1000 - 0000 - 0000 - 0000   0000 - 0000 - 0000 - 0001";
    QTest::newRow("I3: 47 high, 46 low") << QList<int>{47, 3, 46, 0x8001} << QStringList() << 11
                                         << "0000 - 0000 - 0000 - 0011   1000 - 0000 - 0000 - 0001";
    QTest::newRow("1.5, empty and no key are 0") << QList<int>() << QStringList{"8", "1.5", "9", "", "10", "-"} << 1
                                                 << kZeros;
    QTest::newRow("70000 in A1 shifts the line") << QList<int>{16, 70000} << QStringList() << 2
                                                 << "1117 - 0000 - 0000 - 0000   0000 - 0000 - 0000 - 00000";
    // Negative values are widened to 64 bits, so -1 prints sixteen f. With seven more registers
    // the line has 44 digits, and the last group takes the final 16.
    QTest::newRow("-1: 64-bit two's complement") << QList<int>{24, -1} << QStringList() << 3
                                                 << "ffff - ffff - ffff - ffff   0000 - 0000 - 0000 - 0000000000000000";
}

void TstModViews::scodeLines()
{
    QFETCH(QList<int>, registers);
    QFETCH(QStringList, rawValues);
    QFETCH(int, line);
    QFETCH(QString, text);
    QList<QMap<QString, QString> > rows;
    // Mimics a reply from the data core: one row per register, with the value under the key 0.
    for (int k = 0; k < 48; ++k)
        rows.append({{QStringLiteral("0"), QStringLiteral("0")}});
    for (int i = 0; i + 1 < registers.size(); i += 2)
        rows[registers.at(i)][QStringLiteral("0")] = QString::number(registers.at(i + 1));
    for (int i = 0; i + 1 < rawValues.size(); i += 2) {
        // Clearing the row removes the key itself, which is a different case from a key with an
        // empty value.
        if (rawValues.at(i + 1) == QLatin1String("-"))
            rows[rawValues.at(i).toInt()].clear();
        else
            rows[rawValues.at(i).toInt()][QStringLiteral("0")] = rawValues.at(i + 1);
    }
    const QStringList lines = wgtModCode::lineTexts(rows, 0);
    QCOMPARE(lines.size(), 12);
    QCOMPARE(lines.at(line), text);
}

void TstModViews::scodeTable()
{
    wgtModCode code(0);
    QStringList labels;
    for (int line = 0; line < wgtModCode::kLines; ++line) {
        labels << code.labelText(line);
        // Labels are in place from the start, while the values stay empty until a complete reply
        // has come.
        QCOMPARE(code.valueText(line), QString());
    }
    QCOMPARE(labels, (QStringList{"S", "A0", "A1", "A2", "R0", "R1", "R2", "R3", "I0", "I1", "I2", "I3"}));
    modCurrentId = 2;
    setModuleValues(2);
    m_fx.image.dropRows = 1;
    code.show();
    QCOMPARE(code.valueText(0), QString());
    m_fx.image.dropRows = 0;
    m_fx.tick();
    // Two reads from the show, both one row short and refused, and one from the tick.
    QCOMPARE(m_fx.image.readsOf(QStringLiteral("11188-11235")), 3);
    QCOMPARE(code.valueText(0), QStringLiteral("00c8 - 00c9 - 00ca - 00cb   00cc - 00cd - 00ce - 00cf"));
}

QJsonObject TstModViews::readBack(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral(UPS_PYTHON),
            {QStringLiteral(UPS_SOURCE_DIR "/tests/xlsx/xlsx_openpyxl.py"), QStringLiteral("dump"), file});
    // Covers a process that did not start, ran too long or failed. The empty object returned then
    // makes the callers' comparisons fail, and the script's error text goes to the log.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning() << p.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

void TstModViews::download()
{
    setModuleValues(1);
    setModuleValues(3);
    // Module 16 is beyond the layout and must be left out without spoiling the download of the
    // other two.
    modPresentList = QStringList{"1", "3", "16"};
    // Given without a suffix: the workbook is expected under codes.xlsx below.
    m_chosen = m_dir.filePath(QStringLiteral("codes"));
    wgtModCode code(0);
    code.show();
    BoxAnswer answer(&m_fx.ctx.window, QStringLiteral("btnOk"));
    code.downloadButton()->click();
    QCOMPARE(m_asked, 1);
    QCOMPARE(answer.texts, QStringList{QStringLiteral("en:strDownloadSucs")});
    // Both modules are fetched with one request, and its frame id differs from that of the table's
    // own polls.
    QCOMPARE(m_fx.image.readsOf(QStringLiteral("11111-11158,11265-11312")), 1);
    QCOMPARE(m_fx.image.reads.last().frameId, 100861);

    const QJsonObject book = readBack(m_dir.filePath(QStringLiteral("codes.xlsx")));
    const QJsonArray sheets = book.value(QStringLiteral("sheets")).toArray();
    QCOMPARE(sheets.size(), 1);
    const QJsonObject sheet = sheets.at(0).toObject();
    QCOMPARE(sheet.value(QStringLiteral("name")).toString(), QStringLiteral("S-Code"));
    const QJsonObject cells = sheet.value(QStringLiteral("cells")).toObject();
    auto value = [&cells](const char *ref) {
        return cells.value(QLatin1String(ref)).toObject().value(QStringLiteral("value")).toString();
    };
    QCOMPARE(value("A1"), QStringLiteral("Module_Id"));
    QCOMPARE(value("B1"), QStringLiteral("S_Code"));
    QCOMPARE(value("A2"), QStringLiteral("module 1"));
    // A module's title row has no second cell. This matters for the cell count further down.
    QVERIFY(!cells.contains(QStringLiteral("B2")));
    QCOMPARE(value("A3"), QStringLiteral("S"));
    QCOMPARE(value("B3"), QStringLiteral("0064 - 0065 - 0066 - 0067   0068 - 0069 - 006a - 006b"));
    QCOMPARE(value("A14"), QStringLiteral("I3"));
    // Modules follow each other without a gap for the absent module 2: title in row 2 and lines in
    // rows 3 to 14, then title in row 15 and lines in rows 16 to 27.
    QCOMPARE(value("A15"), QStringLiteral("module 3"));
    QCOMPARE(value("B16"), QStringLiteral("012c - 012d - 012e - 012f   0130 - 0131 - 0132 - 0133"));
    // Register 47 and 46 of module 3: 347 high, 346 low.
    QCOMPARE(value("B27"), QStringLiteral("0000 - 0001 - 0101 - 1011   0000 - 0001 - 0101 - 1010"));
    QCOMPARE(value("A27"), QStringLiteral("I3"));
    QCOMPARE(cells.size(), 2 + 2 * 25);   // a module row and twelve labelled lines each
    const QJsonObject a1 = cells.value(QStringLiteral("A1")).toObject();
    QCOMPARE(a1.value(QStringLiteral("type")).toString(), QStringLiteral("s"));
    QVERIFY(a1.value(QStringLiteral("h")).isNull());
    const QJsonObject b16 = cells.value(QStringLiteral("B16")).toObject();
    // The codes must be stored as text, or their leading zeros could be lost.
    QCOMPARE(b16.value(QStringLiteral("type")).toString(), QStringLiteral("s"));
    QCOMPARE(b16.value(QStringLiteral("size")).toDouble(), 12.0);
    QCOMPARE(b16.value(QStringLiteral("h")).toString(), QStringLiteral("left"));
    QCOMPARE(b16.value(QStringLiteral("v")).toString(), QStringLiteral("center"));
}

void TstModViews::downloadNothing_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("asked");
    // The file name is asked for before the module list is looked at, so these three cases ask
    // once. Too low a level ends the download before the question.
    QTest::newRow("cancelled") << "" << QStringList{"1"} << 3 << 1;
    QTest::newRow("no module present") << "none.xlsx" << QStringList() << 3 << 1;
    QTest::newRow("only modules beyond the layout") << "none.xlsx" << QStringList{"16", "17"} << 3 << 1;
    QTest::newRow("level 2 at the click") << "none.xlsx" << QStringList{"1"} << 2 << 0;
}

void TstModViews::downloadNothing()
{
    QFETCH(QString, chosen);
    QFETCH(QStringList, present);
    QFETCH(int, level);
    QFETCH(int, asked);
    setModuleValues(1);
    modPresentList = present;
    m_chosen = chosen.isEmpty() ? QString() : m_dir.filePath(chosen);
    login(level);
    // The view is not shown, so it does not poll. A read of module 1's block could come from the
    // download alone, which the count of 0 below relies on.
    wgtModCode code(0);
    BoxAnswer answer(&m_fx.ctx.window, QStringLiteral("btnOk"));
    code.downloadButton()->click();
    // Gives a box that was opened late the chance to appear before the check that there was none.
    QCoreApplication::processEvents();
    QCOMPARE(m_asked, asked);
    QCOMPARE(answer.texts, QStringList());
    QVERIFY(!m_chosen.isEmpty() ? !QFile::exists(m_chosen) : true);
    QCOMPARE(m_fx.image.readsOf(QStringLiteral("11111-11158")), 0);
}

void TstModViews::downloadFailures_data()
{
    QTest::addColumn<bool>("shortReply");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("short reply") << true << "short.xlsx";
    // The folders in this path do not exist, so the data arrives complete and the failure comes
    // when the file is written.
    QTest::newRow("failed save") << false << "missing/folder/codes.xlsx";
}

void TstModViews::downloadFailures()
{
    QFETCH(bool, shortReply);
    QFETCH(QString, chosen);
    setModuleValues(1);
    setModuleValues(2);
    modPresentList = QStringList{"1", "2"};
    // Dropping one row leaves 95 of the 96 expected for two modules. The download must then fail
    // as a whole and not write the module that did arrive complete.
    m_fx.image.dropRows = shortReply ? 1 : 0;
    m_chosen = m_dir.filePath(chosen);
    wgtModCode code(0);
    BoxAnswer answer(&m_fx.ctx.window, QStringLiteral("btnOk"));
    code.downloadButton()->click();
    QCOMPARE(answer.texts, QStringList{QStringLiteral("en:strExportFail")});
    QVERIFY(!QFile::exists(m_chosen));
}

// A download whose reply is one module short brings 48 rows with the download's frame id:
// the table keeps the selected module's codes.
void TstModViews::downloadReplyNeverFillsTable()
{
    setModuleValues(1);
    setModuleValues(2);
    // Takes module 3's whole block out of the image. The download of modules 2 and 3 then gets 48
    // rows, as many as the table's own poll, so the row count cannot tell the two replies apart.
    for (int k = 0; k < 48; ++k)
        m_fx.image.values.remove(11265 + k);
    modPresentList = QStringList{"2", "3"};
    m_chosen = m_dir.filePath(QStringLiteral("partial.xlsx"));
    wgtModCode code(0);
    code.show();
    const QString own = code.valueText(0);
    // Module 1 is selected and its first code is 100, or 0x64. Had the table taken the download's
    // rows, it would begin with module 2's 00c8.
    QCOMPARE(own, QStringLiteral("0064 - 0065 - 0066 - 0067   0068 - 0069 - 006a - 006b"));
    BoxAnswer answer(&m_fx.ctx.window, QStringLiteral("btnOk"));
    code.downloadButton()->click();
    QCOMPARE(answer.texts, QStringList{QStringLiteral("en:strExportFail")});
    QCOMPARE(code.valueText(0), own);
    // An ordinary poll after the failed download must still bring module 1's codes.
    m_fx.tick();
    QCOMPARE(code.valueText(0), own);
}

QTEST_MAIN(TstModViews)
#include "tst_modviews.moc"
