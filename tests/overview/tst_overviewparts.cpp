/*
 * Checks the functions behind the overview page with plain calls, without opening a window or
 * reaching a device: registers to text, a bit mask to a module count, parts to a model line, codes
 * to power paths, line segments and picture names. Where a test has a _data slot, that slot fills
 * the rows, Qt Test runs the test once for each row, and QFETCH picks up the columns by name and
 * type. RegisterText::chars also prepares the names for the model line rows, so a change in
 * decoding shows up in both tables. No test leaves state behind for another.
 */
#include <QtTest>

#include "flowlines.h"
#include "modelline.h"
#include "registertext.h"
#include "valuerows.h"

namespace {

// The expected lists in flowSets_data are written in these words, so the two must change together.
// The part before > is where the flow starts; a reversed set has its ends swapped, as in
// switch>out and out>switch.
QString setName(FlowLines::Set set)
{
    using S = FlowLines::Set;
    // There is no default, so a compiler that warns about unhandled enumerators points here when a
    // set is added. A value outside the enum ends at the empty string below, which matches no
    // expected row.
    switch (set) {
    case S::MaintenancePath: return QStringLiteral("maintenance");
    case S::BypassSwitchToOutput: return QStringLiteral("switch>out");
    case S::BypassSwitchToOutputReverse: return QStringLiteral("out>switch");
    case S::OutputToLoad: return QStringLiteral("out>load");
    case S::InverterToOutput: return QStringLiteral("inv>out");
    case S::DcBusToInverter: return QStringLiteral("dc>inv");
    case S::BatteryCharging: return QStringLiteral("charging");
    case S::BatteryDischarging: return QStringLiteral("discharging");
    case S::RectifierToDcBus: return QStringLiteral("rec>dc");
    case S::MainsToRectifier: return QStringLiteral("mains>rec");
    case S::BypassInput: return QStringLiteral("bypass>switch");
    case S::BypassInputReverse: return QStringLiteral("switch>bypass");
    }
    return QString();
}

// Converting a literal such as "AB\0\0" to QString would stop at its first NUL. Building the
// string from a count keeps all n characters, so a compare sees the full length.
QString nuls(int n)
{
    return QString(n, QChar(0));
}

} // namespace

// The pure parts of the overview: register text, the model line, the power paths.
class TstOverviewParts : public QObject
{
    Q_OBJECT

private slots:
    void registerText_data();
    void registerText();
    void moduleCount_data();
    void moduleCount();
    void modelLine_data();
    void modelLine();
    void flowSets_data();
    void flowSets();
    void flowSegmentsRunWithTheFlow();
    void statePictures();
};

// Each register holds two characters, high byte first: 21580 is 0x544C, so T (0x54), then L
// (0x4C). The chars column is therefore twice as long as the register list, and shown is the same
// text without its trailing NULs.
void TstOverviewParts::registerText_data()
{
    QTest::addColumn<QStringList>("registers");
    QTest::addColumn<QString>("chars");
    QTest::addColumn<QString>("shown");

    QTest::newRow("TL3000 in ten bytes") << QStringList{"21580", "13104", "12336", "0", "0"}
                                         << QStringLiteral("TL3000") + nuls(4) << "TL3000";
    QTest::newRow("ten letters") << QStringList{"16706", "17220", "17734", "18248", "18762"}
                                 << "ABCDEFGHIJ" << "ABCDEFGHIJ";
    // 17152 is 0x4300: the name ends in the middle of a register, so the seven padding NULs begin
    // in its low byte.
    QTest::newRow("ABC, odd length") << QStringList{"16706", "17152", "0", "0", "0"}
                                     << QStringLiteral("ABC") + nuls(7) << "ABC";
    QTest::newRow("all zero") << QStringList{"0", "0"} << nuls(4) << "";
    QTest::newRow("blanks kept") << QStringList{"8224", "8224"} << "    " << "    ";
    // 0x4100 and 0x4200 decode to A, NUL, B, NUL. Only the last NUL is cut; one with a letter
    // after it stays.
    QTest::newRow("inner NUL kept") << QStringList{"16640", "16896"}
                                    << QStringLiteral("A") + nuls(1) + "B" + nuls(1)
                                    << QStringLiteral("A") + nuls(1) + "B";
    // 59713 is 0xE941. The literal is split in two because A is a hex digit and "\xe9A" would be
    // read as one escape.
    QTest::newRow("Latin-1 high byte") << QStringList{"59713"} << QString::fromLatin1("\xe9" "A")
                                       << QString::fromLatin1("\xe9" "A");
    // A text that is no number from 0 to 65535 still yields two NULs, so it does not shift the
    // registers after it: four such entries give eight NULs.
    QTest::newRow("no number, negative, too big") << QStringList{"x", "-1", "65536", ""} << nuls(8) << "";
    QTest::newRow("largest register") << QStringList{"65535"} << QString::fromLatin1("\xff\xff")
                                      << QString::fromLatin1("\xff\xff");
}

void TstOverviewParts::registerText()
{
    QFETCH(QStringList, registers);
    QFETCH(QString, chars);
    QFETCH(QString, shown);

    const QString decoded = RegisterText::chars(registers);
    QCOMPARE(decoded, chars);
    QCOMPARE(RegisterText::shown(decoded), shown);
}

// The count is the number of set bits in a 32-bit mask: 31 is binary 11111, which gives 5.
void TstOverviewParts::moduleCount_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<int>("count");

    QTest::newRow("31") << "31" << 5;
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("15 modules") << "32767" << 15;
    // 2147483648 is 2^31, one more than a signed 32-bit int can hold, while -1 below must count
    // the same 32 bits as 4294967295. The mask has to be accepted in both signed and unsigned
    // form.
    QTest::newRow("bit 31 only") << "2147483648" << 1;
    QTest::newRow("all 32 bits") << "4294967295" << 32;
    QTest::newRow("signed all bits") << "-1" << 32;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("no number") << "abc" << 0;
}

void TstOverviewParts::moduleCount()
{
    QFETCH(QString, mask);
    QFETCH(int, count);
    QCOMPARE(ModelLine::moduleCount(mask), count);
}

// A line is the name, then in set 0 the module count after N=, then the mode in parentheses: 1791
// gives S, 1792 P, 1794 PE, 1796 PL and 1797 A. A suffix of 2 follows the mode as -2, but set 2
// leaves it out.
void TstOverviewParts::modelLine_data()
{
    QTest::addColumn<int>("pageSet");
    QTest::addColumn<QStringList>("registers");
    QTest::addColumn<int>("modules");
    QTest::addColumn<int>("modeCode");
    QTest::addColumn<int>("suffix");
    QTest::addColumn<int>("agingAnswer");
    QTest::addColumn<QString>("line");

    const QStringList letters{"16706", "17220", "17734", "18248", "18762"};   // ABCDEFGHIJ
    const QStringList spaces = repeated(5, "8224");
    const QStringList zeros = repeated(5, "0");
    const QStringList tl3000{"21580", "13104", "12336", "0", "0"};
    const QStringList tl10k{"21580", "12592", "19200", "0", "0"};

    QTest::newRow("set 0 name N=5 (P-2)") << 0 << letters << 5 << 1792 << 2 << 0 << "ABCDEFGHIJ N=5 (P-2)";
    // In sets 0 and 1 a name made of blanks gives way to UPS and the two ratings. Mode S takes no
    // suffix, although 2 is passed.
    QTest::newRow("set 0 blank name, N=0") << 0 << spaces << 0 << 1791 << 2 << 0 << "UPS60/30 N=0 (S)";
    // Ten NULs do not count as blanks, so UPS60/30 stays out. They are cut as padding, and the
    // line begins with the space before N=.
    QTest::newRow("set 0 zeros are a name, not painted") << 0 << zeros << 5 << 1792 << 2 << 0 << " N=5 (P-2)";
    // In set 1 a question mark follows A while agingAnswer is 0 and goes when it is 1. Sets 2 and
    // 3 show a plain A even with 0.
    QTest::newRow("set 1 blank, self-aging unanswered") << 1 << spaces << 0 << 1797 << 0 << 0 << "UPS60/30 (A?)";
    QTest::newRow("set 1 blank, self-aging answered") << 1 << spaces << 0 << 1797 << 0 << 1 << "UPS60/30 (A)";
    QTest::newRow("set 1 name, PE-4") << 1 << letters << 0 << 1794 << 4 << 0 << "ABCDEFGHIJ (PE-4)";
    QTest::newRow("set 2 PL, no suffix") << 2 << tl3000 << 0 << 1796 << 3 << 0 << "TL3000 (PL)";
    QTest::newRow("set 2 self-aging, no mark") << 2 << tl3000 << 0 << 1797 << 0 << 0 << "TL3000 (A)";
    // Set 2 puts no rating in place of a blank name: the ten blanks stay, followed by the
    // separating space.
    QTest::newRow("set 2 blank keeps its form") << 2 << spaces << 0 << 1792 << 2 << 0
                                                << QString(10, QLatin1Char(' ')) + " (P)";
    QTest::newRow("set 3 PL-3") << 3 << tl10k << 0 << 1796 << 3 << 0 << "TL10K (PL-3)";
    QTest::newRow("set 3 self-aging, no mark") << 3 << tl10k << 0 << 1797 << 0 << 0 << "TL10K (A)";
    // An unknown code leaves the parentheses empty and drops the suffix as well, here 3.
    QTest::newRow("set 4 unknown code") << 4 << tl10k << 0 << 1234 << 3 << 0 << "TL10K ()";
    QTest::newRow("set 0 unknown code keeps mark rule") << 0 << letters << 1 << 0 << 0 << 0 << "ABCDEFGHIJ N=1 ()";
    // "%1%2" from the device is text, not a place for the parts that follow it.
    QTest::newRow("name holding placeholders") << 3 << QStringList{"9521", "9522", "0", "0", "0"} << 0
                                               << 1792 << 2 << 0 << "%1%2 (P-2)";
}

void TstOverviewParts::modelLine()
{
    QFETCH(int, pageSet);
    QFETCH(QStringList, registers);
    QFETCH(int, modules);
    QFETCH(int, modeCode);
    QFETCH(int, suffix);
    QFETCH(int, agingAnswer);
    QFETCH(QString, line);

    ModelLine::Parts parts;
    parts.pageSet = pageSet;
    // The name goes in without RegisterText::shown, so text() has to cut the trailing NULs itself:
    // tl3000 arrives as TL3000 and four NULs.
    parts.name = RegisterText::chars(registers);
    parts.modules = modules;
    // The ratings are the same for every row and appear only where a blank name is replaced.
    parts.rating1 = 60;
    parts.rating2 = 30;
    parts.modeCode = modeCode;
    parts.suffix = suffix;
    parts.agingAnswer = agingAnswer;
    QCOMPARE(ModelLine::text(parts), line);
}

void TstOverviewParts::flowSets_data()
{
    // The ten codes in reply order: 10000, 10002-10005, 10014-10016, 10051, 20010.
    QTest::addColumn<QStringList>("codes");
    // Sets are compared in the order in which activeSets returns them, duplicates included: with
    // the rectifier running and the battery charging, rec>dc is listed twice.
    QTest::addColumn<QStringList>("sets");

    QTest::newRow("normal on the inverter")
        << QStringList{"2497", "2372", "2534", "2534", "2534", "3350", "3350", "3352", "2537", "1792"}
        << QStringList{"out>load", "inv>out", "dc>inv", "rec>dc", "charging", "rec>dc", "mains>rec"};
    // Two codes differ from the row above: 10016 is 3353 and 20010 is 1797. Power now returns
    // through the switch to the bypass, so out>switch replaces out>load and switch>bypass comes
    // last.
    QTest::newRow("self-aging")
        << QStringList{"2497", "2372", "2534", "2534", "2534", "3350", "3350", "3353", "2537", "1797"}
        << QStringList{"out>switch", "inv>out", "dc>inv", "rec>dc", "charging", "rec>dc", "mains>rec",
                       "switch>bypass"};
    QTest::newRow("bypass")
        << QStringList{"2422", "0", "0", "0", "0", "0", "0", "0", "0", "1791"}
        << QStringList{"switch>out", "out>load", "bypass>switch"};
    // 2536 in 10051 is enough for the maintenance path and the whole bypass route, although every
    // other code is zero.
    QTest::newRow("maintenance switch closed")
        << QStringList{"0", "0", "0", "0", "0", "0", "0", "0", "2536", "0"}
        << QStringList{"maintenance", "switch>out", "out>load", "bypass>switch"};
    QTest::newRow("discharging, rectifier off")
        << QStringList{"2497", "2374", "2534", "2534", "2535", "3352", "3351", "0", "0", "1792"}
        << QStringList{"out>load", "inv>out", "dc>inv", "discharging"};
    // Charging brings its supply from the mains with it, but rec>dc is listed once here, as
    // nothing feeds the inverter.
    QTest::newRow("charging 2373, inverter off")
        << QStringList{"0", "2373", "0", "0", "0", "3351", "0", "0", "0", "0"}
        << QStringList{"charging", "rec>dc", "mains>rec"};
    // 3353 in 10016 gives the forward direction here; together with 1797 in 20010, as in the
    // self-aging row, the line is reversed.
    QTest::newRow("bypass input running only")
        << QStringList{"0", "0", "0", "0", "0", "0", "0", "3353", "0", "0"} << QStringList{"bypass>switch"};
    QTest::newRow("all zero: no line") << repeated(10, "0") << QStringList();
    QTest::newRow("empty texts: no line") << repeated(10, "") << QStringList();
}

void TstOverviewParts::flowSets()
{
    QFETCH(QStringList, codes);
    QFETCH(QStringList, sets);

    // The codes pass through every stage: texts into rows, rows into FlowLines codes, codes into
    // sets. Comparing names instead of enum values keeps a failure readable.
    QStringList drawn;
    for (FlowLines::Set set : FlowLines::activeSets(FlowLines::fromRows(valueRows(codes))))
        drawn << setName(set);
    QCOMPARE(drawn, sets);
}

void TstOverviewParts::flowSegmentsRunWithTheFlow()
{
    using S = FlowLines::Set;
    // A reversed set runs its forward set's segments backwards.
    QCOMPARE(FlowLines::segments(S::BypassInputReverse), QVector<QLine>{QLine(146, 62, 36, 62)});
    QCOMPARE(FlowLines::segments(S::BypassInput), QVector<QLine>{QLine(36, 62, 146, 62)});
    // Reversing swaps the ends of each segment and also the order of the segments, so the line
    // stays in one piece: from (255, 100) up to (255, 62), then left to (187, 62). The outer
    // parentheses keep the macro from splitting the braces at their comma.
    QCOMPARE(FlowLines::segments(S::BypassSwitchToOutputReverse),
             (QVector<QLine>{QLine(255, 100, 255, 62), QLine(255, 62, 187, 62)}));
    QCOMPARE(FlowLines::segments(S::MaintenancePath).size(), 5);
    // Every segment lies on the 330 x 150 diagram.
    for (int s = int(S::MaintenancePath); s <= int(S::BypassInputReverse); ++s) {
        // The cast walks the enum by number, which covers every set only while MaintenancePath is
        // first, BypassInputReverse is last and the values between them have no gaps.
        const QVector<QLine> lines = FlowLines::segments(S(s));
        QVERIFY(!lines.isEmpty());
        // This QRect holds x from 0 to 329 and y from 0 to 149, so an end point at x 330 or y 150
        // fails.
        for (const QLine &line : lines)
            QVERIFY(QRect(0, 0, 330, 150).contains(line.p1()) && QRect(0, 0, 330, 150).contains(line.p2()));
    }
}

void TstOverviewParts::statePictures()
{
    const QString stem = QStringLiteral(":/image/Rectify");
    // 2534 adds _green to the stem and 2535 adds _red; 0 and 2536 give the plain picture.
    QCOMPARE(FlowLines::statePicture(stem, 2534), QStringLiteral(":/image/Rectify_green.png"));
    QCOMPARE(FlowLines::statePicture(stem, 2535), QStringLiteral(":/image/Rectify_red.png"));
    QCOMPARE(FlowLines::statePicture(stem, 0), QStringLiteral(":/image/Rectify.png"));
    QCOMPARE(FlowLines::statePicture(stem, 2536), QStringLiteral(":/image/Rectify.png"));
}

// The class has Q_OBJECT and is defined in a .cpp, so its generated moc file has to be included
// after it.
QTEST_MAIN(TstOverviewParts)
#include "tst_overviewparts.moc"
