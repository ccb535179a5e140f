/*
 * Hashes and checks passwords through libsodium. Both entry points first make sure the library is
 * initialised, then hold the password's UTF-8 bytes in a buffer that wipes itself when it goes out
 * of scope. A failure comes back as an empty hash or as false.
 */
#include "core/password.h"

#include <QByteArray>
#include <cstring>
#include <sodium.h>

namespace fat {

namespace {

bool sodiumReady()
{
    // sodium_init() returns 1 when the library was already initialised, so only a negative value
    // is a failure. The static keeps the first result for later calls.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// UTF-8 bytes of the password, wiped when it goes out of scope.
class SecretBytes
{
public:
    explicit SecretBytes(const QString &text) : bytes_(text.toUtf8()) {}
    ~SecretBytes() { sodium_memzero(bytes_.data(), size_t(bytes_.size())); }
    // A copy would share the bytes; the non-const data() in the destructor would then detach and
    // wipe a fresh buffer, leaving the shared one readable.
    SecretBytes(const SecretBytes &) = delete;
    SecretBytes &operator=(const SecretBytes &) = delete;
    const char *data() const { return bytes_.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(bytes_.size()); }

private:
    QByteArray bytes_;
};

} // namespace

QString hashPassword(const QString &password)
{
    if (!sodiumReady())
        return QString();
    const SecretBytes secret(password);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, secret.data(), secret.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return QString();
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString &password, const QString &hash)
{
    if (!sodiumReady() || hash.isEmpty())
        return false;
    const QByteArray encoded = hash.toLatin1();
    // One byte must stay free for the terminating zero that the zero-filled str supplies, and an
    // embedded zero would end the string early.
    if (encoded.size() >= qsizetype(crypto_pwhash_STRBYTES) || encoded.contains('\0'))
        return false;
    char str[crypto_pwhash_STRBYTES] = {};
    std::memcpy(str, encoded.constData(), size_t(encoded.size()));
    const SecretBytes secret(password);
    return crypto_pwhash_str_verify(str, secret.data(), secret.size()) == 0;
}

} // namespace fat
