/*
 * Fills a menu from the table of its page set and passes the user's choices on as page numbers. A
 * button's id is its entry's index in that table, so the same number picks the page. The entry
 * marked loggedInOnly starts hidden and is shown or hidden by updateRights(), which runs at
 * construction and on every login event. A choice of that entry is checked against the rights once
 * more before it is announced.
 */
#include "wgtleftmenubar.h"

#include <QEvent>

#include "CustomEventType.h"
#include "appcontext.h"
#include "pagesets.h"
#include "ui_wgttitlebar.h"

wgtLeftMenuBar::wgtLeftMenuBar(int index, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::wgttitlebar)
    , m_index(index)
{
    ui->setupUi(this);
    connect(ui->wgtMenu, &WgtMenuBar::btnClicked, this, &wgtLeftMenuBar::parsePageIndex);
    ui->wgtMenu->setDirection(1);
    buildMenu();
    updateRights();
}

wgtLeftMenuBar::~wgtLeftMenuBar()
{
    delete ui;
}

void wgtLeftMenuBar::buildMenu()
{
    const QVector<PageEntry> &entries = PageSets::entries(m_index);
    if (entries.isEmpty())
        return;   // an unknown page set gets an empty strip
    for (int id = 0; id < entries.size(); ++id) {
        const PageEntry &entry = entries.at(id);
        ui->wgtMenu->addBottomBtn(id, QString::fromLatin1(entry.textKey), QString::fromLatin1(entry.image1),
                                  QString::fromLatin1(entry.image2));
    }
    ui->wgtMenu->setAlignment(Qt::AlignLeft);
    ui->wgtMenu->setButtonHidden(operationEntry(), true);
}

// Finds the first entry marked loggedInOnly, index 5 in set 0 and 4 in sets 1 to 4; -1 when the
// set has no entries.
int wgtLeftMenuBar::operationEntry() const
{
    const QVector<PageEntry> &entries = PageSets::entries(m_index);
    for (int id = 0; id < entries.size(); ++id) {
        if (entries.at(id).loggedInOnly)
            return id;
    }
    return -1;
}

bool wgtLeftMenuBar::userMayOperate()
{
    const AppContext *context = AppContext::current();
    // Without a context nobody counts as logged in; a level of 0 is already enough.
    return context && context->user.auth >= 0;
}

void wgtLeftMenuBar::setCurrentIndex(int index)
{
    ui->wgtMenu->clickButton(index);
}

void wgtLeftMenuBar::updateRights()
{
    if (userMayOperate()) {
        ui->wgtMenu->setButtonHidden(operationEntry(), false);
        return;
    }
    // Logged out: back to the overview page, quietly, before the operation entry goes.
    emit sigMenuIndex(0);
    // The selection moves to entry 0 before the hiding, so the hidden entry does not stay the
    // chosen one.
    ui->wgtMenu->selectButton(0);
    ui->wgtMenu->setButtonHidden(operationEntry(), true);
}

void wgtLeftMenuBar::parsePageIndex(int index)
{
    // Rights are checked again at the moment of the choice, not only on the last login event.
    if (index == operationEntry() && !userMayOperate()) {
        // The rights have gone since the entry was shown: this returns to page 0 and hides it, and
        // no page change is announced.
        updateRights();
        return;
    }
    emit sigCurPageChange(index);
}

bool wgtLeftMenuBar::event(QEvent *e)
{
    if (e->type() == QEvent::Type(eEventLogin)) {
        updateRights();
        return true;
    }
    return QWidget::event(e);
}
