/*
 * Drives the program's module page end to end and compares what it shows with registers read
 * straight from the simulator. The connection and the page are set up once, and the test slots
 * then run in declaration order, sharing them together with the selection in modCurrentId. view()
 * moves between the page's views, while simValue() and simNumber() supply the expected side of the
 * comparisons. Data arrives by polling, so checks on fresh data wait with a time limit. The last
 * slot changes registers on the simulator and has to stay behind the slots that need all fifteen
 * modules.
 */
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "LanguageInterface.h"
#include "RequestRecord.h"
#include "CommunicateInterface.h"
#include "barfixture.h"
#include "boxanswer.h"
#include "datatable.h"
#include "dial.h"
#include "formmain.h"
#include "modglobals.h"
#include "moditem.h"
#include "modsplitbtn.h"
#include "qroundprogressbar.h"
#include "simpanel.h"
#include "textfit.h"
#include "upsmod.h"
#include "valueformat.h"
#include "wgtleftmenubar.h"
#include "wgtmaininput.h"
#include "wgtmenubar.h"
#include "wgtmenuitem.h"
#include "wgtmodcode.h"
#include "wgtmodinfo.h"
#include "wgtmodload.h"
#include "wgtmoduleledsta.h"
#include "wgtop.h"
#include "wgtpagecontrol.h"

using namespace BarFixture;

namespace {

// Upper limit in milliseconds for the QTRY checks. They return as soon as the condition holds, so
// a large value costs time only when a check fails.
constexpr int kWait = 10000;

} // namespace

// The power-module page of page set 0 against the simulated modular UPS (model 0), through the
// real data core as the program runs: live values of module 3 in every view, the workbook of
// all fifteen modules, absent modules and fault lamps set on the simulator, screenshots.
class TstModSim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void pageAndViewsOfModule3();
    void workbookOfAllModules();
    void absentModuleAndFaultLamp();

private:
    QString simValue(int id) { return m_panel.sim().value(id); }
    // Expected text passes through formatValue, so cells are compared in display form and not with
    // the raw register text.
    QString simNumber(int id) { return formatValue(simValue(id).toDouble()); }
    bool fits(QWidget *view) { return allFit(clippedTextsInLanguages(view, m_main->m_language)); }
    QWidget *view(int index);

    SimPanel m_panel;
    // Both pointers are borrowed, from the panel and from upsMod::instance(), and stay null until
    // initTestCase has run.
    FormMain *m_main = nullptr;
    upsMod *m_page = nullptr;
    QTemporaryDir m_dir;
};

void TstModSim::initTestCase()
{
    WgtMsgBox_H::setSelfCloseInterval(3000);
    QVERIFY(m_panel.open());
    m_main = m_panel.window();
    // Model 0, which the connection bar does not offer.
    QVERIFY(m_panel.connect(0));
    // The module page is built when its entry is first chosen.
    m_main->m_stack->widget(0)->findChild<wgtLeftMenuBar *>(QStringLiteral("m_titleBar"))->setCurrentIndex(2);
    m_page = upsMod::instance();
    QVERIFY(m_page);
    QCOMPARE(qobject_cast<QStackedWidget *>(m_page->parentWidget())->currentWidget(), m_page);
    QVERIFY(m_dir.isValid());
}

void TstModSim::cleanupTestCase()
{
    QVERIFY(m_panel.disconnect());
    m_panel.close();
}

QWidget *TstModSim::view(int index)
{
    // Callers cast the result to the class they expect, so a menu entry that leads to a different
    // view gives null and stops the test at the next QVERIFY.
    m_page->menuBar()->setCurrentItem(index);
    return m_page->stack()->currentWidget();
}

void TstModSim::pageAndViewsOfModule3()
{
    QTRY_COMPARE_WITH_TIMEOUT(m_page->tileCount(), 15, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(m_page->tile(3)->btnEnabled(), kWait);
    modSplitBtn *split = m_page->splitButtons();
    QVERIFY(split);
    // The ranges hold ten modules, which leaves five for the second button.
    QCOMPARE(split->button(1)->text(), QStringLiteral("11-15"));
    m_page->tile(3)->findChild<QToolButton *>(QStringLiteral("toolBtn"))->click();
    // Compared without waiting: the click itself must set modCurrentId, and the views opened below
    // read module 3 through it.
    QCOMPARE(modCurrentId, 3);
    QVERIFY(fits(m_page));

    auto *input = qobject_cast<wgtMainInput *>(view(upsMod::MainInput));
    QVERIFY(input);
    // Input blocks start at 10188 and are 20 registers apart, so module 3 begins at 10188 + 2 * 20
    // = 10228. Cells run three phases to a row: row 3, column 2 is offset 11, register 10239.
    QTRY_COMPARE_WITH_TIMEOUT(input->cellText(0, 0), simNumber(10228) + QStringLiteral(" V"), kWait);
    QCOMPARE(input->cellText(3, 2), QStringLiteral("PF= ") + simNumber(10239));
    QTRY_COMPARE_WITH_TIMEOUT(input->findChild<QLabel *>("lblCtrlVerVal")->text(), QStringLiteral("V3.12"), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(input->findChild<QLabel *>("lblIRecVerVal")->text(), QStringLiteral("V2.7"), kWait);
    // The gauge ends at one and a half times the reference, cut to a whole number: 221 would give
    // 331, not 331.5.
    QCOMPARE(input->findChild<Dial *>("phaseA")->getMaxValue(), double(int(simValue(10009).toInt() * 1.5)));
    QTRY_COMPARE_WITH_TIMEOUT(m_page->tile(3)->led()->leftColor(), QColor(0, 255, 173), kWait);
    QVERIFY(fits(input));
    QVERIFY(m_panel.shoot(QStringLiteral("modules_range1_10.png")));
    QVERIFY(m_panel.shoot(QStringLiteral("modules_input_module3.png")));

    split->button(1)->click();
    QTRY_VERIFY_WITH_TIMEOUT(m_page->tile(5)->btnEnabled(), kWait);
    // Tiles are numbered by their place in the range, so tile 5 now stands for module 10 + 5, and
    // tile 6 has no module to show.
    QCOMPARE(m_page->tile(5)->idText(), QStringLiteral("15"));
    QVERIFY(m_page->tile(6)->isHidden());
    // The shot shows the lamps of the range's modules as the device reports them.
    QTRY_COMPARE_WITH_TIMEOUT(m_page->tile(5)->led()->leftColor(), QColor(0, 255, 173), kWait);
    QVERIFY(m_panel.shoot(QStringLiteral("modules_range11_15.png")));
    split->button(0)->click();
    // Waiting for the selected style shows that module 3 is still the selection after the trip to
    // the other range; the views below depend on that.
    QTRY_COMPARE_WITH_TIMEOUT(m_page->tile(3)->btnStyle(), upsMod::kSelectedBtnStyle, kWait);

    auto *output = qobject_cast<wgtOp *>(view(upsMod::Output));
    QVERIFY(output);
    QTRY_COMPARE_WITH_TIMEOUT(output->cellText(0, 0), simNumber(10528) + QStringLiteral(" V"), kWait);
    QCOMPARE(output->cellText(2, 1), simNumber(10535) + QStringLiteral(" Hz"));
    QVERIFY(fits(output));
    QVERIFY(m_panel.shoot(QStringLiteral("modules_output_module3.png")));

    auto *load = qobject_cast<wgtModLoad *>(view(upsMod::Load));
    QVERIFY(load);
    QTRY_COMPARE_WITH_TIMEOUT(load->cellText(0, 0), simNumber(10828) + QStringLiteral(" kVA"), kWait);
    QCOMPARE(load->cellText(3, 1), simNumber(10838) + QStringLiteral(" %"));
    // The bar stops at 150, so this equality needs a simulated load of at most 150 percent.
    QCOMPARE(load->findChild<QRoundProgressBar *>("phaseB")->value(), simValue(10838).toDouble());
    QVERIFY(fits(load));
    QVERIFY(m_panel.shoot(QStringLiteral("modules_load_module3.png")));

    auto *info = qobject_cast<wgtModInfo *>(view(upsMod::Information));
    QVERIFY(info);
    QCOMPARE(info->pageCount(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(!info->dataTable()->valueText(0).isEmpty(), kWait);
    QCOMPARE(info->dataTable()->shownCount(), 16);
    // Module 3's block starts with its input's battery voltages.
    QCOMPARE(info->dataTable()->valueText(0), simNumber(10240));
    QVERIFY(fits(info));
    QVERIFY(m_panel.shoot(QStringLiteral("modules_info_module3.png")));
    info->pager()->setCurrentPage(2);
    QCOMPARE(info->dataTable()->shownCount(), 12);
    QTRY_VERIFY_WITH_TIMEOUT(!info->dataTable()->valueText(11).isEmpty(), kWait);
    // Row 11 of the second page is the last of the module's 16 + 12 values. It is register 11318,
    // the end of the version registers 11315 to 11318.
    QCOMPARE(info->dataTable()->valueText(11), simNumber(11318));
    QVERIFY(fits(info));
    info->pager()->setCurrentPage(1);

    // The S-Code entry appears with a login above level 2.
    UserInfo user;
    user.usr = QStringLiteral("FE");
    user.auth = 3;
    m_main->m_user = user;
    m_main->postLoginEvents();
    // Delivers the posted login events before the S-Code entry is chosen.
    QCoreApplication::processEvents();
    auto *code = qobject_cast<wgtModCode *>(view(upsMod::SCode));
    QVERIFY(code);
    QStringList s;
    // Module 3's codes start at 11111 + 2 * 77 = 11265. A register becomes four lower-case hex
    // digits with leading zeros, so 255 reads 00ff.
    for (int k = 0; k < 8; ++k)
        s << QStringLiteral("%1").arg(simValue(11265 + k).toInt(), 4, 16, QChar('0'));
    const QString line = s.mid(0, 4).join(QStringLiteral(" - ")) + QStringLiteral("   ")
        + s.mid(4).join(QStringLiteral(" - "));
    QTRY_COMPARE_WITH_TIMEOUT(code->valueText(0), line, kWait);
    QVERIFY(fits(code));
    QVERIFY(fits(m_page->menuBar()));
    QVERIFY(m_panel.shoot(QStringLiteral("modules_scode_module3.png")));
}

// Every register of the fifteen blocks lands in its module's rows, as the simulator serves it.
void TstModSim::workbookOfAllModules()
{
    // The download takes its modules from modPresentList, so the list must be complete before the
    // button is clicked.
    QTRY_COMPARE_WITH_TIMEOUT(modPresentList.size(), 15, kWait);
    auto *code = qobject_cast<wgtModCode *>(view(upsMod::SCode));
    QVERIFY(code);
    // The data core's image has every block once its first polls are through.
    QList<int> modules;
    for (int module = 1; module <= 15; ++module)
        modules << module;
    // Expected values in the order of the combined request: 48 registers for module 1, then module
    // 2 and so on, 720 in all.
    QList<int> all;
    for (int module : modules) {
        for (int k = 0; k < 48; ++k)
            all << simValue(11111 + 77 * (module - 1) + k).toInt();
    }
    const QString ids = wgtModCode::downloadIds(modules, nullptr);
    // One fresh read of all blocks from the data core. The rows are compared as soon as
    // sendCmdData returns, so a reply has to arrive during the call to count; QTRY_VERIFY repeats
    // the read until the values match.
    auto coreServes = [this, &ids, &all] {
        DataRecv recv;
        QList<int> got;
        QObject::connect(&recv, &DataRecv::sendRecvFinished,
                         [&got](QList<QMap<QString, QString> > &rows, StsVal, int) {
                             for (const auto &row : rows)
                                 got << row.value(QStringLiteral("0")).toInt();
                         });
        RequestRecord cmd = RequestRecord::read(ids, 4711);
        m_main->m_communicate->sendCmdData(&cmd, &recv);
        return got == all;
    };
    QTRY_VERIFY_WITH_TIMEOUT(coreServes(), kWait);
    const QString file = m_dir.filePath(QStringLiteral("all.xlsx"));
    m_panel.setChosenFile(file);
    // Has to exist before the click, because the result box opens and is answered while click() is
    // still running.
    BoxAnswer answer(m_main, QStringLiteral("btnOk"));
    code->downloadButton()->click();
    QCOMPARE(answer.texts, QStringList{m_main->m_language->getWord(QStringLiteral("strDownloadSucs"))});

    QProcess p;
    p.start(QStringLiteral(UPS_PYTHON), {QStringLiteral(UPS_SOURCE_DIR "/tests/xlsx/xlsx_openpyxl.py"),
                                         QStringLiteral("dump"), file});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    const QJsonArray sheets = QJsonDocument::fromJson(p.readAllStandardOutput()).object().value("sheets").toArray();
    QCOMPARE(sheets.size(), 1);
    const QJsonObject cells = sheets.at(0).toObject().value("cells").toObject();
    auto cell = [&cells](const QString &ref) { return cells.value(ref).toObject().value("value").toString(); };
    // Two headings, then 25 cells for a module: its title and twelve lines of a label and a code,
    // 377 in total.
    QCOMPARE(cells.size(), 2 + 15 * 25);
    for (int module = 1; module <= 15; ++module) {
        // A module takes 13 rows below the heading row: module 1 starts at row 2, module 2 at row
        // 15 and module 15 at row 184.
        const int row = 2 + 13 * (module - 1);
        QCOMPARE(cell(QStringLiteral("A%1").arg(row)), QStringLiteral("module %1").arg(module));
        QList<int> served;
        for (int k = 0; k < 48; ++k)
            served << simValue(11111 + 77 * (module - 1) + k).toInt();
        for (int line = 0; line < 12; ++line) {
            QString digits = cell(QStringLiteral("B%1").arg(row + 1 + line));
            digits.remove(QStringLiteral(" - ")).remove(QStringLiteral("   "));
            const QString where = QStringLiteral("module %1 line %2: %3 / %4").arg(module).arg(line).arg(digits)
                                      .arg(QStringLiteral("%1,%2").arg(served.value(32 + 2 * (line - 4) + 1)).arg(served.value(32 + 2 * (line - 4))));
            // The first four lines pack eight registers as hex, four digits to a register. The
            // other eight hold two registers in binary, 16 digits to a register. Both forms come
            // to 32 digits once the separators are gone.
            if (line < 4) {
                QCOMPARE(digits.size(), 32);
                for (int k = 0; k < 8; ++k)
                    QVERIFY2(digits.mid(4 * k, 4).toInt(nullptr, 16) == served.at(8 * line + k), qPrintable(where));
            } else {
                QCOMPARE(digits.size(), 32);
                const int low = 32 + 2 * (line - 4);
                QVERIFY2(digits.left(16).toInt(nullptr, 2) == served.at(low + 1), qPrintable(where));
                QVERIFY2(digits.mid(16).toInt(nullptr, 2) == served.at(low), qPrintable(where));
            }
        }
    }
    // Distinct values, some above 0x7FFF, that differ from module to module.
    QVERIFY(simValue(11111 + 24).toInt() > 0x7FFF);
    // 11188 is module 2's first register. If the two were equal, a workbook that repeated module
    // 1's block could pass the checks above.
    QVERIFY(simValue(11111) != simValue(11188));
}

void TstModSim::absentModuleAndFaultLamp()
{
    view(upsMod::MainInput);
    // 32751 is 0x7FEF: among its low fifteen bits only bit 4 is clear, and module 5 is the one
    // expected to turn grey. The register is not set back afterwards.
    QCOMPARE(m_panel.sim().command(QStringLiteral("set 10017 32751")).left(2), QStringLiteral("ok"));
    QTRY_VERIFY_WITH_TIMEOUT(!m_page->tile(5)->btnEnabled(), kWait);
    QCOMPARE(m_page->tile(5)->btnStyle(), upsMod::kGreyBtnStyle);
    // The list holds module numbers as text and must already be updated when the tile turns grey,
    // hence no second wait.
    QVERIFY(!modPresentList.contains(QStringLiteral("5")));
    QCOMPARE(m_panel.sim().command(QStringLiteral("set 10020 18")).left(2), QStringLiteral("ok"));
    QTRY_COMPARE_WITH_TIMEOUT(m_page->tile(3)->led()->leftColor(), QColor(255, 0, 36), kWait);
    QCOMPARE(m_page->tile(3)->led()->rightColor(), QColor(255, 0, 36));
    QCOMPARE(m_page->tile(3)->led()->lowerColor(), QColor(Qt::black));
    // The neighbouring module keeps its normal colour, so the fault has to reach module 3's lamp
    // alone.
    QCOMPARE(m_page->tile(4)->led()->leftColor(), QColor(0, 255, 173));
}

// The widgets need the application object this main function creates. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstModSim)
#include "tst_modsim.moc"
