/*
 * Lets the user view and edit one set of network settings and stores it as JSON text. Each time
 * the page is shown it requests the stored text, and RecvDataSlot copies the reply into the member
 * strings and the fields. Edits come from the on-screen keypad: eventFilter opens it and onEntered
 * checks the text. The member strings, not the texts in the fields, are what gets validated and
 * written when the Set button is pressed. m_modeIndex (0 static, 1 DHCP) ties the selector, the
 * read-only state of the fields and the validation together.
 */
#include "pagenetworkset.h"

#include <QComboBox>
#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

#include "Buzzer.h"
#include "CommunicateInterface.h"
#include "CustomEventType.h"
#include "RequestRecord.h"
#include "Tool.h"
#include "appcontext.h"
#include "commandwrite.h"
#include "dropdownstyle.h"
#include "p_keyboard.h"
#include "wgtmsgbox_h.h"
#include "words.h"

namespace {

// The read in getNetworkAddCmd and the write in onNetworksettings both name this variable, so a
// change here moves the two together.
const QString kSettingsId = QStringLiteral("20043");
constexpr int kLocalDevice = 0;

const char *const kFieldStyle =
    "QLineEdit:enabled{color: #000000;background-color:#F5F5F5;border-radius:5px;border:2px solid #DADADA;}"
    "QLineEdit:disabled{color: #000000;background-color:#D8D8DB;border-radius:5px;border:2px solid #F5F5F5;}";

QFont pageFont()
{
    QFont font;
    font.setPixelSize(18);
    return font;
}

// Label and field arrive without a parent. They get one when the caller adds the returned layout
// to a layout that already sits on a widget, so a row that is never added would leave its widgets
// without an owner.
QHBoxLayout *row(const QString &name, QWidget *label, QWidget *field)
{
    auto *layout = new QHBoxLayout;
    layout->setObjectName(name);
    layout->setSpacing(50);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->addWidget(label);
    layout->addWidget(field);
    layout->addStretch();
    return layout;
}

} // namespace

PageNetWorkSet::PageNetWorkSet(QWidget *parent)
    : QWidget(parent)
{
    // initUi has to run first: applyEditState and the loop below use the selector, the button and
    // the m_fields list that it creates.
    initUi();
    applyEditState();
    for (const Field &field : qAsConst(m_fields)) {
        m_editList.append(field.edit);
        field.edit->installEventFilter(this);
    }
    connect(m_btnSet, &QPushButton::clicked, this, &PageNetWorkSet::onNetworksettings);
    m_dataRecv.setRecvType(DataRecv::eRecvDefault);
    connect(&m_dataRecv, &DataRecv::sendRecvFinished, this, &PageNetWorkSet::RecvDataSlot);
}

PageNetWorkSet::~PageNetWorkSet() = default;

bool PageNetWorkSet::isIpv4(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(
        "\\A(?:((2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\.){3}(2[0-4]\\d|25[0-5]|[01]?\\d\\d?))\\z"));
    return pattern.match(text).hasMatch();
}

QLabel *PageNetWorkSet::makeLabel()
{
    auto *label = new QLabel;
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setLayoutDirection(Qt::RightToLeft);
    label->setMinimumSize(320, 35);
    label->setMaximumSize(16777215, 35);
    label->setStyleSheet(QStringLiteral("color: #000000;"));
    label->setFont(pageFont());
    return label;
}

QLineEdit *PageNetWorkSet::makeField(const char *name)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    edit->setFixedSize(180, 35);
    edit->setStyleSheet(QString::fromLatin1(kFieldStyle));
    edit->setFont(pageFont());
    return edit;
}

void PageNetWorkSet::initUi()
{
    auto *vBoxLayout = new QVBoxLayout(this);
    vBoxLayout->setSpacing(6);
    vBoxLayout->setContentsMargins(30, 8, 30, 22);

    m_wgtNet = new QWidget(this);
    m_wgtNet->setObjectName(QStringLiteral("m_wgtNet"));
    m_wgtNet->setMinimumSize(0, 200);
    m_wgtNet->setMaximumSize(16777215, 300);
    auto *netLayout = new QVBoxLayout(m_wgtNet);
    netLayout->setSpacing(20);
    netLayout->setContentsMargins(0, 10, 0, 10);

    m_lblMode = makeLabel();
    m_boxTypeVal1 = new QComboBox;
    m_boxTypeVal1->setObjectName(QStringLiteral("m_boxTypeVal1"));
    m_boxTypeVal1->setFixedSize(180, 35);
    // The view is replaced before its font is set below, because setFont on view() reaches just
    // the view installed at that moment.
    m_boxTypeVal1->setView(new QListView(m_boxTypeVal1));
    m_boxTypeVal1->setFont(pageFont());
    m_boxTypeVal1->view()->setFont(pageFont());
    m_boxTypeVal1->setStyleSheet(dropDownStyle());
    fillModes();
    connect(m_boxTypeVal1, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PageNetWorkSet::ipwaysSelectSlot);
    netLayout->addLayout(row(QStringLiteral("IpLayout"), m_lblMode, m_boxTypeVal1));
    netLayout->addStretch();

    // Each entry ties a label and an edit to the word key of the label, the member string that
    // holds the value, and whether that value may stay empty. The value pointers refer to members
    // of this page, which cannot be copied, so they stay valid as long as the page lives. Loading,
    // entering, validating and relabelling all loop over this list, so a new setting starts with
    // an entry here.
    m_fields = {
        {makeLabel(), makeField("m_leIpVal1"), "strIpAddr", &m_addr, false},
        {makeLabel(), makeField("m_leMaskVal1"), "strNetMask", &m_netmask, false},
        {makeLabel(), makeField("m_leGatewayVal1"), "strRoute", &m_gateway, true},
        {makeLabel(), makeField("m_leDns1Val"), "strPrefDNS", &m_dns1, true},
        {makeLabel(), makeField("m_leDns2Val"), "strAlterDNS", &m_dns2, true},
    };
    // Names are matched to m_fields by position, so this list needs at least as many entries, in
    // the same order.
    const QStringList rowNames{QStringLiteral("IpLayout"), QStringLiteral("MaskLayout"),
                               QStringLiteral("GatewayLayout"), QStringLiteral("Dns1Layout"),
                               QStringLiteral("Dns2Layout")};
    for (int i = 0; i < m_fields.size(); ++i) {
        netLayout->addLayout(row(rowNames.at(i), m_fields.at(i).label, m_fields.at(i).edit));
        netLayout->addStretch();
    }

    m_wgtSet = new QWidget(this);
    m_wgtSet->setObjectName(QStringLiteral("m_wgtSet"));
    m_wgtSet->setMinimumSize(0, 90);
    m_wgtSet->setMaximumSize(16777215, 90);
    auto *setLayout = new QHBoxLayout(m_wgtSet);
    setLayout->setSpacing(6);
    setLayout->setContentsMargins(10, 10, 10, 10);
    setLayout->addItem(new QSpacerItem(600, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_btnSet = new QPushButton;
    m_btnSet->setObjectName(QStringLiteral("m_btnSet"));
    m_btnSet->setFixedSize(120, 35);
    m_btnSet->setIconSize(QSize(25, 25));
    m_btnSet->setFocusPolicy(Qt::NoFocus);
    m_btnSet->setStyleSheet(QStringLiteral("background:#6BAF63;color: #000000;border:0px solid #68CBF2;border-radius:5px;"));
    m_btnSet->setFont(pageFont());
    setLayout->addWidget(m_btnSet);
    setLayout->addStretch();

    vBoxLayout->addStretch();
    vBoxLayout->addWidget(m_wgtNet);
    vBoxLayout->addWidget(m_wgtSet);
    vBoxLayout->addStretch();
    // Comes last because it sets texts on the labels in m_fields and on m_btnSet, which have to
    // exist by now.
    retranslateUi();
}

void PageNetWorkSet::fillModes()
{
    // Without the blocker, clear() would report index -1 and the first addItem index 0, and
    // ipwaysSelectSlot would store each in m_modeIndex. A page in DHCP mode (1) would then come
    // out of a language change as static (0).
    const QSignalBlocker blocker(m_boxTypeVal1);
    m_boxTypeVal1->clear();
    m_boxTypeVal1->addItem(word("strStaticSet"));
    m_boxTypeVal1->addItem(word("strDHCP"));
    // clear() discards the item data along with the items, so the row height of 40 pixels is set
    // again on each refill.
    for (int i = 0; i < m_boxTypeVal1->count(); ++i)
        m_boxTypeVal1->setItemData(i, QSize(0, 40), Qt::SizeHintRole);
    // After a relabelling the selector shows the stored mode again.
    m_boxTypeVal1->setCurrentIndex(m_modeIndex);
}

void PageNetWorkSet::retranslateUi()
{
    const QString colon = QStringLiteral(":");
    m_lblMode->setText(word("strMode") + colon);
    for (const Field &field : qAsConst(m_fields))
        field.label->setText(word(field.wordKey) + colon);
    m_btnSet->setText(word("strSet"));
    fillModes();
}

// Only mode 0 allows typing. In the other mode the fields are read-only, so they go on showing
// their values, and eventFilter checks the same flag before it opens the keypad.
void PageNetWorkSet::applyEditState()
{
    m_boxTypeVal1->setEnabled(true);
    m_btnSet->setVisible(true);
    for (const Field &field : qAsConst(m_fields))
        field.edit->setReadOnly(m_modeIndex != 0);
}

void PageNetWorkSet::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // With the page as context object the timer does not fire once the page is destroyed. As each
    // show triggers a new read, edits that were not written are replaced when its reply arrives.
    QTimer::singleShot(100, this, &PageNetWorkSet::getNetworkAddCmd);
}

void PageNetWorkSet::getNetworkAddCmd()
{
    AppContext *context = AppContext::current();
    if (!context || !context->communicate)
        return;
    // The number is kept so that RecvDataSlot can tell the reply to this read from the reply to an
    // earlier one.
    m_frameId = Tool::uniqueNumber();
    RequestRecord cmd = RequestRecord::read(kSettingsId, m_frameId, kLocalDevice);
    context->communicate->sendCmdData(&cmd, &m_dataRecv);
}

void PageNetWorkSet::RecvDataSlot(QList<QMap<QString, QString> > &newData, StsVal sts, int frameId)
{
    // A reply counts only if it carries the number of the latest read. If the page is hidden and
    // shown again quickly, the reply to the first read is dropped.
    Q_UNUSED(sts)
    if (frameId != m_frameId || newData.isEmpty())
        return;
    QJsonParseError error;
    // The JSON text is expected under the key "0" of the first map. If that key is absent, value()
    // gives an empty string, which fails to parse, and the page keeps what it shows.
    const QJsonDocument doc = QJsonDocument::fromJson(newData.first().value(QStringLiteral("0")).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        qDebug() << "json Error" << doc;
        return;
    }
    if (!doc.isObject())
        return;
    const QJsonObject json = doc.object();
    // A key that is absent or holds something other than a string becomes an empty string here,
    // which also clears the matching field below.
    m_ipways = json.value(QStringLiteral("ipways")).toString();
    m_addr = json.value(QStringLiteral("addr")).toString();
    m_netmask = json.value(QStringLiteral("netmask")).toString();
    m_gateway = json.value(QStringLiteral("gateway")).toString();
    m_dns1 = json.value(QStringLiteral("dns1")).toString();
    m_dns2 = json.value(QStringLiteral("dns2")).toString();
    for (const Field &field : qAsConst(m_fields))
        field.edit->setText(*field.value);
    // The mode shown is the mode stored from now on: a read "Static" shows DHCP and is written
    // back as "dhcp", and the fields follow the mode read.
    m_modeIndex = m_ipways == QLatin1String("static") ? 0 : 1;
    m_ipways = m_modeIndex == 0 ? QStringLiteral("static") : QStringLiteral("dhcp");
    {
        // The slot would only repeat what is done here, so it is kept quiet. applyEditState is
        // called directly instead, which also covers a reply that leaves the index unchanged,
        // where no signal would come anyway.
        const QSignalBlocker blocker(m_boxTypeVal1);
        m_boxTypeVal1->setCurrentIndex(m_modeIndex);
    }
    applyEditState();
}

// Runs when the user picks a mode; the two places that set the index from code block the signal.
// It changes the mode alone and leaves the entered addresses as they are, so switching to DHCP and
// back loses nothing.
void PageNetWorkSet::ipwaysSelectSlot(int index)
{
    m_modeIndex = index;
    qDebug() << "ipwaysSelectSlot" << "IPTYPE " << index;
    m_ipways = index == 0 ? QStringLiteral("static") : index == 1 ? QStringLiteral("dhcp") : QString();
    applyEditState();
}

bool PageNetWorkSet::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    // Acts on the release of a tap on one of the edits that the constructor registered; other
    // events take the normal path.
    if (event->type() != QEvent::MouseButtonRelease || !edit)
        return QWidget::eventFilter(watched, event);
    Buzzer::instance()->beep();
    // Returning true ends the event here. A read-only field still gives the beep but opens no
    // keypad.
    if (edit->isReadOnly())
        return true;
    P_KeyBoard *keypad = P_KeyBoard::instance();
    connect(keypad, &P_KeyBoard::sendInputBufferAreaText, keypad,
            [this, edit](const QString &text) { onEntered(edit, text); }, Qt::DirectConnection);
    keypad->setShowPos(edit->mapToGlobal(QPoint(0, 0)), edit->width(), edit->height());
    keypad->setEchoMode(QLineEdit::Normal);
    keypad->show();
    return true;
}

void PageNetWorkSet::onEntered(QLineEdit *edit, const QString &text)
{
    // The edit is matched by pointer to find its rule and its member string.
    for (const Field &field : qAsConst(m_fields)) {
        if (field.edit != edit)
            continue;
        if (isIpv4(text) || (field.mayBeEmpty && text.isEmpty())) {
            edit->setText(text);
            *field.value = text;
        }
        return;
    }
}

QString PageNetWorkSet::invalidField() const
{
    // A read of 20043 may hold any text: nothing goes back unless every value is an address.
    for (const Field &field : m_fields) {
        // Address and mask must be filled in static mode only. In DHCP mode they may be empty, but
        // a text that is present still has to be a valid address in either mode. The caller reads
        // an empty result as "all valid", so each wordKey needs a word that is not empty.
        const bool required = m_modeIndex == 0 && !field.mayBeEmpty;
        if ((field.value->isEmpty() && required) || (!field.value->isEmpty() && !isIpv4(*field.value)))
            return word(field.wordKey);
    }
    return QString();
}

// These are the same six keys that RecvDataSlot reads; renaming one in just one place would make
// its value come back empty. QJsonObject sorts its keys, so the order of the inserts does not
// shape the text.
QString PageNetWorkSet::settingsText() const
{
    QJsonObject json;
    json.insert(QStringLiteral("addr"), m_addr);
    json.insert(QStringLiteral("dns1"), m_dns1);
    json.insert(QStringLiteral("dns2"), m_dns2);
    json.insert(QStringLiteral("gateway"), m_gateway);
    json.insert(QStringLiteral("ipways"), m_ipways);
    json.insert(QStringLiteral("netmask"), m_netmask);
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

void PageNetWorkSet::onNetworksettings(bool clicked)
{
    Q_UNUSED(clicked)
    Buzzer::instance()->beep();
    // Two empty DNS entries are allowed; the same non-empty text in both is refused, whichever
    // mode is chosen.
    if (!m_dns1.isEmpty() && m_dns1 == m_dns2) {
        message(word("strDNSConflict"));
        return;
    }
    const QString invalid = invalidField();
    if (!invalid.isEmpty()) {
        message(word("strNetInvalid") + QStringLiteral(": ") + invalid);
        return;
    }
    // The text is built before confirmAndWrite runs, so a later change to the members does not
    // alter this write.
    const QString text = settingsText();
    qDebug() << "newjson " << text;
    const CommandWrite::Result result = CommandWrite::confirmAndWrite(
        QStringLiteral("strConfirm"), 0, RequestRecord::write(kSettingsId, text, Tool::uniqueNumber(), kLocalDevice));
    CommandWrite::report(result.outcome, "strSetNetWorkSuccess");
}

void PageNetWorkSet::message(const QString &text)
{
    WgtMsgBox_H box(text, eMsgInfo, AppContext::dialogParent());
    box.exec();
}

bool PageNetWorkSet::event(QEvent *event)
{
    // Language changes reach the page as a custom event. Only labels, button and mode names are
    // renewed; entered values and the chosen mode stay.
    if (event->type() == QEvent::Type(eEventLanguage)) {
        retranslateUi();
        return true;
    }
    return QWidget::event(event);
}
