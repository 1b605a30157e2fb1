#pragma once
#include <cstddef>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

namespace Files {
// A regular file (or a link to one) exists at path.
bool FileExists(const std::string& path);
// Names of the entries of a folder (files and folders), "." and ".." excluded; empty
// when the folder is missing or unreadable.
std::vector<std::string> FolderEntries(const std::string& path);
// Whole file; false with the system's reason when it cannot be read, when it is no
// regular file, or when it holds more than maxBytes. The bound holds for what is
// actually read, whatever stat says (files under /proc report size 0), so a file that
// never ends cannot hang the reader or fill memory.
inline constexpr std::size_t kDefaultMaxReadBytes = 16u << 20;
bool ReadFile(const std::string& path, std::string& out, std::string* error,
              std::size_t maxBytes = kDefaultMaxReadBytes);
// What WriteFileAtomic does when path names a character device or a FIFO.
enum class Special {
    Refuse,     // the game's own files: a FIFO would hang it, a device is no place for them
    WriteInto,  // an output the user named, such as /dev/stdout or a pipe
};
// Writes a temporary file beside path, flushes it to disk and renames it over path.
// The temporary is made anew (never one that is there already, never through a link)
// as "<path>.tmp-<pid>", or "<path>.tmp-<pid>-<n>" when that name is taken. A link to
// a regular file is written through: its target is replaced, the link stays. A folder,
// a link to nothing and any other kind of file are refused; a character device or a
// FIFO (or a link to one) is written into, without a temporary, when `special` says so.
// On any failure the temporary file is removed, path is untouched, and error holds
// the reason.
bool WriteFileAtomic(const std::string& path, const std::string& data, std::string* error,
                     Special special = Special::Refuse);
// Removes the temporaries that WriteFileAtomic left in folder when its process died
// before renaming them: regular files named "<name><ending>.tmp-<pid>" (or with
// "-<n>" after the pid) whose process is gone. Those of this process and of any other
// live one are kept.
void RemoveStaleTemporaries(const std::string& folder, const std::string& ending);
// Renames path to the first name of "<path><ending>", "<path><ending>-2", "-3" … that
// nothing has, never over anything that is there; `movedTo` gets the name taken. False
// with the reason when no name could be taken.
bool RenameToFreeName(const std::string& path, const std::string& ending, std::string& movedTo,
                      std::string* error);
// The folder that holds path: "." for a bare name.
std::string FolderOf(const std::string& path);
// Stream buffers on a descriptor (standard input and output for the command line) whose
// failures are not lost as an end of input or a quiet bad bit: a failed read or write
// is thrown as std::system_error, "cannot read <what>: <reason>" or "cannot write
// <what>: <reason>", which a stream with badbit in its exceptions() passes on.
class DescriptorInput : public std::streambuf {
public:
    DescriptorInput(int fd, std::string what) : Fd(fd), What(std::move(what)) {}

protected:
    int_type underflow() override;

private:
    int Fd;
    std::string What;
    char Buffer[16384];
};

class DescriptorOutput : public std::streambuf {
public:
    DescriptorOutput(int fd, std::string what);
    // Writes what is still held; a failure here is told to no one, so flush first.
    ~DescriptorOutput() override;

protected:
    int_type overflow(int_type ch) override;
    int sync() override;

private:
    void Flush();
    int Fd;
    std::string What;
    char Buffer[16384];
};

// Latin-1 <-> UTF-8 at the file-system boundary. ToLatin1 puts '?' for characters
// without a Latin-1 form and sets *lossless to false.
std::string Latin1ToUtf8(const std::string& latin1);
std::string Utf8ToLatin1(const std::string& utf8, bool* lossless = nullptr);
}  // namespace Files
