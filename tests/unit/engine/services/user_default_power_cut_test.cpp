// The key-value store across a power cut and a kill: a storage layer under SQLite that keeps, for
// each file, only what was last synced to the disk, and on the cut puts every file back to that.
// Whatever a set wrote without syncing is gone, as after a real power loss. The same layer can
// stop the process before any one of its writes.
#include "engine/services/user_default.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "support/temp_folder.h"

namespace wick {
namespace {

namespace fs = std::filesystem;

// Stands in for a disk that loses power: an SQLite storage layer over the system's own that
// records what each file holds at its last sync (nothing at all when it was never synced).
class PowerCutDisk {
public:
    PowerCutDisk() {
        s_self = this;
        m_real = sqlite3_vfs_find(nullptr);
        m_vfs = *m_real; // every call but opening, syncing and deleting goes straight through
        m_vfs.zName = "power-cut-disk";
        m_vfs.szOsFile = static_cast<int>(sizeof(File)) + m_real->szOsFile;
        m_vfs.xOpen = &PowerCutDisk::open;
        m_vfs.xDelete = &PowerCutDisk::remove;
        m_vfs.pNext = nullptr;
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~PowerCutDisk() {
        sqlite3_vfs_unregister(&m_vfs);
        sqlite3_vfs_register(m_real, 1);
        s_self = nullptr;
    }
    PowerCutDisk(const PowerCutDisk&) = delete;
    PowerCutDisk& operator=(const PowerCutDisk&) = delete;

    // The moment the power goes: what the disk holds from now on, whatever is written later.
    void cut() {
        std::lock_guard lock(m_mutex);
        m_atCut = m_synced;
        m_cutDone = true;
    }
    // The machine starts again: each file as it was at its last sync before the cut, and the
    // shared-memory index (memory, not disk) gone.
    void restart(const std::string& folder) {
        ASSERT_TRUE(m_cutDone);
        for (const auto& entry : fs::directory_iterator(folder))
            if (!m_atCut.count(entry.path().string()))
                fs::remove(entry.path());
        for (const auto& [path, bytes] : m_atCut) {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << bytes.value_or("");
        }
    }
    [[nodiscard]] int syncs() const { return m_syncs; }
    // Runs before every write to any file from now on (a test that stops the process there).
    void beforeEachWrite(std::function<void()> hook) { m_beforeWrite = std::move(hook); }

private:
    struct File {
        sqlite3_file base;
        char path[1024];
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        auto* file = reinterpret_cast<File*>(f);
        file->base.pMethods = nullptr;
        file->path[0] = '\0';
        const int rc = s_self->m_real->xOpen(s_self->m_real, name, file->real(), flags, outFlags);
        if (rc != SQLITE_OK)
            return rc;
        file->base.pMethods = &kMethods;
        if (name && std::strlen(name) < sizeof file->path) {
            std::strcpy(file->path, name);
            std::lock_guard lock(s_self->m_mutex);
            s_self->m_synced.try_emplace(name, std::nullopt);
        }
        return SQLITE_OK;
    }
    static int remove(sqlite3_vfs*, const char* name, int syncDir) {
        const int rc = s_self->m_real->xDelete(s_self->m_real, name, syncDir);
        if (rc == SQLITE_OK) {
            std::lock_guard lock(s_self->m_mutex);
            s_self->m_synced.erase(name);
        }
        return rc;
    }
    static int sync(sqlite3_file* f, int flags) {
        auto* file = reinterpret_cast<File*>(f);
        sqlite3_file* real = file->real();
        const int rc = real->pMethods->xSync(real, flags);
        if (rc != SQLITE_OK || !file->path[0])
            return rc;
        sqlite3_int64 size = 0;
        if (real->pMethods->xFileSize(real, &size) != SQLITE_OK)
            return SQLITE_IOERR_FSYNC;
        std::string bytes(static_cast<size_t>(size), '\0');
        if (size > 0 && real->pMethods->xRead(real, bytes.data(), static_cast<int>(size), 0) != SQLITE_OK)
            return SQLITE_IOERR_FSYNC;
        std::lock_guard lock(s_self->m_mutex);
        s_self->m_synced[file->path] = std::move(bytes);
        ++s_self->m_syncs;
        return SQLITE_OK;
    }

    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real(); }
    static int close(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
    static int read(sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
        return real(f)->pMethods->xRead(real(f), p, n, at);
    }
    static int write(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
        if (s_self->m_beforeWrite)
            s_self->m_beforeWrite();
        return real(f)->pMethods->xWrite(real(f), p, n, at);
    }
    static int truncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
    static int fileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
    static int lock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
    static int unlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
    static int checkReservedLock(sqlite3_file* f, int* out) {
        return real(f)->pMethods->xCheckReservedLock(real(f), out);
    }
    static int fileControl(sqlite3_file* f, int op, void* arg) {
        return real(f)->pMethods->xFileControl(real(f), op, arg);
    }
    static int sectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
    static int deviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
    static int shmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
    }
    static int shmLock(sqlite3_file* f, int offset, int n, int flags) {
        return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
    }
    static void shmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
    static int shmUnmap(sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }

    // Version 2: the shared-memory index for the write-ahead log, but no memory-mapped reads.
    static constexpr sqlite3_io_methods kMethods = {
        2,
        &close,
        &read,
        &write,
        &truncate,
        &sync,
        &fileSize,
        &lock,
        &unlock,
        &checkReservedLock,
        &fileControl,
        &sectorSize,
        &deviceCharacteristics,
        &shmMap,
        &shmLock,
        &shmBarrier,
        &shmUnmap,
        nullptr,
        nullptr,
    };

    static inline PowerCutDisk* s_self = nullptr;
    sqlite3_vfs* m_real = nullptr;
    sqlite3_vfs m_vfs{};
    std::mutex m_mutex;
    std::map<std::string, std::optional<std::string>> m_synced;
    std::map<std::string, std::optional<std::string>> m_atCut;
    bool m_cutDone = false;
    int m_syncs = 0;
    std::function<void()> m_beforeWrite;
};

TEST(UserDefaultTest, EveryValueWhoseSetReturnedSurvivesAPowerCut) {
    test::TempFolder folder;
    const std::string path = folder.file("UserDefault.sqlite");
    {
        PowerCutDisk disk;
        auto store = UserDefault::open(path);
        ASSERT_TRUE(store->isPersistent());
        for (int i = 0; i < 30; ++i) {
            store->setIntegerForKey("level" + std::to_string(i), i * 7);
            store->setStringForKey("name" + std::to_string(i), "成语 " + std::to_string(i));
        }
        store->setIntegerForKey("level3", 999); // a value changed after it was first set
        disk.cut();
        EXPECT_GT(disk.syncs(), 0);
        store.reset(); // what closing writes now never reaches the disk
        disk.restart(folder.path());
    }
    auto store = UserDefault::open(path);
    ASSERT_TRUE(store->isPersistent());
    int lost = 0;
    for (int i = 0; i < 30; ++i) {
        lost += store->getIntegerForKey("level" + std::to_string(i), -1) != (i == 3 ? 999 : i * 7);
        lost += store->getStringForKey("name" + std::to_string(i), "") != "成语 " + std::to_string(i);
    }
    EXPECT_EQ(lost, 0) << "values lost or old after the power cut, of 60";
}

// Values written together are there all or not at all: the writer is killed before its first
// write, its second, and so on up to the last write of the commit, and every time the store holds
// either the values from before or the new ones, never a mix.
TEST(UserDefaultTest, ValuesWrittenTogetherSurviveAKillAtAnyWriteAllOrNone) {
    using V = std::pair<int, std::string>;
    const V before{3, "一心"};
    const V after{4, "二意"};
    int oldSeen = 0;
    for (int killAt = 1;; ++killAt) {
        ASSERT_LT(killAt, 200) << "the commit never finished";
        SCOPED_TRACE("killed before write " + std::to_string(killAt));
        test::TempFolder folder;
        const std::string path = folder.file("UserDefault.sqlite");
        UserDefault::open(path)->setValuesForKeys(
            {{"finishGateId_game55", before.first}, {"user_id", before.second}, {"point_game55", 100}});
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PowerCutDisk disk;
            auto store = UserDefault::open(path);
            int writes = 0;
            disk.beforeEachWrite([&] {
                if (++writes == killAt)
                    ::_exit(9);
            });
            store->setValuesForKeys(
                {{"finishGateId_game55", after.first}, {"user_id", after.second}, {"point_game55", 140}});
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        auto store = UserDefault::open(path);
        const V level{store->getIntegerForKey("finishGateId_game55", -1), store->getStringForKey("user_id", "")};
        const int points = store->getIntegerForKey("point_game55", -1);
        EXPECT_TRUE((level == before && points == 100) || (level == after && points == 140))
            << "level " << level.first << ", id " << level.second << ", points " << points;
        if (WEXITSTATUS(status) == 0) {
            EXPECT_EQ(level, after) << "the finished commit is kept";
            break;
        }
        oldSeen += level == before;
    }
    EXPECT_GT(oldSeen, 0) << "some kills came before the commit";
}

} // namespace
} // namespace wick
