/*
 * Lays out a tile per command and turns a press into a write. The command table is filled first
 * and drives the rest: the list gives the order of tiles and labels, the map finds a command again
 * by the id stored on its button. A press passes a rights check, a confirmation and a second
 * rights check before the write goes out. A language event only sets the label texts anew.
 */
#include "wgtcmd.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QVariant>

#include "CustomEventType.h"
#include "commandwrite.h"
#include "flowlayout.h"
#include "formmain.h"
#include "words.h"

wgtCmd::wgtCmd(int index, QWidget *parent)
    : QWidget(parent)
    , m_index(index)
{
    initCmdTable();
    initUi();
    m_dataRecv.setRecvType(DataRecv::eRecvData);
}

wgtCmd::~wgtCmd() = default;

// Must run before initUi(), which creates tiles from m_cmdList. Ids have to be unique: a second
// command with the same id would replace the first in the map while both kept a tile.
void wgtCmd::initCmdTable()
{
    const CmdStruct faultClear{5, QStringLiteral(":/image/faultclearance_2.png"), QStringLiteral("strUpsFaultClr"),
                               QStringLiteral("20003"), QStringLiteral("255")};
    m_cmdList = {faultClear};
    for (const CmdStruct &cmd : qAsConst(m_cmdList))
        m_cmdMap.insert(cmd.cmdId, cmd);
}

void wgtCmd::initUi()
{
    QFont font;
    font.setPixelSize(18);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 20, 20, 20);
    outer->setSpacing(1);

    auto *container = new QWidget(this);
    container->setMinimumHeight(120);
    auto *flow = new FlowLayout(6, 20, 10);
    container->setLayout(flow);

    for (const CmdStruct &cmd : qAsConst(m_cmdList)) {
        auto *tile = new QVBoxLayout;
        tile->setSpacing(3);

        auto *row = new QHBoxLayout;
        row->setObjectName(QStringLiteral("horizontalLayout_6"));
        // The flow layout takes the tile's layout as a plain item, so the widgets get their
        // parent here.
        auto *button = new QPushButton(container);
        button->setFixedSize(90, 90);
        // The id travels on the button as text, \"5\" for the fault clear command, and
        // onBtnClicked() turns it back into the map's key.
        button->setProperty("GID", QString::number(cmd.cmdId));
        button->setStyleSheet(QStringLiteral("border-image: url(%1);").arg(cmd.image));
        connect(button, &QPushButton::clicked, this, &wgtCmd::onBtnClicked);
        row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        row->addWidget(button);
        row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        tile->addLayout(row);

        auto *label = new QLabel(container);
        label->setFont(font);
        label->setFixedSize(180, 50);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setText(word(cmd.textKey));
        m_labels.append(label);
        tile->addWidget(label);

        flow->addItem(tile);
    }
    outer->addWidget(container);
}

void wgtCmd::retranslateUi()
{
    // Labels and commands are paired by index, so unequal lengths would put texts on the wrong
    // tiles or read past the end.
    if (m_labels.isEmpty() || m_labels.size() != m_cmdList.size())
        return;
    for (int i = 0; i < m_labels.size(); ++i)
        m_labels.at(i)->setText(word(m_cmdList.at(i).textKey));
}

void wgtCmd::onBtnClicked()
{
    // Commands need a login: checked when the tile is pressed and again after the confirmation,
    // since a logout can happen while the box is open.
    if (!CommandWrite::permitted(0))
        return;
    // sender() is set only while a signal is being delivered; called directly, the slot ends here.
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    const int cmdId = button->property("GID").toInt();
    // The order matters: the second rights check has to come after the box has closed.
    if (!CommandWrite::confirmed() || !CommandWrite::permitted(0) || !m_cmdMap.contains(cmdId))
        return;
    const CmdStruct cmd = m_cmdMap.value(cmdId);
    CommandWrite::send(cmd.vIdList, cmd.value, &m_dataRecv);
}

bool wgtCmd::event(QEvent *e)
{
    // Returning true ends the handling here; other events take the normal widget path.
    if (e->type() == QEvent::Type(eEventLanguage)) {
        retranslateUi();
        return true;
    }
    return QWidget::event(e);
}
