#pragma once
#include <cstddef>
#include <string>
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
// Writes a temporary file beside path, flushes it to disk and renames it over path.
// On any failure the temporary file is removed, path is untouched, and error holds
// the system's reason.
bool WriteFileAtomic(const std::string& path, const std::string& data, std::string* error);
// Removes the temporaries that WriteFileAtomic left in folder when its process died
// before renaming them: regular files named "<name><ending>.tmp-<pid>" whose process
// is gone. Those of this process and of any other live one are kept.
void RemoveStaleTemporaries(const std::string& folder, const std::string& ending);
// Latin-1 <-> UTF-8 at the file-system boundary. ToLatin1 puts '?' for characters
// without a Latin-1 form and sets *lossless to false.
std::string Latin1ToUtf8(const std::string& latin1);
std::string Utf8ToLatin1(const std::string& utf8, bool* lossless = nullptr);
}  // namespace Files
