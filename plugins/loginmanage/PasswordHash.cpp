/*
 * Turns MD5 digests into salted PBKDF2 secrets and checks digests against them. makeSecret() draws
 * a salt and derives the hash; matches() repeats the derivation with the stored salt and rounds
 * and compares the results. Both feed in the digest's text, so its letter case must be the same
 * each time.
 */
#include "PasswordHash.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QRegularExpression>

// About 2.5 us a round on one core of the build machine (release): a check takes 45 to 55 ms
// there, and about a quarter of a second on a panel's processor, some five times slower.
const int PasswordHash::kRounds = 20000;
// 200000 rounds, ten times the work of a new secret.
const int PasswordHash::kMaxRounds = 10 * PasswordHash::kRounds;
const int PasswordHash::kHashBytes = 32;

namespace {

const int kSaltBytes = 16;

} // namespace

QByteArray PasswordHash::pbkdf2Sha256(const QByteArray &password, const QByteArray &salt,
                                      int rounds, int keyLength)
{
    if (rounds < 1 || keyLength < 1)
        return QByteArray();

    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    QByteArray key;
    // Each block adds 32 bytes, so a key of kHashBytes takes one block and a 40-byte key two, cut
    // to length at the end.
    for (quint32 block = 1; key.size() < keyLength; ++block) {
        // The block number, counted from 1, enters the first round as four bytes, highest first.
        const char index[4] = {char(block >> 24), char(block >> 16), char(block >> 8), char(block)};
        mac.reset();
        mac.addData(salt);
        mac.addData(index, 4);
        QByteArray u = mac.result();
        QByteArray t = u;
        // Starts at 1 because the round above already counts; with rounds at 1 the loop is
        // skipped.
        for (int i = 1; i < rounds; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            char *out = t.data();
            const char *in = u.constData();
            for (int j = 0; j < t.size(); ++j)
                out[j] = char(out[j] ^ in[j]);
        }
        key.append(t);
    }
    key.truncate(keyLength);
    return key;
}

QString PasswordHash::md5Hex(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

bool PasswordHash::isMd5Hex(const QString &digest)
{
    static const QRegularExpression re(QStringLiteral("^[0-9a-f]{32}$"));
    return re.match(digest).hasMatch();
}

PasswordHash::Secret PasswordHash::makeSecret(const QString &md5Digest)
{
    Secret secret;
    secret.salt.resize(kSaltBytes);
    QRandomGenerator::system()->generate(secret.salt.begin(), secret.salt.end());
    secret.rounds = kRounds;
    secret.hash = pbkdf2Sha256(md5Digest.toUtf8(), secret.salt, secret.rounds, kHashBytes);
    return secret;
}

const PasswordHash::Secret &PasswordHash::unknownAccount()
{
    // No PBKDF2 output is all zeros in practice; the salt is fixed, the work that of a real check.
    static const Secret secret{QByteArray("unknown-account!"), QByteArray(kHashBytes, '\0'), kRounds};
    return secret;
}

bool PasswordHash::matches(const QString &md5Digest, const Secret &secret)
{
    // Checked before the derivation: a default Secret fails here, and an excessive round count
    // costs no time.
    if (secret.hash.size() != kHashBytes || secret.salt.isEmpty()
        || secret.rounds < 1 || secret.rounds > kMaxRounds)
        return false;
    return constantTimeEqual(pbkdf2Sha256(md5Digest.toUtf8(), secret.salt, secret.rounds, kHashBytes),
                             secret.hash);
}

bool PasswordHash::constantTimeEqual(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    // Differences are gathered without an early exit, so the time does not show where the first
    // one lies.
    for (int i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}
