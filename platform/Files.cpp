#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>

namespace Files {

bool FileExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::string> FolderEntries(const std::string& path) {
    std::vector<std::string> out;
    DIR* d = opendir(path.c_str());
    if (!d) return out;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        out.push_back(std::move(name));
    }
    closedir(d);
    return out;
}

bool ReadFile(const std::string& path, std::string& out, std::string* error, std::size_t maxBytes) {
    auto fail = [&](const std::string& why, int fd) {
        if (error) *error = why;
        if (fd >= 0) close(fd);
        return false;
    };
    // Non-blocking, so a FIFO without a writer cannot hold the open.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(std::strerror(errno), -1);
    struct stat st {};
    if (fstat(fd, &st) != 0) return fail(std::strerror(errno), fd);
    if (S_ISDIR(st.st_mode)) return fail(std::strerror(EISDIR), fd);
    if (!S_ISREG(st.st_mode)) return fail("not a regular file", fd);
    if (static_cast<std::size_t>(st.st_size) > maxBytes) return fail("the file is too large", fd);
    // The size stat reports is only a hint (files under /proc report 0 and may go on):
    // what is read is what counts, and reading stops one byte past the limit.
    std::string data;
    char buffer[16384];
    while (true) {
        const std::size_t left = maxBytes - data.size();
        const ssize_t n = read(fd, buffer, left < sizeof buffer ? left + 1 : sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(std::strerror(errno), fd);
        }
        if (n == 0) break;
        data.append(buffer, static_cast<std::size_t>(n));
        if (data.size() > maxBytes) return fail("the file is too large", fd);
    }
    close(fd);
    out = std::move(data);
    return true;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

namespace {

constexpr const char* kNotRegular = "not a regular file";
// Names tried for a temporary or a file set aside before giving up.
constexpr int kNamesTried = 100;

bool Failed(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// 0, or the errno of the write that failed.
int WriteAll(int fd, std::string_view data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<size_t>(n);
    }
    return 0;
}

// A device or a FIFO is written into as it is: it cannot be replaced, and should not be.
bool WriteInto(const std::string& path, const std::string& data, std::string* error) {
    const int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Failed(error, std::strerror(errno));
    // What was looked at by name is what was opened.
    struct stat st {};
    if (fstat(fd, &st) != 0 || !(S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
        close(fd);
        return Failed(error, kNotRegular);
    }
    int err = WriteAll(fd, data);
    if (close(fd) != 0 && err == 0) err = errno;
    return err == 0 || Failed(error, std::strerror(err));
}

}  // namespace

bool WriteFileAtomic(const std::string& path, const std::string& data, std::string* error, Special special) {
    // What is there decides where the bytes go: `target` is the regular file replaced.
    std::string target = path;
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            if (stat(path.c_str(), &st) != 0)
                return Failed(error, errno == ENOENT ? "a link that leads nowhere" : std::strerror(errno));
            if (S_ISREG(st.st_mode)) {
                char* resolved = realpath(path.c_str(), nullptr);
                if (!resolved) return Failed(error, std::strerror(errno));
                target = resolved;
                free(resolved);
            }
        }
        if (S_ISDIR(st.st_mode)) return Failed(error, std::strerror(EISDIR));
        if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) {
            if (special == Special::WriteInto) return WriteInto(path, data, error);
            return Failed(error, kNotRegular);
        }
        if (!S_ISREG(st.st_mode)) return Failed(error, kNotRegular);
    } else if (errno != ENOENT) {
        return Failed(error, std::strerror(errno));
    }

    // A name of our own, made here: whatever already has it (a link planted there, a
    // file of a process long gone) is neither followed nor written over.
    const std::string stem = target + ".tmp-" + std::to_string(getpid());
    std::string tmp;
    int fd = -1;
    for (int n = 1; n <= kNamesTried && fd < 0; ++n) {
        tmp = n == 1 ? stem : stem + "-" + std::to_string(n);
        fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return Failed(error, std::strerror(errno));
    auto fail = [&](int err) {
        unlink(tmp.c_str());
        return Failed(error, std::strerror(err));
    };
    if (const int err = WriteAll(fd, data); err != 0) {
        close(fd);
        return fail(err);
    }
    if (fsync(fd) != 0) {
        const int err = errno;
        close(fd);
        return fail(err);
    }
    if (close(fd) != 0) return fail(errno);
    if (rename(tmp.c_str(), target.c_str()) != 0) return fail(errno);
    // Make the rename itself durable.
    int dfd = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
    return true;
}

namespace {
// The process id of a temporary's name, 0 when the name is not one of ours for ending.
pid_t TemporaryOwner(const std::string& name, const std::string& ending) {
    const std::string mark = ending + ".tmp-";
    const size_t at = name.rfind(mark);
    if (at == std::string::npos) return 0;
    const char* first = name.data() + at + mark.size();
    const char* last = name.data() + name.size();
    if (first == last || *first == '0') return 0;
    long pid = 0;
    const auto [end, ec] = std::from_chars(first, last, pid);
    if (ec != std::errc() || pid <= 0 || pid != static_cast<pid_t>(pid)) return 0;
    // "-<n>" after the pid: the name taken when the first one was.
    if (end != last) {
        long n = 0;
        if (*end != '-' || end + 1 == last || end[1] == '0') return 0;
        const auto [nEnd, nEc] = std::from_chars(end + 1, last, n);
        if (nEc != std::errc() || nEnd != last) return 0;
    }
    return static_cast<pid_t>(pid);
}
}  // namespace

void RemoveStaleTemporaries(const std::string& folder, const std::string& ending) {
    for (const std::string& name : FolderEntries(folder)) {
        const pid_t pid = TemporaryOwner(name, ending);
        if (pid == 0 || pid == getpid()) continue;
        // A process that still runs (or that we may not signal) may be writing it now.
        if (kill(pid, 0) == 0 || errno == EPERM) continue;
        const std::string path = folder + "/" + name;
        struct stat st {};
        if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(path.c_str());
    }
}

bool RenameToFreeName(const std::string& path, const std::string& ending, std::string& movedTo,
                      std::string* error) {
    for (int n = 1; n <= kNamesTried; ++n) {
        const std::string name = path + ending + (n == 1 ? "" : "-" + std::to_string(n));
        if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) {
            movedTo = name;
            return true;
        }
        // A file system that cannot rename without replacing: a second link, then the
        // old name dropped, which fails as well when the name is taken.
        if (errno == EINVAL || errno == ENOSYS) {
            if (link(path.c_str(), name.c_str()) == 0) {
                unlink(path.c_str());
                movedTo = name;
                return true;
            }
        }
        if (errno != EEXIST && errno != ENOTEMPTY) return Failed(error, std::strerror(errno));
    }
    return Failed(error, std::strerror(EEXIST));
}

DescriptorInput::int_type DescriptorInput::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    ssize_t n;
    do {
        n = read(Fd, Buffer, sizeof Buffer);
    } while (n < 0 && errno == EINTR);
    if (n < 0) throw std::system_error(errno, std::generic_category(), "cannot read " + What);
    if (n == 0) return traits_type::eof();
    setg(Buffer, Buffer, Buffer + n);
    return traits_type::to_int_type(*gptr());
}

DescriptorOutput::DescriptorOutput(int fd, std::string what) : Fd(fd), What(std::move(what)) {
    setp(Buffer, Buffer + sizeof Buffer);
}

DescriptorOutput::~DescriptorOutput() {
    try {
        Flush();
    } catch (const std::system_error&) {
        // Too late to tell anyone.
    }
}

DescriptorOutput::int_type DescriptorOutput::overflow(int_type ch) {
    Flush();
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(ch);
        pbump(1);
    }
    return traits_type::not_eof(ch);
}

int DescriptorOutput::sync() {
    Flush();
    return 0;
}

void DescriptorOutput::Flush() {
    const std::string_view held(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    // Gone whether it was written or not: a failure is told once, not again at the end.
    setp(Buffer, Buffer + sizeof Buffer);
    if (const int err = WriteAll(Fd, held); err != 0)
        throw std::system_error(err, std::generic_category(), "cannot write " + What);
}

std::string Latin1ToUtf8(const std::string& latin1) {
    std::string out;
    out.reserve(latin1.size());
    for (unsigned char c : latin1) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::string Utf8ToLatin1(const std::string& utf8, bool* lossless) {
    std::string out;
    bool ok = true;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        int len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
        unsigned cp = len == 2 ? c & 0x1Fu : len == 3 ? c & 0x0Fu : c & 0x07u;
        bool valid = len > 1 && i + static_cast<size_t>(len) <= utf8.size();
        for (int k = 1; valid && k < len; ++k) {
            const unsigned char cc = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) valid = false;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        if (valid && cp >= 0x80 && cp <= 0xFF && len == 2) {
            out.push_back(static_cast<char>(cp));
        } else {
            out.push_back('?');
            ok = false;
        }
        i += valid ? static_cast<size_t>(len) : 1;
    }
    if (lossless) *lossless = ok;
    return out;
}

}  // namespace Files
