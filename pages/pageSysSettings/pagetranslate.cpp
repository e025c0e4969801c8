/*
 * Shows a grid of language buttons and switches the language when one is clicked. Button ids in
 * the group equal language ids, so a click leads straight to language_switch, which marks the
 * button, passes the id to setLanguageId and hands it to the language object of the application
 * context, if there is one. m_curLanguage decides which button is highlighted and is read afresh
 * at each show.
 */
#include "pagetranslate.h"

#include <QButtonGroup>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyleOption>
#include <QToolButton>

#include "LanguageInterface.h"
#include "appcontext.h"
#include "configini.h"
#include "ui_pagetranslate.h"

namespace {
constexpr int kButtons = 14;
}

PageTranslate::PageTranslate(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::PageTranslate)
    , m_buttonGroup(new QButtonGroup(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    QFont font;
    font.setPixelSize(18);
    for (int id = 0; id < kButtons; ++id) {
        // Object names count from 1 and ids from 0, so id 3 belongs to "lan_4". The form has to
        // contain lan_1 to lan_14, since each button is used right after the lookup.
        auto *button = findChild<QToolButton *>(QStringLiteral("lan_%1").arg(id + 1));
        button->setFont(font);
        m_buttonGroup->addButton(button, id);
        button->setEnabled(id == 0);
    }
    // The active language, not the system locale: the one chosen at start or last.
    m_curLanguage = currentLanguageId();
    // With m_maxLanguageId at 2, ids 0 to 2 get a name and an icon and are enabled; the rest stay
    // disabled. The second condition keeps the loop within the existing buttons.
    for (int id = 0; id <= m_maxLanguageId && id < kButtons; ++id) {
        QAbstractButton *button = m_buttonGroup->button(id);
        button->setEnabled(true);
        button->setText(getLanguageName(id));
        button->setIcon(QIcon(QPixmap(getLanguageIcon(id))));
    }
    applyButtonStyles();
    ui->pageControl->setTotalPage(1);
    ui->pageControl->setCurrentPage(m_curPage);
    connect(m_buttonGroup, QOverload<int>::of(&QButtonGroup::buttonClicked), this, &PageTranslate::language_switch);
}

PageTranslate::~PageTranslate()
{
    delete ui;
}

void PageTranslate::applyButtonStyles()
{
    for (int id = 0; id < kButtons; ++id) {
        const bool current = id == m_curLanguage;
        const QString border = current ? QStringLiteral("107,175,99") : QStringLiteral("218,218,218");
        const QString text = current ? QStringLiteral("107,175,99") : QStringLiteral("0,0,0");
        m_buttonGroup->button(id)->setStyleSheet(
            QStringLiteral("background-color: rgba(85, 170, 255, 0);border:2px solid rgb(%1);border-radius:0px;"
                           "padding-left: 150px;color: rgb(%2);")
                .arg(border, text));
    }
}

void PageTranslate::language_switch(int id)
{
    // A click on the active language does nothing, so the steps below run for real changes only.
    if (id == m_curLanguage || id == -1)
        return;
    m_curLanguage = id;
    applyButtonStyles();
    setLanguageId(id);
    AppContext *context = AppContext::current();
    if (context && context->language)
        context->language->setLanguage(id);
}

void PageTranslate::paintEvent(QPaintEvent *event)
{
    // A QWidget subclass has to draw PE_Widget itself, or a style sheet background set on it would
    // not appear.
    Q_UNUSED(event)
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void PageTranslate::showEvent(QShowEvent *event)
{
    // The language may have changed while the page was hidden, so the highlight is renewed before
    // it is seen.
    m_curLanguage = currentLanguageId();
    applyButtonStyles();
    QWidget::showEvent(event);
}
