/*
 * Drives the network settings page as an operator would, against a fake device that holds one JSON
 * value. Each test makes its own page, waits until the stored value has filled the fields, changes
 * something and presses the set button, then looks at the fields, the recorded writes and the
 * message boxes. The fake device and the application context are shared by all tests, so init puts
 * the stored value, the write status, the login and the box interval back before each one.
 */
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "CommunicateInterface.h"
#include "CustomEventType.h"
#include "LanguageInterface.h"
#include "boxanswer.h"
#include "fakecommunicate.h"
#include "p_keyboard.h"
#include "pagenetworkset.h"
#include "testcontext.h"
#include "textfit.h"

namespace {

// The panel's local device as far as the page sees it: variable 20043 read and written whole.
const int kNetworkId = 20043;

UserInfo user(int auth)
{
    UserInfo u;
    u.usr = QStringLiteral("SE");
    u.auth = auth;
    return u;
}

} // namespace

class TstPageNetWorkSet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void ipv4_data();
    void ipv4();
    void entries_data();
    void entries();
    void readShowsAndWritesCompactOrdered();
    void readStaticInCapitalsIsDhcp();
    void invalidStoredValueIsRefused();
    void nothingWritten_data();
    void nothingWritten();
    void refusedWriteIsReported();
    void dhcpMakesTheFieldsReadOnly();
    void languageChangeKeepsTheMode();
    void wordsFitAndScreenshots();

private:
    // Gives null when the page has no child of that name, and the callers use the result
    // unchecked, so renaming a field in the page means renaming it here.
    QLineEdit *field(PageNetWorkSet *page, const char *name) const
    {
        return page->findChild<QLineEdit *>(QString::fromLatin1(name));
    }
    QComboBox *modes(PageNetWorkSet *page) const { return page->findChild<QComboBox *>(QStringLiteral("m_boxTypeVal1")); }
    void enter(PageNetWorkSet *page, const char *name, const QString &text);
    QStringList pressSet(PageNetWorkSet *page, const QString &button);

    LanguageInterface *m_language = nullptr;
    FakeCommunicate m_device;
    // Declared after m_device so that it is destroyed first and the device outlives the window.
    // The language stays null until initTestCase has loaded the plugin, so no page may be made
    // before that.
    TestContext m_app{&m_device, nullptr};
};

void TstPageNetWorkSet::initTestCase()
{
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    m_language = programPlugin<LanguageInterface>(QStringLiteral("wordbook"));
    QVERIFY(m_language);
    m_language->setLanguage(1);
    m_app.context.language = m_language;
    m_device.byId = true;
    // The fake answers a read only when its id list is exactly this text; a page asking for more
    // ids at once would get no reply and its fields would stay unfilled.
    m_device.answeredIds = QString::number(kNetworkId);
    m_device.answerWrites = true;
    // An accepted write replaces the stored value. With a single id the fake keeps the text whole
    // instead of splitting it at commas, which JSON needs.
    m_device.writesStore = true;
    m_app.window.show();
}

// Runs before every test and every data row. The user is logged in before the page exists, so the
// page finds rights level 2 from the start, and the 15000 ms interval undoes the 100 ms that the
// self-close case sets.
void TstPageNetWorkSet::init()
{
    m_device.values[kNetworkId] = QStringLiteral("{\"addr\":\"192.168.1.100\",\"dns1\":\"\",\"dns2\":\"\",\"gateway\":\"192.168.1.1\","
                                   "\"ipways\":\"static\",\"netmask\":\"255.255.255.0\"}");
    m_device.writes.clear();
    m_device.reads.clear();
    m_device.writeSts = QStringLiteral("1");
    m_app.logIn(user(2));
    WgtMsgBox_H::setSelfCloseInterval(15000);
}

void TstPageNetWorkSet::ipv4_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("mask") << QStringLiteral("255.255.255.0") << true;
    // Leading zeros are allowed: 010 counts as a valid part.
    QTest::newRow("leading zero") << QStringLiteral("010.1.1.1") << true;
    QTest::newRow("zeros") << QStringLiteral("0.0.0.0") << true;
    QTest::newRow("256") << QStringLiteral("256.1.1.1") << false;
    QTest::newRow("three parts") << QStringLiteral("1.2.3") << false;
    QTest::newRow("five parts") << QStringLiteral("1.2.3.4.5") << false;
    QTest::newRow("leading blank") << QStringLiteral(" 1.2.3.4") << false;
    // A pattern ending in $ would let this through, because $ also matches just before a final
    // newline; the whole text has to match.
    QTest::newRow("trailing newline") << QStringLiteral("1.2.3.4\n") << false;
    QTest::newRow("minus") << QStringLiteral("-") << false;
    QTest::newRow("empty") << QString() << false;
}

void TstPageNetWorkSet::ipv4()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QCOMPARE(PageNetWorkSet::isIpv4(text), accepted);
}

// Clicks the field and, if that opened the shared keypad, hands over the text through the keypad's
// own signal, as if it had been typed there. The click has to return with the keypad still open,
// so this works only while the page opens it without waiting for it to close. If no keypad opens,
// nothing is entered and the caller sees the old text.
void TstPageNetWorkSet::enter(PageNetWorkSet *page, const char *name, const QString &text)
{
    QTest::mouseClick(field(page, name), Qt::LeftButton);
    P_KeyBoard *keypad = P_KeyBoard::instance();
    if (keypad->isVisible()) {
        emit keypad->sendInputBufferAreaText(text);
        keypad->reject();
    }
}

void TstPageNetWorkSet::entries_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("shown");
    QTest::newRow("address") << "m_leIpVal1" << "10.0.0.2" << "10.0.0.2";
    // Address and mask may not be left empty, so the former text comes back; the gateway may be
    // emptied. Invalid text restores the former value in either case.
    QTest::newRow("address emptied") << "m_leIpVal1" << "" << "192.168.1.100";
    QTest::newRow("address invalid") << "m_leIpVal1" << "10.0.0" << "192.168.1.100";
    QTest::newRow("mask emptied") << "m_leMaskVal1" << "" << "255.255.255.0";
    QTest::newRow("gateway emptied") << "m_leGatewayVal1" << "" << "";
    QTest::newRow("gateway invalid") << "m_leGatewayVal1" << "1.1.1.1.1" << "192.168.1.1";
    QTest::newRow("dns") << "m_leDns1Val" << "8.8.8.8" << "8.8.8.8";
}

void TstPageNetWorkSet::entries()
{
    QFETCH(QString, name);
    QFETCH(QString, entered);
    QFETCH(QString, shown);
    PageNetWorkSet page;
    page.show();
    // Runs the event loop until the read has filled the fields; an entry made earlier would not
    // start from the stored values that the rows expect.
    QTRY_COMPARE(field(&page, "m_leIpVal1")->text(), QStringLiteral("192.168.1.100"));
    // The temporary byte array lives until the end of the whole statement, so the pointer stays
    // valid during the call.
    enter(&page, name.toLatin1().constData(), entered);
    QCOMPARE(field(&page, name.toLatin1().constData())->text(), shown);
}

// Presses the set button and returns the texts of the boxes that appeared, in order. The answerer
// must exist before the click: it looks for boxes on a 20 ms timer, which fires only while an
// event loop runs, so the box has to run one inside click(). An empty button name leaves each box
// to close itself.
QStringList TstPageNetWorkSet::pressSet(PageNetWorkSet *page, const QString &button)
{
    BoxAnswer answer(&m_app.window, button);
    page->findChild<QPushButton *>(QStringLiteral("m_btnSet"))->click();
    QCoreApplication::processEvents();
    return answer.texts;
}

void TstPageNetWorkSet::readShowsAndWritesCompactOrdered()
{
    // Blanks, another key order, an unknown key and missing keys, all in one value. Missing ones
    // show as empty text and are written as "", the unknown one is dropped, and "Static" with a
    // capital counts as DHCP, index 1.
    m_device.values[kNetworkId] = QStringLiteral("{ \"netmask\" : \"255.0.0.0\", \"extra\": 5, \"addr\":\"10.0.0.2\",\"ipways\":\"Static\"}");
    PageNetWorkSet page;
    page.show();
    QTRY_COMPARE(field(&page, "m_leIpVal1")->text(), QStringLiteral("10.0.0.2"));
    QCOMPARE(field(&page, "m_leMaskVal1")->text(), QStringLiteral("255.0.0.0"));
    QCOMPARE(field(&page, "m_leGatewayVal1")->text(), QString());
    QCOMPARE(modes(&page)->currentIndex(), 1);
    const QStringList boxes = pressSet(&page, QStringLiteral("btnOk"));
    QCOMPARE(m_device.writes.size(), 1);
    QCOMPARE(m_device.writes.first().value,
             QStringLiteral("{\"addr\":\"10.0.0.2\",\"dns1\":\"\",\"dns2\":\"\",\"gateway\":\"\",\"ipways\":\"dhcp\",\"netmask\":\"255.0.0.0\"}"));
    // Earlier boxes are confirmed on the way, so the result is the last one.
    QCOMPARE(boxes.last(), m_language->getWord(QStringLiteral("strSetNetWorkSuccess")));
}

void TstPageNetWorkSet::readStaticInCapitalsIsDhcp()
{
    m_device.values[kNetworkId] = QStringLiteral("{\"addr\":\"10.0.0.2\",\"netmask\":\"255.0.0.0\",\"ipways\":\"STATIC\"}");
    PageNetWorkSet page;
    page.show();
    QTRY_COMPARE(modes(&page)->currentIndex(), 1);
    QVERIFY(field(&page, "m_leIpVal1")->isReadOnly());
}

// An invalid stored address is shown as it is, but pressing set must not send it back. The single
// box is the refusal, so no question comes before it, and its text may continue after the word,
// hence startsWith.
void TstPageNetWorkSet::invalidStoredValueIsRefused()
{
    m_device.values[kNetworkId] = QStringLiteral("{\"addr\":\"10.0.0.2; reboot\",\"netmask\":\"255.0.0.0\",\"ipways\":\"static\"}");
    PageNetWorkSet page;
    page.show();
    QTRY_COMPARE(field(&page, "m_leIpVal1")->text(), QStringLiteral("10.0.0.2; reboot"));
    const QStringList boxes = pressSet(&page, QStringLiteral("btnOk"));
    QVERIFY(m_device.writes.isEmpty());
    QCOMPARE(boxes.size(), 1);
    QVERIFY(boxes.first().startsWith(m_language->getWord(QStringLiteral("strNetInvalid"))));
}

void TstPageNetWorkSet::nothingWritten_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("dns conflict") << QStringLiteral("dns conflict");
    QTest::newRow("cancel") << QStringLiteral("cancel");
    QTest::newRow("box closes itself") << QStringLiteral("self-close");
    QTest::newRow("logged out") << QStringLiteral("logged out");
    QTest::newRow("logout while the box is open") << QStringLiteral("logout during");
}

void TstPageNetWorkSet::nothingWritten()
{
    QFETCH(QString, how);
    PageNetWorkSet page;
    page.show();
    QTRY_COMPARE(field(&page, "m_leIpVal1")->text(), QStringLiteral("192.168.1.100"));
    QString button = QStringLiteral("btnOk");
    if (how == QLatin1String("dns conflict")) {
        // Each address is valid alone and is accepted by its field; the clash is found only when
        // set is pressed.
        enter(&page, "m_leDns1Val", QStringLiteral("8.8.8.8"));
        enter(&page, "m_leDns2Val", QStringLiteral("8.8.8.8"));
    } else if (how == QLatin1String("cancel")) {
        button = QStringLiteral("btnCancel");
    } else if (how == QLatin1String("self-close")) {
        WgtMsgBox_H::setSelfCloseInterval(100);
        button.clear();
    } else if (how == QLatin1String("logged out")) {
        // The current user changes at once but the widgets' events are only posted, so the press
        // below comes before the page has heard of the logout.
        m_app.logOut();
    } else {
        // The zero timer fires at the first turn of an event loop, which comes once the box is
        // waiting. The logout therefore lands before the answerer's 20 ms timer presses OK, and
        // that late confirmation must not write.
        QTimer::singleShot(0, [this] { m_app.logOut(); });
    }
    const QStringList boxes = pressSet(&page, button);
    QVERIFY(m_device.writes.isEmpty());
    if (how == QLatin1String("dns conflict"))
        QCOMPARE(boxes, QStringList{m_language->getWord(QStringLiteral("strDNSConflict"))});
}

// The write does go out once, but the device answers it with status 0, so the last box must report
// the refusal rather than success.
void TstPageNetWorkSet::refusedWriteIsReported()
{
    m_device.writeSts = QStringLiteral("0");
    PageNetWorkSet page;
    page.show();
    QTRY_COMPARE(field(&page, "m_leIpVal1")->text(), QStringLiteral("192.168.1.100"));
    const QStringList boxes = pressSet(&page, QStringLiteral("btnOk"));
    QCOMPARE(m_device.writes.size(), 1);
    QCOMPARE(boxes.last(), m_language->getWord(QStringLiteral("strWriteRefused")));
}

void TstPageNetWorkSet::dhcpMakesTheFieldsReadOnly()
{
    PageNetWorkSet page;
    page.show();
    QTRY_COMPARE(field(&page, "m_leIpVal1")->text(), QStringLiteral("192.168.1.100"));
    // Changing the index from code emits currentIndexChanged but not activated, so the page has to
    // react to the former.
    modes(&page)->setCurrentIndex(1);
    for (const char *name : {"m_leIpVal1", "m_leMaskVal1", "m_leGatewayVal1", "m_leDns1Val", "m_leDns2Val"})
        QVERIFY(field(&page, name)->isReadOnly());
    QTest::mouseClick(field(&page, "m_leIpVal1"), Qt::LeftButton);
    QVERIFY(!P_KeyBoard::instance()->isVisible());
    pressSet(&page, QStringLiteral("btnOk"));
    QCOMPARE(QJsonDocument::fromJson(m_device.writes.last().value.toUtf8()).object().value("ipways").toString(),
             QStringLiteral("dhcp"));
}

// The stored mode is static and DHCP is chosen but not saved. Refilling a combo box with
// translated words can reset its index, which would lose that choice. The event is sent, not
// posted, so its effect can be checked at once.
void TstPageNetWorkSet::languageChangeKeepsTheMode()
{
    PageNetWorkSet page;
    page.show();
    QTRY_COMPARE(field(&page, "m_leIpVal1")->text(), QStringLiteral("192.168.1.100"));
    modes(&page)->setCurrentIndex(1);
    QEvent language{QEvent::Type(eEventLanguage)};
    QCoreApplication::sendEvent(&page, &language);
    QCOMPARE(modes(&page)->currentIndex(), 1);
    QVERIFY(field(&page, "m_leIpVal1")->isReadOnly());
}

void TstPageNetWorkSet::wordsFitAndScreenshots()
{
    // The window is the parent, so it still deletes the page if a check returns early; the delete
    // at the end covers the normal path.
    auto *page = new PageNetWorkSet(&m_app.window);
    page->setGeometry(0, 70, 1200, 650);
    page->show();
    QTRY_COMPARE(field(page, "m_leIpVal1")->text(), QStringLiteral("192.168.1.100"));
    const QStringList clipped = clippedTextsInLanguages(page, m_language);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
    // UPS_ARTIFACT_DIR must be defined as a string literal, since the file names below are joined
    // to it by the compiler.
    QDir().mkpath(QStringLiteral(UPS_ARTIFACT_DIR));
    QVERIFY(page->grab().save(QStringLiteral(UPS_ARTIFACT_DIR "/network_static.png")));
    modes(page)->setCurrentIndex(1);
    QVERIFY(page->grab().save(QStringLiteral(UPS_ARTIFACT_DIR "/network_dhcp.png")));
    delete page;
}

// The QApplication is made before the test object, which is necessary because m_app holds a
// QWidget.
QTEST_MAIN(TstPageNetWorkSet)
#include "tst_pagenetworkset.moc"
