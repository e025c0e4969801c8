#include "wgtoutput.h"

namespace {
// ids; rows; reference, phase configuration; voltage, current, frequency and power factor of
// phase A; the rated row.
const PhaseViewTable kTable{QStringLiteral("10007-10010,10108-10119,10123,10124"), 18, 3, 0, 4, 7, 10, 13, "strRatedOutput", 16, 17};
}

wgtOutPut::wgtOutPut(int index, QWidget *parent)
    : PhaseView(kTable, index, parent)
{
    retranslateUi();
}
