#include "wgtleftmenubar.h"

#include <QEvent>

#include "CustomEventType.h"
#include "formmain.h"
#include "ui_wgttitlebar.h"

namespace {

struct MenuEntry {
    const char *textKey;
    const char *image1;   // not chosen
    const char *image2;   // chosen
};

const MenuEntry kSet0Menu[] = {
    {"strHome", ":/image/home1.png", ":/image/home2.png"},
    {"strCab", ":/image/cabinet1.png", ":/image/cabinet2.png"},
    {"strModule", ":/image/module1.png", ":/image/module2.png"},
    {"strLog", ":/image/record1.png", ":/image/record2.png"},
    {"strSet", ":/image/set1.png", ":/image/set2.png"},
    {"strControl", ":/image/operate1.png", ":/image/operate2.png"},
    {"strWaveform", ":/image/waveform1.png", ":/image/waveform2.png"},
};

const MenuEntry kOtherSetsMenu[] = {
    {"strHome", ":/image/home1.png", ":/image/home2.png"},
    {"strData", ":/image/cabinet1.png", ":/image/cabinet2.png"},
    {"strLog", ":/image/record1.png", ":/image/record2.png"},
    {"strSet", ":/image/set1.png", ":/image/set2.png"},
    {"strControl", ":/image/operate1.png", ":/image/operate2.png"},
};

} // namespace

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
    const MenuEntry *entries = nullptr;
    int count = 0;
    if (m_index == 0) {
        entries = kSet0Menu;
        count = int(sizeof(kSet0Menu) / sizeof(kSet0Menu[0]));
    } else if (m_index >= 1 && m_index <= 4) {
        entries = kOtherSetsMenu;
        count = int(sizeof(kOtherSetsMenu) / sizeof(kOtherSetsMenu[0]));
    } else {
        return;   // an unknown page set gets an empty strip
    }
    for (int id = 0; id < count; ++id) {
        ui->wgtMenu->addBottomBtn(id, QString::fromLatin1(entries[id].textKey),
                                  QString::fromLatin1(entries[id].image1), QString::fromLatin1(entries[id].image2));
    }
    ui->wgtMenu->setAlignment(Qt::AlignLeft);
    ui->wgtMenu->setButtonHidden(operationEntry(), true);
}

int wgtLeftMenuBar::operationEntry() const
{
    if (m_index == 0)
        return 5;
    if (m_index >= 1 && m_index <= 4)
        return 4;
    return -1;
}

bool wgtLeftMenuBar::userMayOperate()
{
    const FormMain *context = FormMain::instance();
    return context && context->m_user.auth >= 0;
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
    if (FormMain *context = FormMain::instance())
        context->setMenuIndex(0);
    ui->wgtMenu->selectButton(0);
    ui->wgtMenu->setButtonHidden(operationEntry(), true);
}

void wgtLeftMenuBar::parsePageIndex(int index)
{
    // Rights are checked again at the moment of the choice, not only on the last login event.
    if (index == operationEntry() && !userMayOperate()) {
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
