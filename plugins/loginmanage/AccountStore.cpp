/*
 * Keeps the accounts of a JSON user file in memory, in step with the disk, and writes changes
 * back. refresh() compares the file's stamp with the remembered one; when they differ, load()
 * rebuilds the entry array, the name index and the damage flag. Bare digests found on the way
 * become salted secrets, and save() writes the whole array back. Writes go through writePrivate(),
 * which replaces the file in one step. The accessors answer from memory, so a caller runs
 * refresh() first to see a file changed on disk.
 */
#include "AccountStore.h"

#include <QLoggingCategory>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QSaveFile>

#include <cmath>


Q_LOGGING_CATEGORY(lcAccounts, "plugin.loginmanage")

namespace {

const QString kPwd = QStringLiteral("pwd");
const QString kSalt = QStringLiteral("salt");
const QString kHash = QStringLiteral("hash");
const QString kRounds = QStringLiteral("rounds");
const QString kUsr = QStringLiteral("usr");

// ok tells a file that cannot be opened from one that is merely empty; both return no bytes.
QByteArray readAll(const QString &path, bool *ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    return *ok ? file.readAll() : QByteArray();
}

// QByteArray::fromHex skips what is no digit: checked first, so nothing is read loosely.
bool isHex(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^([0-9a-fA-F]{2})+$"));
    // The + asks for at least one pair of digits, so an empty or missing field is refused too.
    return re.match(text).hasMatch();
}

} // namespace

const QString AccountStore::kServiceAccount = QStringLiteral("feserve");

AccountStore::AccountStore(const QString &userFile, const QString &defaultsFile)
    : m_userFile(userFile)
    , m_defaultsFile(defaultsFile)
{
}

AccountStore::Stamp AccountStore::currentStamp() const
{
    const QFileInfo info(m_userFile);
    Stamp stamp;
    stamp.exists = info.isFile();
    if (stamp.exists) {
        stamp.modified = info.lastModified().toMSecsSinceEpoch();
        stamp.size = info.size();
    }
    return stamp;
}

void AccountStore::refresh()
{
    Stamp stamp = currentStamp();
    if (!stamp.exists) {
        if (writeFromDefaults())
            qCInfo(lcAccounts) << "user file written from the defaults:" << m_userFile;
        else
            qCWarning(lcAccounts) << "user file missing and not written from" << m_defaultsFile;
        // Taken again after the write: load() holds no accounts while the stamp says there is no
        // file.
        stamp = currentStamp();
    }
    if (m_loaded && stamp == m_stamp)
        return;
    // Taken before the read, so a file changed while load() reads it, without load() saving,
    // differs at the next call and is read again.
    m_stamp = stamp;
    m_loaded = true;
    load();
}

void AccountStore::load()
{
    // Emptied before anything can fail, so an early return leaves no account of the previous
    // content accepted.
    m_entries = QJsonArray();
    m_index.clear();
    m_names.clear();
    m_damaged = false;
    if (!m_stamp.exists)
        return;

    QFile file(m_userFile);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcAccounts) << "cannot read the user file" << m_userFile;
        return;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray()) {
        // Left as it is on disk: no account is accepted until it is mended or reset.
        qCWarning(lcAccounts) << "the user file is not a list of accounts:" << m_userFile;
        m_damaged = true;
        return;
    }

    m_entries = doc.array();
    bool converted = false;
    for (int i = 0; i < m_entries.size(); ++i) {
        // An element that is no object becomes an empty one here: it yields neither name nor
        // digest, and the array keeps it unchanged.
        QJsonObject entry = m_entries.at(i).toObject();
        const QString usr = entry.value(kUsr).toString();
        // Of two entries with the same name the first wins; the later one stays in the array but
        // cannot be reached by name.
        if (!usr.isEmpty() && !m_index.contains(usr)) {
            m_index.insert(usr, i);
            m_names.append(usr);
        }

        // Every digest goes, also one of an entry that is shadowed or not an account.
        const QString digest = entry.value(kPwd).toString().trimmed().toLower();
        if (!digest.isEmpty()) {
            storeSecret(entry, PasswordHash::makeSecret(digest));
            // entry is a copy, so the changed object has to be put back into the array.
            m_entries[i] = entry;
            converted = true;
        }
    }
    // Runs after the conversion, when a converted entry already has its salt, hash and rounds.
    for (const QString &usr : qAsConst(m_names)) {
        const QString problem = secretProblem(m_entries.at(m_index.value(usr)).toObject());
        if (problem.isEmpty())
            continue;
        // Refused at every login; without a service account to check, the reset opens.
        qCWarning(lcAccounts).noquote() << "the account" << usr << "of the user file" << m_userFile
                                        << "cannot be checked:" << problem;
        m_damaged = m_damaged || usr == kServiceAccount;
    }
    if (!m_index.contains(kServiceAccount)) {
        qCWarning(lcAccounts) << "the user file has no" << kServiceAccount << "account:" << m_userFile;
        m_damaged = true;
    }
    // One write covers all converted entries. If it fails, the secrets in memory still serve the
    // logins.
    if (converted) {
        if (save())
            qCInfo(lcAccounts) << "user file passwords secured:" << m_userFile;
        else
            qCWarning(lcAccounts) << "cannot write the secured user file" << m_userFile;
    }
}

bool AccountStore::save()
{
    if (!writePrivate(m_userFile, QJsonDocument(m_entries).toJson(QJsonDocument::Indented)))
        return false;
    // The write changed the file's time and size; without the new stamp the next refresh() would
    // load it again.
    m_stamp = currentStamp();
    return true;
}

// Copies the defaults byte for byte, bare digests included; the load() that follows in both
// callers turns them into secrets.
bool AccountStore::writeFromDefaults()
{
    bool ok = false;
    const QByteArray defaults = readAll(m_defaultsFile, &ok);
    return ok && writePrivate(m_userFile, defaults);
}

bool AccountStore::writePrivate(const QString &path, const QByteArray &bytes)
{
    // A folder that could not be made shows up as a failed open below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Set on the file written beside the target, so the target is never readable by others.
    // Qt 5 commits a file whose buffered bytes failed to reach the disk: flush first.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    // Until the commit the target keeps its former content, so a failure at any earlier step loses
    // nothing.
    return file.commit();
}

bool AccountStore::resetFromDefaults()
{
    // Brings m_damaged up to date with the file as it is now.
    refresh();
    if (m_damaged) {
        bool ok = false;
        const QByteArray old = readAll(m_userFile, &ok);
        const QString aside = m_userFile + QStringLiteral(".bad");
        // The copy must succeed before the defaults go over the original. A later damaged file
        // replaces an earlier copy.
        if (!ok || !writePrivate(aside, old)) {
            qCWarning(lcAccounts) << "the damaged user file could not be kept as" << aside;
            return false;
        }
        qCWarning(lcAccounts) << "the damaged user file" << m_userFile << "is kept as" << aside;
    }
    if (!writeFromDefaults())
        return false;
    // Forces the load even if the new file happens to have the same time and size as the old one.
    m_loaded = false;
    refresh();
    return true;
}

// Reads the defaults file at each call and leaves the members alone. The first entry named usr
// decides; info is written only on success.
bool AccountStore::defaultsAccept(const QString &usr, const QString &md5Digest, UserInfo *info) const
{
    bool ok = false;
    // An unreadable file or one without an array gives an empty list here, and so a refusal.
    const QJsonArray entries = QJsonDocument::fromJson(readAll(m_defaultsFile, &ok)).array();
    for (const QJsonValue &v : entries) {
        const QJsonObject entry = v.toObject();
        if (entry.value(kUsr).toString() != usr)
            continue;
        const QString digest = entry.value(kPwd).toString().trimmed().toLower();
        // The form is checked first: an empty "pwd" would otherwise equal an empty digest.
        if (!PasswordHash::isMd5Hex(digest)
            || !PasswordHash::constantTimeEqual(digest.toLatin1(), md5Digest.toLatin1()))
            return false;
        *info = infoOf(entry);
        return true;
    }
    return false;
}

// Replaces just these four fields, so the others survive. The emptied "pwd" keeps load() from
// converting the entry again.
void AccountStore::storeSecret(QJsonObject &entry, const PasswordHash::Secret &secret)
{
    entry.insert(kPwd, QString());
    entry.insert(kSalt, QString::fromLatin1(secret.salt.toHex()));
    entry.insert(kHash, QString::fromLatin1(secret.hash.toHex()));
    entry.insert(kRounds, secret.rounds);
}

// An unknown name gives position -1, for which at() returns an undefined value, and so an info
// with empty fields.
UserInfo AccountStore::account(const QString &usr) const
{
    return infoOf(m_entries.at(m_index.value(usr, -1)).toObject());
}

UserInfo AccountStore::infoOf(const QJsonObject &entry)
{
    UserInfo info;
    info.usr = entry.value(kUsr).toString();
    info.nick = entry.value(QStringLiteral("nick")).toString();
    info.cell = entry.value(QStringLiteral("cell")).toString();
    info.email = entry.value(QStringLiteral("email")).toString();
    info.auth = entry.value(QStringLiteral("auth")).toInt();
    info.visit = entry.value(QStringLiteral("visit")).toString();
    return info;
}

QString AccountStore::secretProblem(const QJsonObject &entry)
{
    const QString salt = entry.value(kSalt).toString();
    const QString hash = entry.value(kHash).toString();
    // A missing or non-numeric field reads as 0, which the range check refuses.
    const double rounds = entry.value(kRounds).toDouble();
    if (!isHex(salt))
        return QStringLiteral("its salt is no hexadecimal text");
    if (!isHex(hash) || hash.size() != 2 * PasswordHash::kHashBytes)
        return QStringLiteral("its hash is not %1 hexadecimal digits").arg(2 * PasswordHash::kHashBytes);
    // With a cap of 200000, 20000 passes while 0, 1.5 and 200001 are refused; toInt() in secret()
    // relies on a whole number.
    if (!(rounds >= 1 && rounds <= PasswordHash::kMaxRounds) || rounds != std::floor(rounds))
        return QStringLiteral("its rounds are not a whole number from 1 to %1").arg(PasswordHash::kMaxRounds);
    return QString();
}

PasswordHash::Secret AccountStore::secret(const QString &usr) const
{
    const QJsonObject entry = m_entries.at(m_index.value(usr, -1)).toObject();
    PasswordHash::Secret secret;
    if (!secretProblem(entry).isEmpty())
        return secret;   // accepts nothing
    secret.salt = QByteArray::fromHex(entry.value(kSalt).toString().toLatin1());
    secret.hash = QByteArray::fromHex(entry.value(kHash).toString().toLatin1());
    secret.rounds = entry.value(kRounds).toInt();
    return secret;
}

bool AccountStore::setPassword(const QString &usr, const QString &md5Digest)
{
    const int i = m_index.value(usr, -1);
    if (i < 0)
        return false;
    // Kept so that a failed write can be undone in memory.
    const QJsonValue previous = m_entries.at(i);
    QJsonObject entry = previous.toObject();
    storeSecret(entry, PasswordHash::makeSecret(md5Digest));
    m_entries[i] = entry;
    if (save())
        return true;
    m_entries[i] = previous;   // the account keeps the password that is on disk
    qCWarning(lcAccounts) << "cannot write the user file" << m_userFile;
    return false;
}
