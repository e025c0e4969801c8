/*
 * Shows the settings groups the user may see as a bar of buttons and opens the page that belongs
 * to the chosen one. The constructor builds the arrows and the fixed pages; setGroups() then adds
 * the group buttons and the parameter table. showGroupPage() stores on each button an index into
 * m_groups, and a mouse release caught by eventFilter() carries that index to openGroup(), which
 * switches the stack or signals the table. A login event filters the groups anew and returns to
 * page 1, while a language event only rewrites the labels.
 */
#include "pagegroup.h"

#include <algorithm>
#include <iterator>

#include <QButtonGroup>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "Buzzer.h"
#include "CustomEventType.h"
#include "DevProtoKey.h"
#include "ProtocolInterface.h"
#include "appcontext.h"
#include "datatabwidget.h"
#include "toolbuttonext.h"
#include "usermodified.h"
#include "wgtbackground.h"
#include "wgtcommsetting.h"
#include "wgtshowset.h"
#include "words.h"

namespace {

// Name words that choose a special page.
constexpr int kPasswordGroup = 28;
constexpr int kIdentityGroup = 133;
constexpr int kPortGroup = 404;
constexpr int kEmptyGroups[] = {22, 2073};

const char *const kArrowStyle = "border-image: url(%1);color: #FFFFFF;border-radius:0px;font:12pt;";
// Dynamic property that holds a button's index into m_groups as text, or "-1" for a place without
// a group.
const char *const kGid = "GID";

QString arrowStyle(const QString &image)
{
    return QString::fromLatin1(kArrowStyle).arg(image);
}

// The built-in identity group, seen only from rights level 999 on.
GroupStruct defaultGroup()
{
    GroupStruct group;
    group.f1 = kIdentityGroup;
    group.f9 = 999;
    return group;
}

// Reads the level live, whereas m_user is a copy taken at construction and at each login event.
// Without a context the answer is -1, which closes every group whose f9 is 0 or more.
int currentLevel()
{
    AppContext *context = AppContext::current();
    return context ? context->user.auth : -1;
}

// Such a group keeps its button in the bar but opens the blank page instead of the parameter
// table.
bool opensEmptyPage(int f1)
{
    return std::find(std::begin(kEmptyGroups), std::end(kEmptyGroups), f1) != std::end(kEmptyGroups);
}

} // namespace

QList<GroupStruct> PageGroup::settingsGroups(int model)
{
    AppContext *context = AppContext::current();
    ProtocolInterface *protocol = context ? context->protocol : nullptr;
    if (!protocol)
        return {};
    const ProtocolMap &all = protocol->getAllProtocol();
    const auto entry = all.constFind(DevProtoKey{2, model});
    // The list is returned by value, so a caller can put the built-in group in front without
    // changing the plug-in's map.
    return entry == all.constEnd() ? QList<GroupStruct>() : entry->value(QStringLiteral("set"));
}

PageGroup::PageGroup(int index, DevStruct dev, QWidget *parent)
    : QWidget(parent)
    , m_dev(dev)
    , m_index(index)
{
    setProperty("name", QStringLiteral("pageGroup"));
    if (AppContext *context = AppContext::current())
        m_user = context->user;
    else
        m_user.auth = -1;

    m_buttonGroup = new QButtonGroup(this);
    m_barLayout = new QHBoxLayout;
    m_barLayout->setSpacing(10);
    m_barLayout->setContentsMargins(3, 6, 3, 8);
    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setSpacing(6);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);

    // The arrows stay out of m_buttonGroup. showGroupPage() and retranslateUi() treat every button
    // in it as a group place, counted from 0.
    m_btnPageUp = createPageButton();
    m_btnPageUp->setObjectName(QStringLiteral("btnPageUp"));
    m_btnPageUp->setStyleSheet(arrowStyle(QStringLiteral(":/image/PageUp.png")));
    m_btnPageDown = createPageButton();
    m_btnPageDown->setObjectName(QStringLiteral("btnPageDown"));
    m_btnPageDown->setStyleSheet(arrowStyle(QStringLiteral(":/image/PageDn.png")));
    m_buttonGroup->setExclusive(true);

    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("groupBar"));
    bar->setMinimumSize(890, 50);
    bar->setMaximumSize(1075, 50);
    bar->setStyleSheet(QStringLiteral("background-color: #FFFFFF;"));
    bar->setLayout(m_barLayout);
    m_mainLayout->addWidget(bar);

    m_stack = new QStackedWidget(this);
    m_stack->setMinimumHeight(490);
    m_stack->setMaximumHeight(600);
    m_password = new UserModified;
    m_identity = new wgtShowSet(index);
    m_ports = new wgtcommsetting;
    // The insertion order has to match the Page enum, because openGroup() selects pages by those
    // numbers. TablePage has no widget until setGroups() appends the table.
    m_stack->insertWidget(EmptyPage, new QWidget);
    m_stack->insertWidget(PasswordPage, m_password);
    m_stack->insertWidget(IdentityPage, m_identity);
    m_stack->insertWidget(PortPage, m_ports);
}

QToolButton *PageGroup::createPageButton()
{
    auto *button = new QToolButton(this);
    button->setFixedSize(45, 35);
    button->setCursor(Qt::PointingHandCursor);
    button->installEventFilter(this);
    // For an arrow, checkable means that it may be used: eventFilter() ignores a release on an
    // arrow that is not checkable.
    button->setCheckable(false);
    button->setChecked(false);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

ToolButtonExt *PageGroup::createGroupButton()
{
    auto *button = new ToolButtonExt(true, this);
    button->setFixedSize(120, 40);
    button->setCursor(Qt::PointingHandCursor);
    button->installEventFilter(this);
    QFont font;
    font.setPixelSize(18);
    button->setFont(font);
    return button;
}

// Meant for a single call: each call adds eight more buttons and another table, while TablePage
// keeps naming the first table.
void PageGroup::setGroups(QList<GroupStruct> &list, int rowsPerPage, int page)
{
    m_btnsPerPage = 8;
    prependDefaultGroup(list);

    m_barLayout->addWidget(m_btnPageUp);
    for (int i = 0; i < m_btnsPerPage; ++i) {
        ToolButtonExt *button = createGroupButton();
        button->setObjectName(QStringLiteral("btnGroup%1").arg(i));
        m_buttonGroup->addButton(button);
        m_barLayout->addWidget(button);
    }
    m_barLayout->addWidget(m_btnPageDown);
    m_barLayout->addStretch();

    // The selection made in here comes before the table is connected, and the stack is put on the
    // empty page below. The table gets its first group from a later setDev(), login event or
    // click.
    showGroupPage(page);

    m_dataTab = new DataTabWidget(m_index, GroupStruct(), rowsPerPage);
    connect(this, &PageGroup::currentGroupChanged, m_dataTab, &DataTabWidget::updateTabWidget);
    // Appended after the four fixed pages, so it lands on index 4, which is TablePage.
    m_stack->addWidget(m_dataTab);

    auto *frameLayout = new QVBoxLayout;
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(m_stack);
    m_stack->setCurrentIndex(EmptyPage);

    auto *frame = new wgtBackground;
    frame->setObjectName(QStringLiteral("outWgt"));
    frame->setMinimumHeight(490);
    frame->setMaximumHeight(600);
    frame->setLayout(frameLayout);
    m_mainLayout->addWidget(frame);
}

void PageGroup::countPages()
{
    m_groupCount = m_groups.size();
    // Rounds up: 17 groups at eight a page make 3 pages, 16 make 2 and none make 0.
    m_pageCount = m_groupCount / m_btnsPerPage + (m_groupCount % m_btnsPerPage ? 1 : 0);
}

void PageGroup::prependDefaultGroup(QList<GroupStruct> &list)
{
    list.prepend(defaultGroup());
    m_groups.clear();
    // The button indexes refer to the filtered m_groups, not to list. A group with f1 of 0 is
    // dropped at any rights level. qAsConst keeps the loop from detaching the list.
    for (const GroupStruct &group : qAsConst(list)) {
        if (group.f1 != 0 && group.f9 <= m_user.auth)
            m_groups.append(group);
    }
    countPages();
}

void PageGroup::setDev(DevStruct dev)
{
    // Set before the buttons are refreshed, because showGroupPage() ends by opening the first
    // group and m_dev goes out with that signal.
    m_dev = dev;
    countPages();
    showGroupPage(1);
}

void PageGroup::showGroupPage(int page)
{
    // The page count is applied last, so without groups p is 0 rather than 1. The index g then
    // runs from -8 to -1 and every place stays hidden.
    const int p = qMin(qMax(page, 1), m_pageCount);
    m_curPage = p;
    const QList<QAbstractButton *> buttons = m_buttonGroup->buttons();
    for (int i = 0; i < buttons.size(); ++i) {
        QAbstractButton *button = buttons.at(i);
        // Page 2, place 3 gives (2 - 1) * 8 + 3 = 11, the twelfth visible group.
        const int g = (p - 1) * m_btnsPerPage + i;
        const bool named = g >= 0 && g < m_groups.size();
        button->setText(named ? word(m_groups.at(g).f1) : QString());
        button->setProperty(kGid, QString::number(named ? g : -1));
        button->setEnabled(named);
        // A place without a group shows no tab at all (logged out there is none).
        button->setVisible(named);
    }

    // Both arrows are switched on first, because updatePageButtons() only switches off the one
    // that has nowhere to go.
    for (QToolButton *arrow : {m_btnPageUp, m_btnPageDown}) {
        arrow->setCursor(Qt::PointingHandCursor);
        arrow->setCheckable(true);
    }
    updatePageButtons(p);

    // Before setGroups() there are no group buttons, so setDev() may be called early and selects
    // nothing.
    if (buttons.isEmpty())
        return;
    // Selecting the first group of the page goes the way of a real release, through the filter.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The event is handled before sendEvent() returns, so the stack has already changed here.
    // Without groups the first button carries -1 and openGroup() swallows the release.
    QCoreApplication::sendEvent(buttons.first(), &release);
    // The release had no press before it and so does not check the button by itself.
    buttons.first()->setChecked(true);
}

void PageGroup::updatePageButtons(int page)
{
    // No page of groups counts as the first and the last: neither arrow has anywhere to go.
    const bool first = page <= 1;
    const bool last = page >= m_pageCount;
    const QString up = first ? QStringLiteral(":/image/PageUpNo.png") : QStringLiteral(":/image/PageUp.png");
    const QString down = last ? QStringLiteral(":/image/PageDnNo.png") : QStringLiteral(":/image/PageDn.png");
    if (first) {
        m_btnPageUp->setCheckable(false);
        m_btnPageUp->setCursor(Qt::ForbiddenCursor);
    }
    if (last) {
        m_btnPageDown->setCheckable(false);
        m_btnPageDown->setCursor(Qt::ForbiddenCursor);
    }
    m_btnPageUp->setStyleSheet(arrowStyle(up));
    m_btnPageDown->setStyleSheet(arrowStyle(down));
}

bool PageGroup::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    if (watched == m_btnPageUp && m_btnPageUp->isCheckable()) {
        Buzzer::instance()->beep();
        // No lower test is needed: on page 1 the arrow is not checkable, and showGroupPage()
        // clamps the number as well.
        showGroupPage(m_curPage - 1);
    } else if (watched == m_btnPageDown && m_btnPageDown->isCheckable()) {
        Buzzer::instance()->beep();
        showGroupPage(qMin(m_curPage + 1, m_pageCount));
    } else if (auto *button = qobject_cast<ToolButtonExt *>(watched)) {
        bool ok = false;
        const int g = button->property(kGid).toString().toInt(&ok);
        // Returning true ends the event here, so the button does not act on a release that opened
        // nothing.
        if (!ok || openGroup(g))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool PageGroup::openGroup(int index)
{
    // Also catches the -1 of an empty place. The index is good only for the current m_groups,
    // which is why showGroupPage() rewrites it after each reload.
    if (index < 0 || index >= m_groups.size())
        return true;
    const GroupStruct &group = m_groups.at(index);
    // A logout whose event has not arrived yet still closes the groups it hides.
    if (group.f9 > currentLevel())
        return true;

    const int f1 = group.f1;
    if (f1 == kPasswordGroup) {
        // The page is given the rights level of the group that opened it before it is shown. The
        // table takes its own level from the group in the signal.
        m_password->setWriteLevel(group.f9);
        m_stack->setCurrentIndex(PasswordPage);
    } else if (f1 == kIdentityGroup) {
        m_identity->setWriteLevel(group.f9);
        m_stack->setCurrentIndex(IdentityPage);
    } else if (opensEmptyPage(f1)) {
        m_stack->setCurrentIndex(EmptyPage);
    } else if (f1 == kPortGroup && (m_index < 2 || m_index > 4)) {
        // With an m_index of 2, 3 or 4 this group does not come here but opens in the parameter
        // table like an ordinary one.
        m_ports->setWriteLevel(group.f9);
        m_stack->setCurrentIndex(PortPage);
    } else {
        m_stack->setCurrentIndex(TablePage);
        // Reaches DataTabWidget::updateTabWidget(), which starts from the first page, so clicking
        // the group that is already open also goes back to its page 1.
        emit currentGroupChanged(group, m_dev);
    }
    return false;
}

bool PageGroup::event(QEvent *event)
{
    if (event->type() == QEvent::Type(eEventLanguage)) {
        retranslateUi();
        return true;
    }
    if (event->type() == QEvent::Type(eEventLogin)) {
        reloadGroups();
        return true;
    }
    return QWidget::event(event);
}

void PageGroup::showEvent(QShowEvent *event)
{
    Q_UNUSED(event)
}

// Uses the same index formula as showGroupPage() but touches only the texts. Calling
// showGroupPage() here would select the first group and close the page the user has open.
void PageGroup::retranslateUi()
{
    const QList<QAbstractButton *> buttons = m_buttonGroup->buttons();
    for (int i = 0; i < buttons.size(); ++i) {
        const int g = (m_curPage - 1) * m_btnsPerPage + i;
        buttons.at(i)->setText(g >= 0 && g < m_groups.size() ? word(m_groups.at(g).f1) : QString());
    }
}

void PageGroup::reloadGroups()
{
    // The user is refreshed before the filter in prependDefaultGroup() runs, since that compares
    // each group with m_user.auth.
    if (AppContext *context = AppContext::current())
        m_user = context->user;
    m_groups.clear();
    // The groups are fetched again because m_groups lacks those the former level could not see,
    // which a higher level must get back.
    QList<GroupStruct> fresh = settingsGroups(m_index);
    prependDefaultGroup(fresh);
    showGroupPage(1);
    // Nothing left to see: no page of the last user stays open, and the table stops reading.
    if (m_groups.isEmpty()) {
        // showGroupPage() cannot do this: with no groups its release is swallowed, and the stack
        // stays on the page that was open.
        m_stack->setCurrentIndex(EmptyPage);
        if (m_dataTab)
            m_dataTab->clearGroup();
    }
}
