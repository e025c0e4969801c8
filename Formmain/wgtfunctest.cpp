/*
 * Connects the tiles of a designer form to battery commands. initUi() fills one table that ties
 * button, label, text key and command word together, and the constructor, the translation and the
 * click handler all walk it. A click is confirmed first, then matched to its table row, and the
 * row's word is sent if the user's rights still allow it.
 */
#include "wgtfunctest.h"

#include <QApplication>
#include <QEvent>
#include <QToolButton>

#include "CustomEventType.h"
#include "commandwrite.h"
#include "formmain.h"
#include "ui_wgtfuncbtn.h"
#include "words.h"

namespace {

// Every battery command is a word written to this variable.
const QString kBatteryCommandId = QStringLiteral("20007");

} // namespace

wgtFuncTest::wgtFuncTest(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::wgtFuncBtn)
{
    initUi();
    for (const Command &cmd : qAsConst(m_commands))
        connect(cmd.button, &QAbstractButton::clicked, this, &wgtFuncTest::onBtnClicked);
}

wgtFuncTest::~wgtFuncTest()
{
    // Frees only the struct of pointers; the widgets it points to are children of this page and go
    // with it.
    delete ui;
}

void wgtFuncTest::initUi()
{
    ui->setupUi(this);
    // The words are kept as decimal text, the form in which they are sent: 0xF000 is 15 * 4096 =
    // 61440.
    m_commands = {
        {ui->btnBattSelfTest_2, ui->lbl_BattSelfTest, "strBattTest", "15"},           // 0x000F
        {ui->btnBattMaintenance_2, ui->lbl_BattMaintenance, "strBattMntn", "240"},    // 0x00F0
        {ui->btnFloatingCharge_2, ui->lbl_FloatingCharge, "strManuFloat", "61440"},   // 0xF000
        {ui->btnAreCharge_2, ui->lbl_AreCharge, "strManuBoost", "3840"},              // 0x0F00
        {ui->btnStopTest_2, ui->lbl_StopTest, "strStopTest", "65535"},                // 0xFFFF
    };
    QFont font = QApplication::font();
    font.setPixelSize(18);
    for (const Command &cmd : qAsConst(m_commands)) {
        cmd.label->setFont(font);
        cmd.button->setText(QString());
        cmd.button->setFocusPolicy(Qt::NoFocus);
    }
    retranslateUi();
}

void wgtFuncTest::retranslateUi()
{
    for (const Command &cmd : qAsConst(m_commands))
        cmd.label->setText(word(cmd.wordKey));
}

void wgtFuncTest::onBtnClicked()
{
    if (!CommandWrite::confirmed())
        return;
    auto *button = qobject_cast<QToolButton *>(sender());
    for (const Command &cmd : qAsConst(m_commands)) {
        // A sender that is no tool button gives null, matches no row and sends nothing.
        if (cmd.button != button)
            continue;
        // Checked after the confirmation, so a logout while the box was open still stops the
        // write.
        if (CommandWrite::permitted(0))
            CommandWrite::send(kBatteryCommandId, QString::fromLatin1(cmd.value), &m_dataRecv);
        return;
    }
}

bool wgtFuncTest::event(QEvent *e)
{
    if (e->type() == QEvent::Type(eEventLanguage)) {
        retranslateUi();
        return true;
    }
    return QWidget::event(e);
}

void wgtFuncTest::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // The tile buttons take no focus, so it is put on a label, where the space key presses
    // nothing.
    ui->label_6->setFocus(Qt::OtherFocusReason);
}
