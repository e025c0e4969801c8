/*
 * Supplies the reply layout for PhaseView and fills the information fields and table row 4, which
 * the base leaves to a view without a rated caption. The index decides which field shows what, so
 * updateExtras(), retranslateExtras() and clearExtras() must branch on it alike.
 */
#include "wgtbypass.h"

#include "blankstate.h"
#include "ui_wgtbypass.h"
#include "words.h"

namespace {

// Positions count the ids in order with ranges spelled out: six single ids take 0 to 5,
// 10068-10079 take 6 to 17, 10083-10085 take 18 to 20 and 10007 takes 21, hence 22 rows. An id put
// in between moves the positions after it, here and in the constants below.
const PhaseViewTable kBypass{
    QStringLiteral("10179,10180,10008,10010,10171,10172,10068-10079,10083-10085,10007"),
    22, 3, 21, 6, 9, 12, 15, nullptr, 0, 0};

constexpr int kRecVersion = 0;   // 10179, 10180
constexpr int kDeviceText = 2;   // 10008
constexpr int kCtrlVersion = 4;  // 10171, 10172
constexpr int kHours = 20;       // 10085

} // namespace

wgtBypass::wgtBypass(int index, QWidget *parent)
    : PhaseView(kBypass, index, parent)
{
    ui->tableView->setSpan(4, 0, 1, 3);
    // Device text is shown as it came, never as rich text.
    for (QLabel *label : {ui->lblCtrlVerVal, ui->lblIRecVerVal, ui->lblInvVerVal})
        label->setTextFormat(Qt::PlainText);
    // Called from this body because virtual calls reach this class's overrides only once
    // PhaseView's constructor has ended.
    retranslateUi();
    clearExtras();
}

void wgtBypass::updateExtras(const QList<QMap<QString, QString> > &rows)
{
    if (m_index == 0) {
        ui->lblIRecVerVal->setText(value(rows, kDeviceText));
        m_table->setText(4, 0, QStringLiteral("%1:  %2 h").arg(word(1784), number(rows, kHours)));
    } else {
        ui->lblInvVerVal->setText(value(rows, kDeviceText));
        ui->lblIRecVerVal->setText(version(rows, kRecVersion, kRecVersion + 1));
    }
    ui->lblCtrlVerVal->setText(version(rows, kCtrlVersion, kCtrlVersion + 1));
}

void wgtBypass::retranslateExtras()
{
    const QString colon = QStringLiteral(":");
    if (m_index == 0) {
        ui->lblCtrlVer->setText(word(1783) + colon);
        ui->lblIRecVer->setText(word(3752) + colon);
    } else {
        ui->lblCtrlVer->setText(word(3345) + colon);
        ui->lblIRecVer->setText(word(3346) + colon);
        ui->lblInvVer->setText(word(3752) + colon);
    }
}

void wgtBypass::clearExtras()
{
    BlankState::show({ui->lblIRecVerVal, ui->lblCtrlVerVal}, BlankState::kMark);
    if (m_index == 0)
        m_table->setText(4, 0, QStringLiteral("%1:  %2").arg(word(1784), BlankState::kMark));
    else
        BlankState::show({ui->lblInvVerVal}, BlankState::kMark);
}
