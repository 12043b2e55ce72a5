#pragma once
// The program's settings store: a tree of keys holding named, typed values,
// under two roots (the user's and the machine's). Key and value names compare
// without regard to ASCII case. Texts are Windows-1252 bytes.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tvsettings {

enum class Root { CurrentUser, LocalMachine };
inline constexpr int kRootCount = 2;

enum class ValueType { String, Number };

struct Value {
    ValueType type = ValueType::String;
    std::string text;     // when String
    uint32_t number = 0;  // when Number (32 bits)

    static Value String(std::string_view t) { return {ValueType::String, std::string(t), 0}; }
    static Value Number(uint32_t n) { return {ValueType::Number, {}, n}; }
    bool operator==(const Value&) const = default;
};

// Orders names by bytes with ASCII letters folded to lower case.
struct NameLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

// One key: its values and its sub-keys, each keeping the spelling it was
// created with.
struct Key {
    std::map<std::string, Value, NameLess> values;
    std::map<std::string, Key, NameLess> subkeys;
};

// Splits a key path at its backslashes; empty parts are ignored.
std::vector<std::string> SplitKeyPath(std::string_view path);

// Lays the keys and values of changes over into; a key or value already
// there keeps its spelling.
void OverlayKey(Key& into, const Key& changes);

// The tree and its operations. The base class keeps everything in memory;
// a backend that persists overrides Persist, called after each change (or once
// at the end of a batch).
class SettingsStore {
public:
    SettingsStore() = default;
    virtual ~SettingsStore() = default;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    bool KeyExists(Root root, std::string_view path) const;
    // Creates the key and its missing parents; false when the root is read-only
    // or cannot be saved.
    bool CreateKey(Root root, std::string_view path);
    std::optional<Value> GetValue(Root root, std::string_view path, std::string_view name) const;
    // Creates the key when missing. False when the root is read-only or cannot
    // be saved. A value set to what it holds already is no change.
    bool SetValue(Root root, std::string_view path, std::string_view name, const Value& value);

    // A read-only root refuses every change, as a machine key does for a user
    // without the rights.
    void SetReadOnly(Root root, bool readOnly) { m_readOnly[Index(root)] = readOnly; }
    bool IsReadOnly(Root root) const { return m_readOnly[Index(root)]; }

    // Changes made between the two calls (which nest) are saved once at the
    // end. EndBatch is false when a root could not be saved.
    void BeginBatch() { ++m_batchDepth; }
    bool EndBatch();
    // Changes of the root that are not in its file yet (its last save
    // failed, or a batch holds them).
    bool HasUnsavedChanges(Root root) const { return m_dirty[Index(root)]; }
    // Saves a root that holds unsaved changes again; true when nothing is left unsaved.
    bool SaveAgain(Root root);

    const Key& RootKey(Root root) const { return m_roots[Index(root)]; }

protected:
    Key& MutableRootKey(Root root) { return m_roots[Index(root)]; }
    // The keys created and the values set since the root's last save that
    // worked, as a tree: what a save lays over the file another program may
    // have written meanwhile.
    const Key& ChangesSinceSave(Root root) const { return m_changes[Index(root)]; }
    // Saves a root after a change; the in-memory store has nothing to do.
    virtual bool Persist(Root) { return true; }
    static int Index(Root root) { return root == Root::CurrentUser ? 0 : 1; }

private:
    const Key* FindKey(Root root, std::string_view path) const;
    Key* MakeKey(Root root, std::string_view path);
    bool Changed(Root root);

    Key m_roots[kRootCount];
    Key m_changes[kRootCount];
    bool m_readOnly[kRootCount] = {false, false};
    bool m_dirty[kRootCount] = {false, false}; // changed since the last save that worked
    int m_batchDepth = 0;
};

// The in-memory backend of the unit tests.
class MemorySettingsStore : public SettingsStore {};

// Saves the changes of a scope once, when it ends.
class SettingsBatch {
public:
    explicit SettingsBatch(SettingsStore& store) : m_store(store) { m_store.BeginBatch(); }
    ~SettingsBatch() { m_store.EndBatch(); }
    SettingsBatch(const SettingsBatch&) = delete;
    SettingsBatch& operator=(const SettingsBatch&) = delete;

private:
    SettingsStore& m_store;
};

} // namespace tvsettings
