#include "wgtmain.h"

namespace {
// ids; rows; reference, phase configuration; voltage, current, frequency and power factor of
// phase A; the rated row.
const PhaseViewTable kTable{QStringLiteral("10007-10010,10088-10099,10103,10104,10013"), 19, 2, 18, 4, 7, 10, 13, "strRatedInput", 16, 17};
}

wgtMain::wgtMain(int index, QWidget *parent)
    : PhaseView(kTable, index, parent)
{
    retranslateUi();
}
