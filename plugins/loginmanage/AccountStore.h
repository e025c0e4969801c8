#ifndef ACCOUNTSTORE_H
#define ACCOUNTSTORE_H

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include "PasswordHash.h"
#include "UserInfo.h"

// The user file: a JSON array of account objects with the fields of UserInfo. Passwords are
// kept as salted PBKDF2 in the fields "salt", "hash" and "rounds" with "pwd" left empty; a
// file that still carries bare MD5 digests in "pwd" (the defaults, after a reset) is converted
// as soon as it is read. Entries that are not accounts are kept as they are. The file and the
// copy of a damaged one are readable by their owner alone.
class AccountStore
{
public:
    // The account whose code unlocks the reset of the user file.
    static const QString kServiceAccount;

    AccountStore(const QString &userFile, const QString &defaultsFile);

    // Re-reads the file when it changed on disk; writes it from the defaults when it is missing.
    void refresh();

    const QStringList &names() const { return m_names; }
    bool contains(const QString &usr) const { return m_index.contains(usr); }
    UserInfo account(const QString &usr) const;
    PasswordHash::Secret secret(const QString &usr) const;
    // Stores a new secret over the given MD5 digest; false when it could not be written.
    bool setPassword(const QString &usr, const QString &md5Digest);

    // The file is there but holds no usable list: not JSON, not a list, empty, or without a
    // service account whose password can be checked.
    bool damaged() const { return m_damaged; }
    // Whether the defaults file's account usr accepts the digest (its bare "pwd" digest); info
    // then holds that account.
    bool defaultsAccept(const QString &usr, const QString &md5Digest, UserInfo *info) const;
    // Writes the file from the defaults and reads it again; a damaged file is first kept
    // beside it as "<file>.bad". False, the file as it was, when either write fails.
    bool resetFromDefaults();

private:
    struct Stamp {
        bool exists = false;
        qint64 modified = 0;
        qint64 size = -1;
        bool operator==(const Stamp &o) const
        {
            return exists == o.exists && modified == o.modified && size == o.size;
        }
    };

    Stamp currentStamp() const;
    void load();
    bool save();
    bool writeFromDefaults();
    // Replaces path whole with bytes, mode 0600.
    static bool writePrivate(const QString &path, const QByteArray &bytes);
    static UserInfo infoOf(const QJsonObject &entry);
    static void storeSecret(QJsonObject &entry, const PasswordHash::Secret &secret);
    // Why the entry's stored secret cannot be checked (salt or hash not hexadecimal, a hash of
    // another length, rounds beyond the cap); empty when it can.
    static QString secretProblem(const QJsonObject &entry);

    QString m_userFile;
    QString m_defaultsFile;
    bool m_loaded = false;
    bool m_damaged = false;
    Stamp m_stamp;
    QJsonArray m_entries;
    QHash<QString, int> m_index;   // account name -> position in m_entries
    QStringList m_names;
};

#endif // ACCOUNTSTORE_H
