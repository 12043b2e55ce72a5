/*
 * Turns a secret into a settings value and back. ProtectSecret first tries the environment's
 * secret store and then keeps only the keyring marker in the value. Otherwise it seals the secret
 * with AES-256-GCM under a per-user 32-byte key file and stores the AES marker followed by the hex
 * of nonce, ciphertext and tag. The slot's service and account are the associated data, so a
 * sealed value opens only for the slot that sealed it. UnprotectSecret recognises the two markers
 * and reports any other text as Plain.
 */
#include "messaging/core/ProtectedSecret.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>

#include <memory>

#include "messaging/core/MessagingEnvironment.h"
#include "platform/settings/FileBytes.h"
#include "platform/settings/FileSettingsStore.h"

namespace {

const std::string kKeyringMarker = "{PROTEGE:TROUSSEAU}";
const std::string kAesMarker = "{PROTEGE:AES}";
constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Overwrites the bytes before clearing, so clear does not leave the key or plaintext in the old
// buffer.
void Wipe(std::string& s)
{
    OPENSSL_cleanse(s.data(), s.size());
    s.clear();
}

// The user's key, made (random, mode 0600) the first time when create.
bool LoadKey(std::string& key, bool create)
{
    const std::filesystem::path path = MessagingEnvironment::Get().KeyFolder() / kSecretKeyFileName;
    // A file of any other size is treated as missing. With create it is replaced by a new key,
    // after which values sealed under the old key can no longer be opened.
    if (tvsettings::ReadRegularFile(path, key) && key.size() == kKeySize) {
        ::chmod(path.c_str(), 0600); // never readable by others, whatever a copy did
        return true;
    }
    Wipe(key);
    if (!create)
        return false;
    // A fresh random key, written through a temporary file so that a partly written key is not
    // left in place.
    key.assign(kKeySize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), kKeySize) != 1 ||
        !tvsettings::WriteFileAtomically(path, key)) {
        Wipe(key);
        return false;
    }
    return true;
}

std::string Hex(const std::string& bytes)
{
    // Two lowercase digits per byte: byte 0xA5 gives "a5".
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

bool FromHex(const std::string& hex, std::string& bytes)
{
    auto digit = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    // Odd length or a non-hex digit fails. On failure bytes may hold the pairs decoded so far.
    if (hex.size() % 2)
        return false;
    bytes.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = digit(hex[i]), lo = digit(hex[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        bytes += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

const unsigned char* Bytes(const std::string& s)
{
    return reinterpret_cast<const unsigned char*>(s.data());
}

bool Encrypt(const SecretSlot& slot, const std::string& secret, std::string& sealed)
{
    std::string key;
    if (!LoadKey(key, true))
        return false;
    // A new random nonce for every sealing, so the same secret seals differently each time.
    std::string nonce(kNonceSize, '\0');
    std::string cipher(secret.size(), '\0'), tag(kTagSize, '\0');
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int n = 0;
    const std::string aad = slot.service + "|" + slot.account;
    // The order is required: key and nonce, then associated data with a null output, then the
    // plaintext, then the final step, which produces the tag read last. GCM output is as long as
    // its input, which is why cipher is sized to the secret.
    bool ok = ctx && RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), kNonceSize) == 1 &&
              EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, Bytes(key), Bytes(nonce)) == 1 &&
              EVP_EncryptUpdate(ctx.get(), nullptr, &n, Bytes(aad), static_cast<int>(aad.size())) == 1 &&
              EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(cipher.data()), &n, Bytes(secret),
                                static_cast<int>(secret.size())) == 1 &&
              EVP_EncryptFinal_ex(ctx.get(), nullptr, &n) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag.data()) == 1;
    Wipe(key);
    if (ok)
        sealed = nonce + cipher + tag;
    return ok;
}

bool Decrypt(const SecretSlot& slot, const std::string& sealed, std::string& secret)
{
    // Shorter than 28 bytes cannot hold a nonce and a tag.
    if (sealed.size() < kNonceSize + kTagSize)
        return false;
    std::string key;
    // Opening never creates a key, so a missing key file makes the value unreadable rather than
    // replacing the key.
    if (!LoadKey(key, false))
        return false;
    const std::string nonce = sealed.substr(0, kNonceSize);
    const std::string cipher = sealed.substr(kNonceSize, sealed.size() - kNonceSize - kTagSize);
    std::string tag = sealed.substr(sealed.size() - kTagSize);
    std::string plain(cipher.size(), '\0');
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int n = 0;
    const std::string aad = slot.service + "|" + slot.account;
    const bool ok =
        ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, Bytes(key), Bytes(nonce)) == 1 &&
        EVP_DecryptUpdate(ctx.get(), nullptr, &n, Bytes(aad), static_cast<int>(aad.size())) == 1 &&
        EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &n, Bytes(cipher),
                          static_cast<int>(cipher.size())) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) == 1 &&
        EVP_DecryptFinal_ex(ctx.get(), nullptr, &n) == 1;
    Wipe(key);
    if (ok)
        secret = plain;
    // The decrypted buffer is wiped whether or not it was accepted.
    Wipe(plain);
    return ok;
}

} // namespace

bool ProtectSecret(const SecretSlot& slot, const std::string& secret, std::string& value)
{
    value.clear();
    // When the secret store takes the secret, only the marker goes into the settings value.
    if (MessagingEnvironment::Get().Secrets().Store(slot.service, slot.account, secret)) {
        value = kKeyringMarker;
        return true;
    }
    std::string sealed;
    if (!Encrypt(slot, secret, sealed))
        return false;
    value = kAesMarker + Hex(sealed);
    return true;
}

SecretForm UnprotectSecret(const SecretSlot& slot, const std::string& value, std::string& secret)
{
    secret.clear();
    // A keyring marker whose lookup fails is Unreadable, with an empty secret.
    if (value == kKeyringMarker) {
        if (MessagingEnvironment::Get().Secrets().Lookup(slot.service, slot.account, secret))
            return SecretForm::Protected;
        secret.clear();
        return SecretForm::Unreadable;
    }
    // Matched as a prefix; bad hex and failed decryption both give Unreadable.
    if (value.compare(0, kAesMarker.size(), kAesMarker) == 0) {
        std::string sealed;
        if (FromHex(value.substr(kAesMarker.size()), sealed) && Decrypt(slot, sealed, secret))
            return SecretForm::Protected;
        secret.clear();
        return SecretForm::Unreadable;
    }
    // Any other text, empty text included, is taken as the secret itself.
    secret = value;
    return SecretForm::Plain;
}
