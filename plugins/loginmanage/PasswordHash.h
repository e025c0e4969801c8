#ifndef PASSWORDHASH_H
#define PASSWORDHASH_H

#include <QByteArray>
#include <QString>

// How account passwords are kept: PBKDF2-HMAC-SHA256 with a salt of its own per account,
// over the MD5 digest that travels through the login interface.
class PasswordHash
{
public:
    // Rounds for new secrets, and the fewest a stored secret keeps past its next login: one
    // check takes about a quarter of a second on a panel's processor.
    static const int kRounds;
    // A stored round count above this is refused, so an edited file cannot stall a check.
    static const int kMaxRounds;
    static const int kHashBytes;

    struct Secret {
        QByteArray salt;
        QByteArray hash;
        int rounds = 0;
    };

    // RFC 8018, section 5.2; empty for a round count or length below 1.
    static QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt,
                                   int rounds, int keyLength);
    // Lower-case hexadecimal MD5 of the text's UTF-8 bytes.
    static QString md5Hex(const QString &text);
    // True for 32 lower-case hexadecimal digits.
    static bool isMd5Hex(const QString &digest);

    static Secret makeSecret(const QString &md5Digest);
    // A secret of full work that accepts nothing: checked for an unknown account name, so
    // names cannot be told apart by the time a refusal takes.
    static const Secret &unknownAccount();
    // An empty or malformed secret accepts nothing.
    static bool matches(const QString &md5Digest, const Secret &secret);
    // Compares in time that depends only on the lengths.
    static bool constantTimeEqual(const QByteArray &a, const QByteArray &b);
};

#endif // PASSWORDHASH_H
