/*
 * Holds each root as a tree of keys in memory and records every change twice: in that tree, and in
 * m_changes, a sparse tree of what changed since the last successful save. Changed marks the root
 * dirty and saves at once unless a batch is open. A failed save keeps the dirty flag and
 * m_changes, so a later save tries again with everything pending.
 */
#include "platform/settings/SettingsStore.h"

#include <algorithm>

namespace tvsettings {

static unsigned char FoldAscii(char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    // Only ASCII letters fold, so "Key" and "KEY" compare equal, while bytes from 0x80 up compare
    // by value, case included.
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

bool NameLess::operator()(const std::string& a, const std::string& b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
        [](char x, char y) { return FoldAscii(x) < FoldAscii(y); });
}

std::vector<std::string> SplitKeyPath(std::string_view path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // Empty parts are skipped, so a leading, doubled or trailing backslash changes nothing. An
    // empty path gives no parts, which means the root itself.
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start)
            parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

void OverlayKey(Key& into, const Key& changes)
{
    for (const auto& [name, value] : changes.values) {
        const auto it = into.values.find(name);
        // An entry already present keeps its stored name and gets only the new value; nothing
        // absent from changes is removed.
        if (it == into.values.end())
            into.values.emplace(name, value);
        else
            it->second = value;
    }
    for (const auto& [name, subkey] : changes.subkeys)
        OverlayKey(into.subkeys[name], subkey);
}

const Key* SettingsStore::FindKey(Root root, std::string_view path) const
{
    const Key* key = &m_roots[Index(root)];
    for (const std::string& part : SplitKeyPath(path)) {
        auto it = key->subkeys.find(part);
        if (it == key->subkeys.end())
            return nullptr;
        key = &it->second;
    }
    return key;
}

Key* SettingsStore::MakeKey(Root root, std::string_view path)
{
    Key* key = &m_roots[Index(root)];
    for (const std::string& part : SplitKeyPath(path))
        key = &key->subkeys[part];
    return key;
}

bool SettingsStore::KeyExists(Root root, std::string_view path) const
{
    return FindKey(root, path) != nullptr;
}

bool SettingsStore::CreateKey(Root root, std::string_view path)
{
    if (IsReadOnly(root))
        return false;
    // A key that already exists records nothing and triggers no save.
    if (KeyExists(root, path))
        return true;
    MakeKey(root, path);
    Key* changed = &m_changes[Index(root)];
    // The path goes into m_changes even without values, so an overlay of these changes onto a
    // newer tree recreates the empty key.
    for (const std::string& part : SplitKeyPath(path))
        changed = &changed->subkeys[part];
    return Changed(root);
}

std::optional<Value> SettingsStore::GetValue(Root root, std::string_view path, std::string_view name) const
{
    const Key* key = FindKey(root, path);
    if (!key)
        return std::nullopt;
    auto it = key->values.find(std::string(name));
    if (it == key->values.end())
        return std::nullopt;
    return it->second;
}

bool SettingsStore::SetValue(Root root, std::string_view path, std::string_view name, const Value& value)
{
    if (IsReadOnly(root))
        return false;
    Key* key = MakeKey(root, path);
    auto it = key->values.find(std::string(name));
    if (it == key->values.end())
        key->values.emplace(std::string(name), value);
    else if (it->second == value)
        return true; // nothing to write: the file holds it, or a save to come will
    else
        it->second = value; // keeps the spelling of the name it was created with
    Key* changed = &m_changes[Index(root)];
    for (const std::string& part : SplitKeyPath(path))
        changed = &changed->subkeys[part];
    changed->values.insert_or_assign(std::string(name), value);
    return Changed(root);
}

bool SettingsStore::Changed(Root root)
{
    m_dirty[Index(root)] = true;
    // Inside a batch the change only waits, and the call reports success.
    return m_batchDepth > 0 || SaveAgain(root);
}

bool SettingsStore::SaveAgain(Root root)
{
    if (m_dirty[Index(root)] && Persist(root)) {
        m_dirty[Index(root)] = false;
        m_changes[Index(root)] = {};
    }
    return !m_dirty[Index(root)];
}

bool SettingsStore::EndBatch()
{
    // A call with no batch open, or the end of an inner batch, returns true without saving.
    if (m_batchDepth == 0 || --m_batchDepth > 0)
        return true;
    bool saved = true;
    for (Root root : {Root::CurrentUser, Root::LocalMachine})
        saved = SaveAgain(root) && saved;
    return saved;
}

} // namespace tvsettings
