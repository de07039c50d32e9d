#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace wick {

// The persistent key-value store: a few settings and progress values that survive restarts, kept in
// an SQLite file (by convention "UserDefault.sqlite" in the writable folder).
//
// Durability: every set call is its own committed, synced transaction before it returns, so a process
// killed between two writes keeps every write that returned. There is no flush. Values that only
// make sense together go through setValuesForKeys, one transaction for all of them.
//
// Types: a value keeps the type it was written with. Reading an integer as a string gives its decimal
// text; reading a string as an integer gives the number when the whole string is a decimal integer in
// int range (optional leading '-'), otherwise the default.
//
// Failure: a file that is not a store (not a database, failing its integrity check, or with a table
// of another shape) is renamed to "<file>.corrupt-<unix time>" and replaced by an empty store. A file
// that cannot be written (a read-only folder or file, a full disk) is read as it is, a write-ahead
// log left by a stopped writer included: every stored value reads as stored, and writes are kept in
// memory for the session only. A file that cannot be opened at all (none there and none can be
// made) gives a store held in memory for the session: reads give defaults until written, writes
// are kept until exit. A write that fails later (disk full) is kept in memory for the session and
// costs no value already stored. Each of these is logged once.
//
// Threading: main thread only.
class UserDefault {
public:
    enum class ValueType { Integer, String };

    struct Entry {
        std::string key;
        ValueType type;
        std::string value; // integers as decimal text
    };

    // Never null: a store that cannot be opened degrades to one in memory (see above).
    [[nodiscard]] static std::unique_ptr<UserDefault> open(const std::string& filePath);

    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    [[nodiscard]] int getIntegerForKey(std::string_view key, int defaultValue);
    [[nodiscard]] std::string getStringForKey(std::string_view key, std::string_view defaultValue);
    void setIntegerForKey(std::string_view key, int value);
    void setStringForKey(std::string_view key, std::string_view value);

    // One value of setValuesForKeys: an int or a text, each stored with its type as by the single
    // set calls. The views need only last for the call.
    struct KeyValue {
        std::string_view key;
        std::variant<int, std::string_view> value;
    };
    // Writes every value as one committed, synced transaction: a process killed or a disk that
    // refuses a write at any moment leaves the file with all of them or with none of them (the
    // values it held before). A key named twice keeps its last value. When the transaction fails
    // the values are kept in memory for the session, as for a single write.
    void setValuesForKeys(const std::vector<KeyValue>& values);

    // Every stored key, sorted by key bytes.
    [[nodiscard]] std::vector<Entry> allEntries();

    // True when writes go to the file; false when the store lives in memory only (the file could
    // not be opened) or was read from a file that cannot be written.
    [[nodiscard]] bool isPersistent() const { return m_db != nullptr; }
    // True when the values were read from a file that cannot be written (see above).
    [[nodiscard]] bool isReadOnly() const { return m_readOnly; }

    [[nodiscard]] static std::string_view typeName(ValueType type);

private:
    using Value = std::variant<int64_t, std::string>;

    UserDefault() = default;
    void write(std::string_view key, Value value);
    // Binds and runs the upsert of one value; the SQLite result code.
    int upsert(std::string_view key, const Value& value);
    void reportFailedSave();

    // Every entry, read at open; reads are answered from here and writes go through to the file.
    std::map<std::string, Value, std::less<>> m_entries;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    std::string m_path;
    bool m_readOnly = false;
};

} // namespace wick
