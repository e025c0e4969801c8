/*
 * Loads the login plug-in and tests it from outside, by calls to LoginManageInterface and by
 * reading and rewriting the user file on disk between them. PasswordHash and AttemptThrottle are
 * also tested directly, with Python's hashlib as an independent reference for the key derivation.
 * The plug-in starts from a file of default accounts, replaces bare MD5 digests by salted hashes,
 * and holds up an account after repeated failures. The user file and the plug-in's failure counts
 * outlive each test, so many tests first restore a known file, or end with a successful login to
 * clear a count.
 */
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPluginLoader>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <limits>
#include <sys/resource.h>
#include <sys/stat.h>

#include "AttemptThrottle.h"
#include "LoginManageInterface.h"
#include "PasswordHash.h"
#include "Tool.h"

namespace {

// The initial passwords of the shipped accounts, as the README names them.
struct Shipped {
    const char *usr;
    const char *password;
    const char *nick;
    int auth;
    const char *visit;
};
// Same order as the defaults file, which getAllUser() is expected to keep. The row count 5 and the
// list of names are written out in several tests, so a new account has to be added there too.
const Shipped kShipped[] = {
    {"feserve", "Serve-2847", "engineer", 4, ""},
    {"FE", "Factory-6193", "factory", 3, ""},
    {"SE", "Service-3752", "service", 2, ""},
    {"admin", "Admin-9416", "admin", 1, ""},
    {"user", "User-5028", "user", 0, "00000000000000002000000"},
};

// Gives 32 lower-case hex digits of the UTF-8 text. This is the form in which a password appears
// in a bare "pwd" entry and in UserInfo::pwd, and this text, not the password, is what PBKDF2 is
// run on.
QString md5(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Follows the current directory at the time of the call. initTestCase() passes the same customer
// folder to the plug-in, so nothing may change the directory during the run.
QString userFile()
{
    return QDir::current().absoluteFilePath("customer/data/usrInfo.txt");
}

// Lies beside the test program, not in UPS_APP_DIR, so that tests can delete and restore it
// without touching the delivered copy.
QString defaultsFile()
{
    return QCoreApplication::applicationDirPath() + "/usrInfo.defaults.txt";
}

// A file that cannot be opened reads as empty, so tests that need to tell the two apart ask
// QFile::exists().
QByteArray fileText()
{
    QFile file(userFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Text that is no JSON array gives an empty array, so callers that expect entries should check the
// size.
QJsonArray fileEntries()
{
    return QJsonDocument::fromJson(fileText()).array();
}

// The "pwd" texts still in the file: bare digests that a secured file must not hold.
QStringList bareDigests()
{
    QStringList digests;
    for (const QJsonValue &v : fileEntries()) {
        const QString pwd = v.toObject().value("pwd").toString();
        if (!pwd.isEmpty())
            digests.append(pwd);
    }
    return digests;
}

// Each write gets a later time stamp, so the plug-in sees the change even at the same size.
void writeUserFile(const QByteArray &content)
{
    // Counts over the whole run: the third write is stamped three seconds ahead of the clock, so
    // two writes within the same second still differ.
    static int step = 0;
    QFile file(userFile());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), qint64(content.size()));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(++step), QFileDevice::FileModificationTime));
}

// Bytes travel as hex in both directions, since a program argument cannot hold a zero byte. A
// missing Python, an error exit or more than 20 seconds gives an empty result, which callers must
// not mistake for a hash.
QByteArray pythonPbkdf2(const QByteArray &password, const QByteArray &salt, int rounds, int length)
{
    QProcess python;
    python.start(UPS_PYTHON, {"-c",
        "import hashlib, sys; print(hashlib.pbkdf2_hmac('sha256', bytes.fromhex(sys.argv[1]), "
        "bytes.fromhex(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])).hex())",
        password.toHex(), salt.toHex(), QString::number(rounds), QString::number(length)});
    if (!python.waitForFinished(20000) || python.exitCode() != 0)
        return QByteArray();
    return QByteArray::fromHex(python.readAllStandardOutput().trimmed());
}

// Keeps the nine permission bits and drops the file type, so the result compares directly with an
// octal mode such as 0600, read and write for the owner alone. A path that cannot be examined
// gives -1, which equals no mode.
int fileMode(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

// Filled with values that no account in these tests has. If they are still there after a refused
// checkUser(), the call wrote nothing of the account into the caller's record.
UserInfo sentinel()
{
    UserInfo info;
    info.usr = "untouched";
    info.auth = 99;
    return info;
}

} // namespace

// Slots run in declared order, and some build on earlier ones: shippedAccounts() needs the
// delivered passwords unchanged, and resetCopyIsSecured() expects the "SE" password that
// modifyThenCheck() set to be gone.
class TstLoginManage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pbkdf2MatchesPython_data();
    void pbkdf2MatchesPython();
    void userFileWrittenFromDefaultsAndSecured();
    void shippedAccounts_data();
    void shippedAccounts();
    void refusals_data();
    void refusals();
    void modifyThenCheck();
    void modifyRefusesBadInput();
    void failedSaveKeepsAccounts();
    void resetCopyIsSecured();
    void emptySecretAndForeignEntries();
    void storedSecrets_data();
    void storedSecrets();
    void constantTimeEqual_data();
    void constantTimeEqual();
    void unreadableFileLosesNothing();
    void damagedFileIsResetWithTheDeliveredCode_data();
    void damagedFileIsResetWithTheDeliveredCode();
    void readableFileKeepsItsServiceCode();
    void unknownAccountTakesTheSameWork();
    void noDefaultsNoAccounts();
    void attemptThrottle_data();
    void attemptThrottle();
    void failedAttemptsWait();
    void fewerRoundsAreUpgradedAtLogin();

private:
    // For tests that need just yes or no. Each wrong password given here counts towards the wait
    // of that account, so a test with several failures has to mind how many follow one another.
    bool check(const QString &usr, const QString &pwd)
    {
        UserInfo info;
        return m_login->checkUser(usr, pwd, info);
    }

    QPluginLoader m_loader;
    // Part of the plug-in's root object, which the library owns; one object serves the whole run.
    LoginManageInterface *m_login = nullptr;
};

// The folder is named in the environment before the library is loaded, so the plug-in finds it
// however early it looks. Both files are removed first: the user file so that the plug-in has to
// create it, the defaults because QFile::copy() refuses to overwrite.
void TstLoginManage::initTestCase()
{
    qputenv("UPS_CUSTOMER_DIR", QDir::current().absoluteFilePath("customer").toUtf8());
    QFile::remove(userFile());
    QFile::remove(defaultsFile());
    QVERIFY(QFile::copy(UPS_APP_DIR "/usrInfo.defaults.txt", defaultsFile()));

    m_loader.setFileName(QStringLiteral(UPS_APP_DIR "/libloginmanage.so"));
    QVERIFY2(m_loader.load(), qPrintable(m_loader.errorString()));
    QCOMPARE(m_loader.metaData().value("IID").toString(), QStringLiteral("LoginManageInterface.Plugin.InterfacePlugin"));
    // qobject_cast passes a null object through as null, so the one check below covers both a
    // failed load of the root object and a wrong type.
    m_login = qobject_cast<LoginManageInterface *>(m_loader.instance());
    QVERIFY(m_login);
}

void TstLoginManage::pbkdf2MatchesPython_data()
{
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QByteArray>("salt");
    QTest::addColumn<int>("rounds");
    QTest::addColumn<int>("length");

    QTest::newRow("one round") << QByteArray("password") << QByteArray("salt") << 1 << 32;
    QTest::newRow("two rounds") << QByteArray("password") << QByteArray("salt") << 2 << 32;
    QTest::newRow("4096 rounds") << QByteArray("password") << QByteArray("salt") << 4096 << 32;
    // SHA-256 yields 32 bytes per block, so 40 bytes take the first block whole and 8 bytes of the
    // second.
    QTest::newRow("two blocks, cut") << QByteArray("passwordPASSWORDpassword")
                                     << QByteArray("saltSALTsaltSALTsaltSALTsaltSALTsalt") << 4096 << 40;
    // The lengths are given because a plain literal would end at its zero byte: 4 + 1 + 4 = 9 and
    // 2 + 1 + 2 = 5.
    QTest::newRow("zero bytes") << QByteArray("pass\0word", 9) << QByteArray("sa\0lt", 5) << 4096 << 16;
    // HMAC first hashes a key that is longer than the 64-byte block of SHA-256. The 100 bytes take
    // that path, and 64 bytes of output fill two blocks exactly.
    QTest::newRow("key longer than a block") << QByteArray(100, 'k') << QByteArray(16, '\x5a') << 3 << 64;
    // Same shape as a stored account: the MD5 text as password, a salt of 16 bytes and a result of
    // 32.
    QTest::newRow("stored form") << md5("Admin-9416").toUtf8() << QByteArray::fromHex("00112233445566778899aabbccddeeff")
                                 << 50 << 32;
}

void TstLoginManage::pbkdf2MatchesPython()
{
    QFETCH(QByteArray, password);
    QFETCH(QByteArray, salt);
    QFETCH(int, rounds);
    QFETCH(int, length);

    const QByteArray expected = pythonPbkdf2(password, salt, rounds, length);
    // Catches a failed Python run, which returns no bytes, before the results are compared.
    QCOMPARE(expected.size(), length);
    QCOMPARE(PasswordHash::pbkdf2Sha256(password, salt, rounds, length).toHex(), expected.toHex());

    // RFC 7914, section 11, first PBKDF2-HMAC-SHA256 vector.
    QCOMPARE(PasswordHash::pbkdf2Sha256("passwd", "salt", 1, 64).toHex(),
             QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                        "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"));
}

// initTestCase() removed the user file, so this first getAllUser() makes the plug-in write it from
// the defaults. By the time the call returns, the digests must already be replaced on disk, not at
// some later login.
void TstLoginManage::userFileWrittenFromDefaultsAndSecured()
{
    QCOMPARE(m_login->getAllUser(), (QStringList{"feserve", "FE", "SE", "admin", "user"}));
    QVERIFY(QFile::exists(userFile()));
    QVERIFY(bareDigests().isEmpty());
    const QByteArray text = fileText();
    // Searches the raw text, so a digest left under any other member name would be found as well.
    for (const Shipped &s : kShipped)
        QVERIFY2(!text.contains(md5(s.password).toLatin1()), s.usr);
    const QJsonArray entries = fileEntries();
    QCOMPARE(entries.size(), 5);
    QSet<QString> salts;
    for (const QJsonValue &v : entries) {
        const QJsonObject o = v.toObject();
        // 64 hex digits stand for the 32 bytes of the derived key.
        QCOMPARE(o.value("hash").toString().size(), 64);
        QCOMPARE(o.value("rounds").toInt(), PasswordHash::kRounds);
        salts.insert(o.value("salt").toString());
    }
    QCOMPARE(salts.size(), 5);   // a salt of its own per account
}

void TstLoginManage::shippedAccounts_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < 5; ++i)
        QTest::newRow(kShipped[i].usr) << i;
}

void TstLoginManage::shippedAccounts()
{
    QFETCH(int, index);
    const Shipped &s = kShipped[index];

    UserInfo info;
    QVERIFY(m_login->checkUser(s.usr, s.password, info));
    QCOMPARE(info.usr, QString(s.usr));
    // The digest is handed back to the caller although the file no longer holds it.
    QCOMPARE(info.pwd, md5(s.password));
    QCOMPARE(info.nick, QString(s.nick));
    QCOMPARE(info.cell, QString());
    QCOMPARE(info.email, QString());
    QCOMPARE(info.auth, s.auth);
    QCOMPARE(info.visit, QString(s.visit));
}

void TstLoginManage::refusals_data()
{
    QTest::addColumn<QString>("usr");
    QTest::addColumn<QString>("pwd");

    // One character off. The rows below also pin down that neither names nor passwords are trimmed
    // or compared without regard to case.
    QTest::newRow("wrong password") << "admin" << "Admin-9417";
    QTest::newRow("other account's password") << "admin" << "User-5028";
    QTest::newRow("password in other case") << "admin" << "admin-9416";
    QTest::newRow("password with a blank") << "admin" << "Admin-9416 ";
    // Knowing the MD5 text must not be enough: given as a password it is digested once more and no
    // longer fits.
    QTest::newRow("the digest itself") << "admin" << md5("Admin-9416");
    QTest::newRow("empty password") << "admin" << "";
    QTest::newRow("account name in other case") << "ADMIN" << "Admin-9416";
    QTest::newRow("unknown account") << "nobody" << "Admin-9416";
}

void TstLoginManage::refusals()
{
    QFETCH(QString, usr);
    QFETCH(QString, pwd);

    UserInfo info = sentinel();
    QVERIFY(!m_login->checkUser(usr, pwd, info));
    QCOMPARE(info.usr, QStringLiteral("untouched"));
    QCOMPARE(info.auth, 99);
    // Six rows fail for "admin", and the fifth failure in a row would start a wait. Without a
    // success in between, later rows would be refused because of the wait and not because of their
    // password.
    QVERIFY(check("admin", "Admin-9416"));   // and ends the run of failures
}

void TstLoginManage::modifyThenCheck()
{
    UserInfo se;
    QVERIFY(m_login->checkUser("SE", "Service-3752", se));
    // modifyUser() takes the digest, not the password. The other fields go back as checkUser()
    // filled them.
    se.pwd = md5("New pass 1");
    QVERIFY(m_login->modifyUser(se));

    QVERIFY(check("SE", "New pass 1"));
    QVERIFY(!check("SE", "Service-3752"));
    QVERIFY(check("FE", "Factory-6193"));   // other accounts keep theirs
    QVERIFY(bareDigests().isEmpty());
    QVERIFY(!fileText().contains(md5("New pass 1").toLatin1()));
    QCOMPARE(m_login->getAllUser().size(), 5);
}

// Each call has one thing wrong: an empty digest, a text that is no digest, then a proper digest
// for a name that does not exist. The login at the end shows that the refused calls left the
// password of "user" alone.
void TstLoginManage::modifyRefusesBadInput()
{
    UserInfo info;
    info.usr = "user";
    info.pwd = "";
    QVERIFY(!m_login->modifyUser(info));
    info.pwd = "not a digest";
    QVERIFY(!m_login->modifyUser(info));
    info.usr = "nobody";
    info.pwd = md5("x");
    QVERIFY(!m_login->modifyUser(info));
    QVERIFY(check("user", "User-5028"));
}

void TstLoginManage::failedSaveKeepsAccounts()
{
    QVERIFY(check("FE", "Factory-6193"));
    const QByteArray before = fileText();
    UserInfo fe;
    fe.usr = "FE";
    fe.pwd = md5("New pass 2");

    // No file may grow past 100 bytes: the rewritten user file cannot reach the disk whole.
    rlimit saved{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
    // Only the soft limit is lowered. The hard limit stays as it was, which lets the process raise
    // the soft one again without special rights.
    rlimit small = saved;
    small.rlim_cur = 100;
    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that the
    // plug-in can report, so this has to come before the limit is set.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    // The result is only checked after the limit and the signal handler are restored. A failing
    // QVERIFY here would return at once and leave the 100-byte limit on for the remaining tests.
    const bool stored = m_login->modifyUser(fe);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!stored);
    // Byte for byte the old file: neither cut short nor emptied. The logins that follow show that
    // the accounts in use were not switched to the new password either.
    QCOMPARE(fileText(), before);
    QVERIFY(check("FE", "Factory-6193"));
    QVERIFY(!check("FE", "New pass 2"));
    QCOMPARE(m_login->getAllUser().size(), 5);
}

void TstLoginManage::resetCopyIsSecured()
{
    // The login dialog's reset: the defaults copied over the user file.
    QVERIFY(Tool::fileCreateFromRes(userFile(), QIODevice::WriteOnly, defaultsFile()));
    // Proves that the copy arrived with its five bare digests, without which the later check for
    // none would say nothing.
    QCOMPARE(bareDigests().size(), 5);

    QVERIFY(check("SE", "Service-3752"));
    // This password came from modifyThenCheck(); the reset must have dropped it, in memory as well
    // as on disk.
    QVERIFY(!check("SE", "New pass 1"));
    QVERIFY(bareDigests().isEmpty());
    QVERIFY(!fileText().contains(md5("Service-3752").toLatin1()));
}

// Puts a number, a nameless object and a repeated name among the accounts. Such entries are not
// listed, but they must survive when the plug-in writes the file.
void TstLoginManage::emptySecretAndForeignEntries()
{
    const QString digest = md5("pw");
    writeUserFile(QJsonDocument(QJsonArray{
        7,
        QJsonObject{{"usr", "nopw"}, {"pwd", ""}, {"nick", "n"}, {"auth", 1}},
        QJsonObject{{"usr", "nohash"}, {"pwd", ""}, {"salt", "00ff"}, {"hash", ""}, {"rounds", 10}},
        QJsonObject{{"usr", "acc"}, {"pwd", digest}, {"nick", "first"}, {"auth", 2}},
        QJsonObject{{"usr", "acc"}, {"pwd", md5("other")}, {"nick", "second"}},
        QJsonObject{{"nick", "no name"}},
    }).toJson());

    QCOMPARE(m_login->getAllUser(), (QStringList{"nopw", "nohash", "acc"}));
    // An account without a secret admits nobody, not even with an empty password. "nohash" tests
    // the same for the salted form, where an empty stored hash must not count as a match.
    QVERIFY(!check("nopw", ""));
    QVERIFY(!check("nopw", "pw"));
    QVERIFY(!check("nohash", ""));
    UserInfo info;
    QVERIFY(m_login->checkUser("acc", "pw", info));   // the first entry of a name counts
    QCOMPARE(info.nick, QStringLiteral("first"));
    QVERIFY(!check("acc", "other"));

    info.pwd = md5("pw2");
    QVERIFY(m_login->modifyUser(info));
    QVERIFY(check("acc", "pw2"));
    const QJsonArray entries = fileEntries();
    QCOMPARE(entries.size(), 6);   // entries that are not accounts stay in the file
    QCOMPARE(entries.at(0).toInt(), 7);
    QCOMPARE(entries.at(5).toObject().value("nick").toString(), QStringLiteral("no name"));
    // Covers the second "acc" entry too: its digest has to be replaced although no login can reach
    // it.
    QVERIFY(bareDigests().isEmpty());
}

// One account in the file, its secret as a row gives it; the password is "pw".
void TstLoginManage::storedSecrets_data()
{
    QTest::addColumn<int>("rounds");
    QTest::addColumn<QByteArray>("hash");
    QTest::addColumn<bool>("accepted");

    const QByteArray digest = md5("pw").toUtf8();
    const QByteArray salt = QByteArray::fromHex("a1b2c3d4e5f60718293a4b5c6d7e8f90");
    // The hashes come from Python and not from PasswordHash, so a mistake in the class cannot
    // confirm itself.
    auto hashOf = [&](int rounds) { return pythonPbkdf2(digest, salt, rounds, 32); };
    // Flips the lowest bit of one byte in a copy; the rest of the hash stays right.
    auto changed = [](QByteArray hash, int at) {
        hash[at] = char(hash.at(at) ^ 0x01);
        return hash;
    };
    const QByteArray good = hashOf(PasswordHash::kRounds);
    QTest::newRow("rounds of new secrets") << PasswordHash::kRounds << good << true;
    // The hash was made with 3 rounds, so deriving with kRounds instead would refuse the right
    // password.
    QTest::newRow("the stored round count is used") << 3 << hashOf(3) << true;
    QTest::newRow("last byte differs") << PasswordHash::kRounds << changed(good, 31) << false;
    QTest::newRow("first byte differs") << PasswordHash::kRounds << changed(good, 0) << false;
    QTest::newRow("ninth byte differs") << PasswordHash::kRounds << changed(good, 8) << false;
    QTest::newRow("hash one byte short") << PasswordHash::kRounds << good.left(31) << false;
    // A true hash, but a round count past the cap is refused before any work is done...
    QTest::newRow("one round past the cap") << PasswordHash::kMaxRounds + 1 << hashOf(PasswordHash::kMaxRounds + 1) << false;
    // ...so an edited file cannot stall every login.
    QTest::newRow("largest round count") << std::numeric_limits<int>::max() << good << false;
    // Zero and negative counts must lead to a refusal, not to a derivation that does no work.
    QTest::newRow("no rounds") << 0 << good << false;
    QTest::newRow("negative rounds") << -16000 << good << false;
}

void TstLoginManage::storedSecrets()
{
    QFETCH(int, rounds);
    QFETCH(QByteArray, hash);
    QFETCH(bool, accepted);
    // Without this, a failed Python run would look like a refused secret and let the rows that
    // expect a refusal pass.
    QVERIFY(!hash.isEmpty());
    writeUserFile(QJsonDocument(QJsonArray{QJsonObject{
        {"usr", "acc"}, {"pwd", ""}, {"salt", "a1b2c3d4e5f60718293a4b5c6d7e8f90"},
        {"hash", QString::fromLatin1(hash.toHex())}, {"rounds", rounds}, {"auth", 2}}}).toJson());
    // An account stays listed even when its secret cannot be used; only the login is refused.
    QCOMPARE(m_login->getAllUser(), QStringList{"acc"});
    QCOMPARE(check("acc", "pw"), accepted);
    QVERIFY(!check("acc", "pw2"));
}

void TstLoginManage::constantTimeEqual_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<bool>("equal");

    const QByteArray digest = QByteArray::fromHex("00112233445566778899aabbccddeeff0123456789abcdeffedcba9876543210");
    // Flips the given bits in the byte at that index, so index 31 is the last byte of the digest.
    auto changed = [&](int at, char bit) {
        QByteArray other = digest;
        other[at] = char(other.at(at) ^ bit);
        return other;
    };
    QTest::newRow("same digest") << digest << QByteArray(digest) << true;
    QTest::newRow("last byte differs") << digest << changed(31, 0x01) << false;
    // The top bit makes the byte negative where char is signed, which must not get lost when the
    // differences are gathered.
    QTest::newRow("last byte's top bit differs") << digest << changed(31, char(0x80)) << false;
    QTest::newRow("ninth byte differs") << digest << changed(8, 0x10) << false;
    QTest::newRow("first byte differs") << digest << changed(0, 0x01) << false;
    QTest::newRow("prefix") << digest << digest.left(31) << false;
    // Longer by a zero byte, so the length is the sole difference. A comparison that treats
    // missing bytes as zero would call the two equal.
    QTest::newRow("longer") << digest << digest + '\0' << false;
    QTest::newRow("both empty") << QByteArray() << QByteArray() << true;
    QTest::newRow("one empty") << digest << QByteArray() << false;
}

void TstLoginManage::constantTimeEqual()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(bool, equal);
    QCOMPARE(PasswordHash::constantTimeEqual(a, b), equal);
    // Run both ways round, because the shorter text can be on either side.
    QCOMPARE(PasswordHash::constantTimeEqual(b, a), equal);
}

// A file that cannot be parsed is not treated like a missing one: no accounts, no login, and no
// defaults written over it. Its bytes stay as they were until someone asks for a reset.
void TstLoginManage::unreadableFileLosesNothing()
{
    const QByteArray broken("[{\"usr\": \"admin\", \"pwd\": ");
    writeUserFile(broken);
    QVERIFY(m_login->getAllUser().isEmpty());
    QVERIFY(!check("admin", "Admin-9416"));
    QCOMPARE(fileText(), broken);
}

void TstLoginManage::damagedFileIsResetWithTheDeliveredCode_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("account");   // an account of the file, refused or not
    QTest::addColumn<bool>("accountWorks");

    QTest::newRow("garbage") << QByteArray("\x00\xffnot an account list") << "admin" << false;
    QTest::newRow("truncated") << QByteArray("[{\"usr\": \"admin\", \"pwd\": ") << "admin" << false;
    QTest::newRow("empty list") << QByteArray("[]") << "admin" << false;
    QTest::newRow("empty file") << QByteArray() << "admin" << false;
    QTest::newRow("an object") << QByteArray("{\"usr\": \"admin\"}") << "admin" << false;
    QTest::newRow("no service account")
        << QJsonDocument(QJsonArray{QJsonObject{{"usr", "acc"}, {"pwd", md5("pw")}, {"auth", 1}}}).toJson()
        << "acc" << true;
    // A service account whose secret cannot be checked would refuse its code and the reset.
    const QJsonObject account{{"usr", "acc"}, {"pwd", md5("pw")}, {"auth", 1}};
    const QString salt = QStringLiteral("a1b2c3d4e5f60718293a4b5c6d7e8f90");
    const QString hash = QString(64, QLatin1Char('5'));
    // The rounds are a double, as in JSON, so that 1e12 can be written although it does not fit an
    // int.
    const struct {
        const char *name;
        QString salt;
        QString hash;
        double rounds;
    } unusable[] = {
        {"service rounds far beyond the cap", salt, hash, 1e12},
        {"service salt not hexadecimal", QStringLiteral("a1b2c3d4e5f60718293a4b5c6d7e8fzz"), hash, 20000},
        {"service hash one digit short", salt, hash.left(63), 20000},
        {"service hash of 31 bytes", salt, hash.left(62), 20000},
    };
    // The service account comes first with its unusable secret, followed by a sound "acc". That
    // account must keep working even though the file counts as damaged.
    for (const auto &u : unusable) {
        const QJsonObject service{{"usr", "feserve"}, {"pwd", ""}, {"salt", u.salt}, {"hash", u.hash},
                                  {"rounds", u.rounds}, {"auth", 4}};
        QTest::newRow(u.name) << QJsonDocument(QJsonArray{service, account}).toJson() << "acc" << true;
    }
}

void TstLoginManage::damagedFileIsResetWithTheDeliveredCode()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, account);
    QFETCH(bool, accountWorks);
    const QString aside = userFile() + ".bad";
    // A copy left by the row before would make the later comparison meaningless.
    QFile::remove(aside);
    writeUserFile(content);

    QVERIFY(m_login->userFileDamaged());
    // Must follow userFileDamaged(), which reads the file and may rewrite it. Bytes taken earlier
    // would still show the digest of "acc" and differ from the copy set aside.
    const QByteArray before = fileText();   // digests of a readable list are secured at once
    QCOMPARE(check(account, account == "acc" ? "pw" : "Admin-9416"), accountWorks);
    // The delivered service code opens the reset, and nothing else does.
    UserInfo info = sentinel();
    // One digit off, and refused without touching the record, so a damaged file does not admit
    // just any code.
    QVERIFY(!m_login->checkUser("feserve", "Serve-2848", info));
    QCOMPARE(info.auth, 99);
    QVERIFY(m_login->checkUser("feserve", "Serve-2847", info));
    QCOMPARE(info.usr, QStringLiteral("feserve"));
    QCOMPARE(info.auth, 4);

    QVERIFY(m_login->resetUserFile());
    QVERIFY(!m_login->userFileDamaged());
    QCOMPARE(m_login->getAllUser(), (QStringList{"feserve", "FE", "SE", "admin", "user"}));
    // Besides proving the delivered passwords, these logins end the runs of failures that the rows
    // leave behind, such as the refused "admin" above.
    for (const Shipped &s : kShipped)
        QVERIFY2(check(s.usr, s.password), s.usr);
    QVERIFY(bareDigests().isEmpty());
    QFile kept(aside);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // The copy must hold the file as it was just before the reset, so its accounts can still be
    // recovered by hand.
    QCOMPARE(kept.readAll(), before);
    QCOMPARE(fileMode(userFile()), 0600);
    QCOMPARE(fileMode(aside), 0600);
}

// Counterpart to the damaged file: while the list is sound, the delivered code stops working once
// it was changed. A reset brings it back, and sets nothing aside.
void TstLoginManage::readableFileKeepsItsServiceCode()
{
    QFile::remove(userFile());
    QFile::remove(userFile() + ".bad");
    // With the file gone, this call makes the plug-in write it anew from the defaults, so
    // modifyUser() finds "feserve".
    QCOMPARE(m_login->getAllUser().size(), 5);
    UserInfo service;
    service.usr = "feserve";
    service.pwd = md5("Changed-1111");
    QVERIFY(m_login->modifyUser(service));

    QVERIFY(!m_login->userFileDamaged());
    QVERIFY(!check("feserve", "Serve-2847"));
    QVERIFY(check("feserve", "Changed-1111"));
    QVERIFY(m_login->resetUserFile());
    QVERIFY(!QFile::exists(userFile() + ".bad"));   // nothing damaged to keep
    QVERIFY(check("feserve", "Serve-2847"));
    QCOMPARE(fileMode(userFile()), 0600);
}

// Compares the time of a refused login for a known and an unknown name. If unknown names were
// turned down without deriving a hash, the quick answer would tell which accounts exist.
void TstLoginManage::unknownAccountTakesTheSameWork()
{
    QCOMPARE(m_login->getAllUser().size(), 5);
    // The faster of a few tries each, so a busy machine does not decide.
    auto fastest = [this](const QString &usr) {
        qint64 best = std::numeric_limits<qint64>::max();
        // No more than four tries: after five failures in a row a login is refused unchecked, and
        // such a quick refusal would win as the fastest time.
        for (int k = 0; k < 4; ++k) {
            QElapsedTimer clock;
            clock.start();
            check(usr, "Wrong-0000");
            best = qMin(best, clock.nsecsElapsed());
        }
        return best;
    };
    const qint64 known = fastest("admin");
    const qint64 unknown = fastest("nobody");
    // The unknown name must take more than half as long: against 40 ms for "admin", 15 ms fails
    // and 30 ms passes. The wide margin allows for noise in the timing.
    QVERIFY2(unknown * 2 > known, qPrintable(QString("%1 ns against %2 ns").arg(unknown).arg(known)));
    QVERIFY(check("admin", "Admin-9416"));
}

void TstLoginManage::noDefaultsNoAccounts()
{
    QVERIFY(QFile::remove(userFile()));
    QVERIFY(QFile::remove(defaultsFile()));
    QVERIFY(m_login->getAllUser().isEmpty());
    QVERIFY(!check("admin", "Admin-9416"));
    // The plug-in must not leave an empty user file behind, which would later count as damaged
    // instead of missing.
    QVERIFY(!QFile::exists(userFile()));

    // Once the defaults are back, a missing user file is written from them again.
    QVERIFY(QFile::copy(UPS_APP_DIR "/usrInfo.defaults.txt", defaultsFile()));
    QCOMPARE(m_login->getAllUser().size(), 5);
    QVERIFY(check("admin", "Admin-9416"));
    QVERIFY(bareDigests().isEmpty());
}

// From the fifth failure on the wait is 1000 ms, doubled with each further one: thirteen give 1000
// * 2^8 = 256000. Fourteen would give 512000 and are held at 300000.
void TstLoginManage::attemptThrottle_data()
{
    QTest::addColumn<int>("failures");   // in a row, the last at 10 s
    QTest::addColumn<qint64>("later");   // ms after the last one
    QTest::addColumn<qint64>("waitMs");
    QTest::newRow("four: checked at once") << 4 << qint64(0) << qint64(0);
    QTest::newRow("five: one second") << 5 << qint64(0) << qint64(1000);
    // The wait runs from the last failure: 1000 - 400 = 600 ms are left.
    QTest::newRow("five, 400 ms on") << 5 << qint64(400) << qint64(600);
    QTest::newRow("five, a second on") << 5 << qint64(1000) << qint64(0);
    QTest::newRow("six: doubled") << 6 << qint64(0) << qint64(2000);
    QTest::newRow("seven") << 7 << qint64(0) << qint64(4000);
    QTest::newRow("thirteen") << 13 << qint64(0) << qint64(256000);
    QTest::newRow("fourteen: the cap") << 14 << qint64(0) << qint64(300000);
    // Doubling without a bound would overflow long before this count, so the cap has to hold here
    // too.
    QTest::newRow("ten thousand: the cap") << 10000 << qint64(0) << qint64(300000);
    QTest::newRow("ten thousand, the cap on") << 10000 << qint64(300000) << qint64(0);
}

void TstLoginManage::attemptThrottle()
{
    QFETCH(int, failures);
    QFETCH(qint64, later);
    QFETCH(qint64, waitMs);
    AttemptThrottle throttle;
    // The times are handed in, so no test has to sleep. Failures lie 1 ms apart and end at 10000:
    // five of them run from 9996 to 10000, ten thousand start at 1.
    for (int i = 0; i < failures; ++i)
        throttle.failed("SE", 10000 - (failures - 1 - i));
    QCOMPARE(throttle.waitMs("SE", 10000 + later), waitMs);
    QCOMPARE(throttle.waitMs("se", 10000 + later), qint64(0));   // names count apart
    throttle.succeeded("SE");
    QCOMPARE(throttle.waitMs("SE", 10000 + later), qint64(0));
    // One failure short of a wait. Had the success cleared only the wait and not the count, these
    // would add to the old failures and start a new one.
    for (int i = 0; i < AttemptThrottle::kFreeAttempts - 1; ++i)
        throttle.failed("SE", 20000);
    QCOMPARE(throttle.waitMs("SE", 20000), qint64(0));   // counted afresh after the success
}

// Five wrong passwords in a row: the right one is refused unchecked until the wait has
// passed, then accepted; other accounts are not held up.
void TstLoginManage::failedAttemptsWait()
{
    QFile::remove(userFile());
    QCOMPARE(m_login->getAllUser().size(), 5);
    for (int i = 0; i < AttemptThrottle::kFreeAttempts; ++i) {
        // Stays 0 ahead of the fifth try as well: the wait starts after that failure, not before
        // it. "SE" must therefore arrive here with no failures pending.
        QCOMPARE(m_login->attemptWait("SE"), 0);
        QVERIFY(!check("SE", "Wrong-0000"));
    }
    // attemptWait() counts in seconds, so the first wait of 1000 ms reads as 1.
    QCOMPARE(m_login->attemptWait("SE"), 1);
    QVERIFY(!check("SE", "Service-3752"));
    QCOMPARE(m_login->attemptWait("FE"), 0);
    QVERIFY(check("FE", "Factory-6193"));

    // Asks again until the wait is over, for 3 seconds at most. The login right after it must
    // succeed, so a remaining fraction of a second may not be reported as 0.
    QTRY_COMPARE_WITH_TIMEOUT(m_login->attemptWait("SE"), 0, 3000);
    QVERIFY(check("SE", "Service-3752"));
    // Four failures after a success start no wait, which shows that the plug-in passes successful
    // logins on to its count.
    for (int i = 0; i < AttemptThrottle::kFreeAttempts - 1; ++i)
        QVERIFY(!check("SE", "Wrong-0000"));
    QCOMPARE(m_login->attemptWait("SE"), 0);
    QVERIFY(check("SE", "Service-3752"));
}

// An account kept with fewer rounds than new secrets get is stored again, with a salt of its
// own, at its next successful login; a refused one is left as it is.
void TstLoginManage::fewerRoundsAreUpgradedAtLogin()
{
    const QByteArray salt = QByteArray::fromHex("a1b2c3d4e5f60718293a4b5c6d7e8f90");
    // "pwd" is empty and the hash is valid, so reading the file gives no cause to rewrite it. A
    // change can then only come from the login.
    const QJsonObject old{{"usr", "feserve"}, {"pwd", ""}, {"salt", QString::fromLatin1(salt.toHex())},
                          {"hash", QString::fromLatin1(pythonPbkdf2(md5("pw").toUtf8(), salt, 16000, 32).toHex())},
                          {"rounds", 16000}, {"auth", 4}};
    writeUserFile(QJsonDocument(QJsonArray{old}).toJson());
    QVERIFY(!check("feserve", "pw2"));
    QCOMPARE(fileEntries().first().toObject(), old);

    // Only a successful login can raise the rounds, since the old hash cannot be converted and the
    // right password is needed to derive a new one.
    QVERIFY(check("feserve", "pw"));
    const QJsonObject now = fileEntries().first().toObject();
    QCOMPARE(now.value("rounds").toInt(), PasswordHash::kRounds);
    QVERIFY(now.value("salt").toString() != old.value("salt").toString());
    // The other members of the entry have to survive the rewrite.
    QCOMPARE(now.value("auth").toInt(), 4);
    QVERIFY(check("feserve", "pw"));
    QVERIFY(!check("feserve", "pw2"));
    // Now that the entry has kRounds, a further login must leave it alone, salt included;
    // otherwise each login would write the file.
    QCOMPARE(fileEntries().first().toObject(), now);
    // A round count past the cap is refused, so a cap below kRounds would lock out the accounts
    // the plug-in stores itself.
    QVERIFY(PasswordHash::kMaxRounds > PasswordHash::kRounds);
}

// Supplies main() with a QCoreApplication, which defaultsFile() needs for its path.
QTEST_GUILESS_MAIN(TstLoginManage)
#include "tst_loginmanage.moc"
