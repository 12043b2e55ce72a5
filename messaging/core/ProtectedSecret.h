#pragma once
// Keeps a secret of the settings (the account identifier) protected for the
// current user. The value written in the settings is only a marker and, with
// the key-file form, the ciphertext:
//   "{PROTEGE:TROUSSEAU}"        the secret is in the desktop's Secret Service
//   "{PROTEGE:AES}" + hex bytes  AES-256-GCM (12-byte nonce, ciphertext, 16-byte
//                                tag) under a per-user key file (mode 0600)
// Anything else is a plain value left by an earlier installation.
#include <string>

enum class SecretForm { Plain, Protected, Unreadable };

struct SecretSlot {
    std::string service; // Secret Service attribute and GCM associated data
    std::string account;
};

// The protected form of secret; false when neither the Secret Service nor
// the key file could keep it (value then empty).
bool ProtectSecret(const SecretSlot& slot, const std::string& secret, std::string& value);
// Reads a stored value: Protected with the secret, Plain with the value
// itself, Unreadable (secret empty) when a protected value cannot be opened.
SecretForm UnprotectSecret(const SecretSlot& slot, const std::string& value, std::string& secret);

// The key file's name in the key folder.
inline constexpr const char* kSecretKeyFileName = "cle-compte.bin";
