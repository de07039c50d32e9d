#pragma once

#include <csignal>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wick::test {

// A folder this process cannot write while the object lives: its write bits are cleared, and a
// process running as root (which writes whatever the bits say) acts meanwhile as the user "nobody".
// Only the effective user changes, so the end of scope gives root back; every thread of the
// process changes with it. Files in the folder stay writable by their bits, so a file inside can
// still be changed in place unless the caller clears its bits too. The folder and what it holds
// must be readable by its group and others (the folder itself is set to r-x for everyone): the
// process keeps root's groups. active() is false
// where root cannot change its effective user; the caller then skips.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const std::string& folder) : m_folder(folder) {
        struct stat info {};
        m_active = ::stat(folder.c_str(), &info) == 0;
        m_mode = info.st_mode & 07777;
        m_active = m_active && ::chmod(folder.c_str(), 0555) == 0;
        if (m_active && ::geteuid() == 0)
            m_active = m_wasRoot = ::seteuid(kNobody) == 0;
    }
    ~ReadOnlyFolder() {
        if (m_wasRoot)
            (void)::seteuid(0);
        ::chmod(m_folder.c_str(), m_mode);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    [[nodiscard]] bool active() const { return m_active; }

    static constexpr uid_t kNobody = 65534;

private:
    std::string m_folder;
    mode_t m_mode = 0700;
    bool m_active = false;
    bool m_wasRoot = false;
};

// Stands in for a full disk while the object lives: no regular file of this process may be
// written at all (the file size limit is 0), and the signal that limit raises is ignored, so a
// write fails with an error as on a disk with no free block. It is stricter than a full disk,
// which still lets allocated blocks be overwritten in place. The limit is the whole process's.
class FullDisk {
public:
    FullDisk() {
        ::getrlimit(RLIMIT_FSIZE, &m_limit);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit none{0, m_limit.rlim_max};
        m_active = ::setrlimit(RLIMIT_FSIZE, &none) == 0;
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &m_limit);
        std::signal(SIGXFSZ, m_handler);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    [[nodiscard]] bool active() const { return m_active; }

private:
    rlimit m_limit{};
    void (*m_handler)(int) = SIG_DFL;
    bool m_active = false;
};

} // namespace wick::test
