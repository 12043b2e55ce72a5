/*
 * Keeps one process-wide settings store in a function-local slot, starting as an in-memory store,
 * and lets CRegistrySettings objects share it unless they are built with their own store. Each
 * object copies the store pointer when it is built, so objects built before OpenDefaultStore keep
 * the in-memory store. SetKey picks the root and base key, and GetString and SetString then reach
 * values through the path that KeyPath builds.
 */
#include "mapengine/foundation/RegistrySettings.h"

#include "platform/settings/FileSettingsStore.h"

namespace {

std::shared_ptr<tvsettings::SettingsStore>& DefaultStoreSlot()
{
    static std::shared_ptr<tvsettings::SettingsStore> store =
        std::make_shared<tvsettings::MemorySettingsStore>();
    return store;
}

} // namespace

void CRegistrySettings::OpenDefaultStore(const char* productKey)
{
    SetDefaultStore(tvsettings::FileSettingsStore::OpenForProduct(productKey ? productKey : ""));
}

void CRegistrySettings::SetDefaultStore(std::shared_ptr<tvsettings::SettingsStore> store)
{
    // A null store is ignored, so the slot is never emptied, and m_store copied from it can be
    // used without a check.
    if (store)
        DefaultStoreSlot() = std::move(store);
}

std::shared_ptr<tvsettings::SettingsStore> CRegistrySettings::DefaultStore()
{
    return DefaultStoreSlot();
}

CRegistrySettings::CRegistrySettings() : m_store(DefaultStore()) {}

CRegistrySettings::CRegistrySettings(std::shared_ptr<tvsettings::SettingsStore> store)
    : m_store(store ? std::move(store) : DefaultStore())
{
}

void CRegistrySettings::SetKey(HKEY root, const char* baseKey)
{
    m_root = root;
    m_baseKey = baseKey ? baseKey : "";
    m_opened = true;
}

std::string CRegistrySettings::KeyPath(const char* section) const
{
    // For example, base key "Maps" with section "Paths" gives "Maps\Paths", while a null or empty
    // section gives "Maps" with no separator added.
    if (!section || !*section)
        return m_baseKey;
    return m_baseKey + '\\' + section;
}

std::string CRegistrySettings::GetString(const char* section, const char* valueName, const char* defaultValue)
{
    const std::string path = KeyPath(section);
    const std::string name = valueName ? valueName : "";
    const std::string fallback = defaultValue ? defaultValue : "";
    // When the key is missing and cannot be created, the default is returned without reading or
    // storing anything.
    if (!m_store->KeyExists(m_root, path) && !m_store->CreateKey(m_root, path))
        return fallback;
    auto value = m_store->GetValue(m_root, path, name);
    if (!value) {
        m_store->SetValue(m_root, path, name, tvsettings::Value::String(fallback));
        return fallback;
    }
    // With kReadBufferSize 512, a 511-byte text fits (511 + 1 = 512) and is returned. A 512-byte
    // text or a value of another type gives the default, and the stored value is not overwritten.
    if (value->type != tvsettings::ValueType::String || value->text.size() + 1 > kReadBufferSize)
        return fallback;
    return value->text;
}

void CRegistrySettings::SetString(const char* section, const char* valueName, const char* value)
{
    m_store->SetValue(m_root, KeyPath(section), valueName ? valueName : "",
                      tvsettings::Value::String(value ? value : ""));
}
