/*
 * Handles the screen saver settings, the storage display and the setting of the clocks. The screen
 * saver values are loaded once at construction; each later change goes through saveSetting, and
 * postScreenSaverEvent announces it only after the save worked. Storage figures, version and the
 * date picker are refreshed at each show instead. Setting the time takes the picker's value, sets
 * the panel's clocks and then sends the same moment to the device. The waiting time is entered
 * through the shared keypad, opened by the event filter.
 */
#include "sysfunction.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMouseEvent>
#include <QSettings>
#include <QStorageInfo>

#include "Buzzer.h"
#include "CustomEventType.h"
#include "DataFolders.h"
#include "RequestRecord.h"
#include "Tool.h"
#include "commandwrite.h"
#include "appcontext.h"
#include "p_keyboard.h"
#include "ui_sysfunction.h"
#include "wgtmsgbox_h.h"
#include "words.h"

namespace {

// Loading and saving share these keys; the part before the slash becomes the section name in the
// INI file.
const QString kEnableKey = QStringLiteral("user_Info/screenSaver_enable");
const QString kIntervalKey = QStringLiteral("user_Info/screenSaver_interval");

// The device clock holds minute, second, hour, day, month and year - 2000.
QString deviceClockValue(const QDateTime &when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    // The order has to follow the numbers 20024 to 20029 in the write request. 5 March 2024,
    // 14:07:09 gives "7,9,14,5,3,24", without leading zeros.
    return QStringLiteral("%1,%2,%3,%4,%5,%6")
        .arg(t.minute()).arg(t.second()).arg(t.hour()).arg(d.day()).arg(d.month()).arg(d.year() - 2000);
}

} // namespace

SysFunction::SysFunction(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_SysFunction)
{
    // setupUi, called in here, creates the widgets that the lines below use.
    initUi();
    m_lineEdits.append(ui->lineEditTimeVal);
    ui->lineEditTimeVal->installEventFilter(this);
    // Connected after the settings were loaded, so loading writes nothing back.
    connect(ui->btnScrSaverEabele, &Switch::btnState, this, &SysFunction::onBtnClicked);
    connect(ui->btnSetTime, &QPushButton::clicked, this, &SysFunction::onBtnSetTimeClicked);
}

SysFunction::~SysFunction()
{
    delete ui;
}

void SysFunction::initUi()
{
    ui->setupUi(this);
    QFont font;
    font.setPixelSize(18);
    for (QWidget *w : std::initializer_list<QWidget *>{
             ui->lblScreenSaver, ui->lblScrSaverName, ui->lblTimeName, ui->lblMemName, ui->lblmem,
             ui->lblMemsurplus, ui->lblMemtotal, ui->lblSDName, ui->lblSDsurplus, ui->lblSDtotal,
             ui->lblSDtotalVal, ui->lblsysInfo, ui->lineEditTimeVal, ui->lblSDsurplusVal, ui->lblDatetime,
             ui->btnSetTime, ui->lblCurrTime, ui->lblWebVer, ui->lblWebVerVal})
        w->setFont(font);
    for (QLabel *label : {ui->lblSDsurplusVal, ui->lblSDtotalVal, ui->lblMemsurplusVal, ui->lblMemtotalVal})
        label->setText(QStringLiteral("0"));
    // Plain text keeps QLabel from treating a version string that looks like markup as rich text.
    ui->lblWebVerVal->setTextFormat(Qt::PlainText);
    retranslateUi();
    loadScreenSaverSettings();
    showWebVersion();
    // Decided once: a card mounted later is not shown.
    ui->wgtSD->setVisible(QFileInfo::exists(DataFolders::sdCardDir()));
}

void SysFunction::retranslateUi()
{
    const QString colon = QStringLiteral(":");
    ui->lblScreenSaver->setText(word("strSceenSaveFun"));
    ui->lblScrSaverName->setText(word("strSceenSaveSwitch"));
    ui->lblTimeName->setText(word("strSceenSaveWaitTime"));
    ui->lblMemName->setText(word("strMemory"));
    ui->lblmem->setText(word("strMemInfo"));
    ui->lblMemsurplus->setText(word("strMemAvailable") + colon);
    ui->lblMemtotal->setText(word("strTotal") + colon);
    ui->lblSDName->setText(word("strSDCard"));
    ui->lblSDsurplus->setText(word("strMemAvailable") + colon);
    ui->lblSDtotal->setText(word("strTotal") + colon);
    ui->lblsysInfo->setText(word("strHelp"));
    ui->lblWebVer->setText(word("strFwVer") + colon);
    ui->lblDatetime->setText(word("strDateTime"));
    ui->btnSetTime->setText(word("strSet"));
    ui->lblCurrTime->setText(word("strCurDatetime") + colon);
}

void SysFunction::loadScreenSaverSettings()
{
    // These values apply when there is no settings file. If the file exists but either value is
    // blank, both fall back together: enable "1" with no interval ends up as "0" and "3".
    QString enable = QStringLiteral("0");
    QString interval = QStringLiteral("3");
    const QString file = DataFolders::panelSettingsFile();
    if (QFileInfo::exists(file)) {
        QSettings settings(file, QSettings::IniFormat);
        enable = settings.value(kEnableKey).toString();
        interval = settings.value(kIntervalKey).toString();
    }
    if (enable.simplified().isEmpty() || interval.simplified().isEmpty()) {
        enable = QStringLiteral("0");
        interval = QStringLiteral("3");
    }
    // Any text other than "1" or "0" leaves the switch in the state it already has.
    if (enable == QLatin1String("1"))
        ui->btnScrSaverEabele->setBtnState(true);
    else if (enable == QLatin1String("0"))
        ui->btnScrSaverEabele->setBtnState(false);
    ui->lineEditTimeVal->setText(interval);
}

void SysFunction::showWebVersion()
{
    const AppContext *context = AppContext::current();
    ui->lblWebVerVal->setText(context ? context->webVersion : QString());
}

SysFunction::StorageView SysFunction::storageView(qint64 totalBytes, qint64 availableBytes, int power,
                                                  const QString &unit)
{
    // A volume that reports no size shows 0, never a division by zero.
    StorageView view;
    // The divisor is 1024 multiplied power times: 1048576 for power 2. With power 3, a total of
    // 4294967296 bytes and 1073741824 available become "4.0G" and "1.0G", and usedPercent is (4 -
    // 1) / 4 * 100 = 75.
    double scale = 1;
    for (int i = 0; i < power; ++i)
        scale *= 1024;
    const double total = totalBytes > 0 ? totalBytes / scale : 0;
    // Available space is limited to the range from 0 to the total, so the percentage stays between
    // 0 and 100 even if a volume reports a negative or too large figure.
    const double available = totalBytes > 0 && availableBytes > 0 ? qMin(availableBytes, totalBytes) / scale : 0;
    view.available = QString::number(available, 'f', 1) + unit;
    view.total = QString::number(total, 'f', 1) + unit;
    // Calculated from the unrounded sizes and cut to a whole number, so 66.7 becomes 66.
    view.usedPercent = total > 0 ? int((total - available) / total * 100) : 0;
    return view;
}

void SysFunction::memInfoQStorageInfo()
{
    QStorageInfo storage = QStorageInfo::root();
    storage.refresh();
    const StorageView root = storageView(storage.bytesTotal(), storage.bytesAvailable(), 2, QStringLiteral("M"));
    ui->lblMemsurplusVal->setText(root.available);
    ui->lblMemtotalVal->setText(root.total);
    ui->progressBar->setValue(root.usedPercent);

    // Only a volume mounted at the card's folder is the card: an empty mount folder (or none)
    // would report the volume it lies on.
    const QString cardDir = QDir(DataFolders::sdCardDir()).canonicalPath();
    // The same object is pointed at the card's folder, so the root figures have to be shown before
    // this line.
    storage.setPath(DataFolders::sdCardDir());
    storage.refresh();
    // canonicalPath resolves links, which the comparison with rootPath needs, and is empty for a
    // folder that does not exist. If the check fails, both sizes go in as 0 and the labels show
    // "0.0G".
    const bool mounted = !cardDir.isEmpty() && storage.isValid() && storage.isReady() && storage.rootPath() == cardDir;
    const StorageView card = storageView(mounted ? storage.bytesTotal() : 0, mounted ? storage.bytesAvailable() : 0,
                                         3, QStringLiteral("G"));
    ui->lblSDsurplusVal->setText(card.available);
    ui->lblSDtotalVal->setText(card.total);
    ui->progressBar_2->setValue(card.usedPercent);

    // The picker starts at the current time on each show, so a date picked earlier but not set is
    // dropped.
    ui->dateTimeEdit->setDateTime(QDateTime::currentDateTime());
}

bool SysFunction::saveSetting(const QString &key, const QVariant &value)
{
    QSettings settings(DataFolders::panelSettingsFile(), QSettings::IniFormat);
    settings.setValue(key, value);
    // QSettings may delay writing. sync() forces it now, so that status() reports a failed write
    // while the caller can still react; on false the user has already seen the message.
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return true;
    message(word("strSaveFail"));
    return false;
}

void SysFunction::onBtnClicked(bool statue)
{
    Buzzer::instance()->beep();
    // The event is posted after the save, so a receiver that reads the file finds the new value.
    if (saveSetting(kEnableKey, statue ? 1 : 0))
        postScreenSaverEvent();
}

void SysFunction::postScreenSaverEvent()
{
    const QWidgetList widgets = QApplication::allWidgets();
    // The event must come from new, because postEvent takes ownership and deletes it after
    // delivery. It goes to one widget, whichever is first in the list, and is handled later from
    // the event loop.
    if (!widgets.isEmpty())
        QCoreApplication::postEvent(widgets.first(), new QEvent(QEvent::Type(eEventScreenSaver)));
}

bool SysFunction::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    // Only edits listed in m_lineEdits open the keypad; a new input needs both the list entry and
    // the filter installed.
    if (event->type() != QEvent::MouseButtonRelease || !edit || !m_lineEdits.contains(edit))
        return QWidget::eventFilter(watched, event);
    Buzzer::instance()->beep();
    P_KeyBoard *keypad = P_KeyBoard::instance();
    connect(keypad, &P_KeyBoard::sendInputBufferAreaText, keypad,
            [this](const QString &text) { onWaitingTimeEntered(text); }, Qt::DirectConnection);
    keypad->setShowPos(edit->mapToGlobal(QPoint(0, 0)), edit->width(), edit->height());
    keypad->show();
    return true;
}

void SysFunction::onWaitingTimeEntered(const QString &text)
{
    // Text that the digit filter refuses is dropped without a message, and the old value stays.
    if (!Tool::Stringfilter(text, eStrfilterDigits))
        return;
    const uint minutes = text.toUInt();
    // Accepts 1 to 60. toUInt gives 0 for an empty text or a number too large for uint, so the
    // first test catches those too. "05" is refused for its leading zero, and "61" for the upper
    // limit.
    if (minutes == 0 || text.startsWith(QLatin1Char('0')) || minutes > 60) {
        message(word("strScreensaverTime"));
        return;
    }
    // Saving comes before showing, so the field never displays a new waiting time that failed to
    // reach the file.
    if (!saveSetting(kIntervalKey, text))
        return;
    ui->lineEditTimeVal->setText(text);
    postScreenSaverEvent();
}

void SysFunction::onBtnSetTimeClicked(bool clicked)
{
    Q_UNUSED(clicked)
    Buzzer::instance()->beep();
    // An explicit OK and a logged-in user at the moment the box closed; then the panel's
    // clocks, then the UPS clock, stopping at the first failure.
    if (CommandWrite::ask(QStringLiteral("strConfirm")) != CommandWrite::Answer::Ok || !CommandWrite::permitted(0))
        return;
    // Read after the confirmation and used for both steps, so the panel and the device receive the
    // same moment.
    const QDateTime when = ui->dateTimeEdit->getDateTime();
    bool ok = SystemClock::set(when, m_runner);
    if (ok) {
        const RequestRecord write = RequestRecord::write(QStringLiteral("20024-20029"), deviceClockValue(when),
                                                         Tool::uniqueNumber());
        // Any outcome other than Accepted counts as a failure, so the success message needs both
        // steps to have worked.
        ok = CommandWrite::write(write) == CommandWrite::Outcome::Accepted;
    }
    message(ok ? word("strUpdateSuc") + QStringLiteral("!") : word("strUpdateFail"));
}

void SysFunction::message(const QString &text)
{
    WgtMsgBox_H box(text, eMsgInfo, AppContext::dialogParent());
    box.exec();
}

bool SysFunction::event(QEvent *event)
{
    // Renews the fixed texts only; measured values, the version and the waiting time are left
    // alone.
    if (event->type() == QEvent::Type(eEventLanguage)) {
        retranslateUi();
        return true;
    }
    return QWidget::event(event);
}

void SysFunction::showEvent(QShowEvent *event)
{
    // Free space, version and time can change while the page is hidden, so they are fetched again
    // here; the screen saver settings are not reloaded.
    QWidget::showEvent(event);
    memInfoQStorageInfo();
    showWebVersion();
}
