#include "platform/Paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace Paths {

namespace {

Layout Active{"", "Saves", true};

bool IsFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string Join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

std::string Getenv(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

}  // namespace

Places FromSystem(const std::string& appId, const std::string& marker,
                  const std::vector<std::string>& installedData) {
    Places p;
    p.AppId = appId;
    p.Marker = marker;
    char buf[PATH_MAX];
    if (getcwd(buf, sizeof buf)) p.WorkDir = buf;
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) {
        std::string exe(buf, static_cast<std::size_t>(n));
        const std::size_t slash = exe.rfind('/');
        if (slash != std::string::npos) p.ExeDir = exe.substr(0, slash == 0 ? 1 : slash);
    }
    for (const std::string& dir : installedData) {
        if (dir.empty()) continue;
        if (dir.front() == '/') p.InstalledData.push_back(dir);
        else if (!p.ExeDir.empty()) p.InstalledData.push_back(Join(p.ExeDir, dir));
    }
    p.DataHome = Getenv("XDG_DATA_HOME");
    p.ConfigHome = Getenv("XDG_CONFIG_HOME");
    p.Home = Getenv("HOME");
    if (p.Home.empty()) {
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) p.Home = pw->pw_dir;
    }
    return p;
}

Layout Resolve(const Places& p) {
    Layout out;
    // The folder that holds the archive: the working folder, else the executable's.
    std::string run;
    bool found = false;
    for (const std::string& dir : {p.WorkDir, p.ExeDir}) {
        if (!dir.empty() && IsFile(Join(dir, p.Marker))) {
            run = dir;
            found = true;
            break;
        }
    }
    if (found) {
        const std::string saves = Join(run, "Saves");
        if (IsFolder(saves) && access(saves.c_str(), W_OK | X_OK) == 0) {
            out.DataDir = run == p.WorkDir ? "" : run;
            out.SavesDir = run == p.WorkDir ? "Saves" : saves;
            out.Portable = true;
            return out;
        }
        out.DataDir = run == p.WorkDir ? "" : run;
    } else {
        // Installed: the first data folder that holds the archive; without any, the
        // first one, so that the message names where it was looked for.
        for (const std::string& dir : p.InstalledData) {
            if (IsFile(Join(dir, p.Marker))) {
                out.DataDir = dir;
                found = true;
                break;
            }
        }
        if (!found && !p.InstalledData.empty()) out.DataDir = p.InstalledData.front();
    }
    out.Portable = false;
    // A relative XDG_DATA_HOME is to be ignored, like an unset one.
    std::string home = p.DataHome;
    if (home.empty() || home.front() != '/') home = p.Home.empty() ? "" : Join(p.Home, ".local/share");
    out.SavesDir = home.empty() ? "" : Join(Join(home, p.AppId), "Saves");
    std::string config = p.ConfigHome;
    if (config.empty() || config.front() != '/') config = p.Home.empty() ? "" : Join(p.Home, ".config");
    out.ConfigDir = config.empty() ? "" : Join(config, p.AppId);
    return out;
}

void Use(const Layout& layout) { Active = layout; }
const Layout& Current() { return Active; }

std::string DataFile(const std::string& name) { return Join(Active.DataDir, name); }
std::string SavesFolder() { return Active.SavesDir; }

namespace {
// Each missing folder of `dir` from the top down; those made outside a portable copy
// are private.
bool MakeFolders(const std::string& dir, std::string* error) {
    struct stat st {};
    if (stat(dir.c_str(), &st) == 0) return true;
    std::size_t pos = dir.front() == '/' ? 1 : 0;
    while (true) {
        const std::size_t slash = dir.find('/', pos);
        const std::string part = slash == std::string::npos ? dir : dir.substr(0, slash);
        if (!part.empty() && stat(part.c_str(), &st) != 0) {
            const mode_t mode = Active.Portable ? 0755 : 0700;
            if (mkdir(part.c_str(), mode) != 0 && errno != EEXIST) {
                if (error) *error = "cannot make the folder " + dir + ": " + std::strerror(errno);
                return false;
            }
        }
        if (slash == std::string::npos) break;
        pos = slash + 1;
    }
    return true;
}

// The folder that holds Saves: "." for a Saves folder named relative to the working one.
std::string UserFolder() {
    const std::string& saves = Active.SavesDir;
    if (saves.empty()) return {};
    const std::size_t slash = saves.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : saves.substr(0, slash);
}
}  // namespace

bool MakeSavesFolder(std::string* error) {
    if (Active.SavesDir.empty()) {
        if (error) *error = "there is no home folder to keep saved games in";
        return false;
    }
    return MakeFolders(Active.SavesDir, error);
}

std::string UserFile(const std::string& name) {
    const std::string dir = UserFolder();
    return dir.empty() ? "" : Join(dir, name);
}

std::string ConfigFile(const std::string& name) {
    if (Active.Portable) return UserFile(name);
    return Active.ConfigDir.empty() ? "" : Join(Active.ConfigDir, name);
}

bool MakeFolderOf(const std::string& file, std::string* error) {
    const std::size_t slash = file.rfind('/');
    if (file.empty() || slash == std::string::npos || slash == 0) return !file.empty();
    return MakeFolders(file.substr(0, slash), error);
}

}  // namespace Paths
