#pragma once
#include <string>
#include <vector>

// Where the game's files live. This is the one place that decides it:
// - A run folder (the working folder, else the executable's folder) that holds the
//   archive and a writable "Saves" folder of its own is a portable copy, like the
//   build's run folder: data and saved games both stay there.
// - Otherwise the data comes from that run folder when it holds the archive, else from
//   the installed data folder; saved games go to $XDG_DATA_HOME/<app id>/Saves
//   (~/.local/share/<app id>/Saves when it is unset), made on the first save.
// - The user's own files that are no named saves (the continuing game, statistics) lie
//   beside the Saves folder, never in it. Settings go to $XDG_CONFIG_HOME/<app id>
//   (~/.config/<app id> when it is unset); a portable copy keeps them beside its Saves
//   too, so it stays whole on a stick and leaves the user's config alone.
// Until Use() is called, everything is relative to the working folder (tests).
namespace Paths {

// What the rule looks at; FromSystem() fills it from the running process.
struct Places {
    std::string WorkDir;                     // the working folder
    std::string ExeDir;                      // the running executable's folder
    std::vector<std::string> InstalledData;  // installed data folders, in order of preference
    std::string DataHome;                    // $XDG_DATA_HOME as given (may be empty)
    std::string Home;                        // the user's home folder
    std::string AppId;                       // names the folder under the data home
    std::string Marker;                      // the file that marks a data folder (the archive)
    std::string ConfigHome = {};             // $XDG_CONFIG_HOME as given (may be empty)
};

struct Layout {
    std::string DataDir;   // empty: the working folder
    std::string SavesDir;  // empty: nowhere to save (no home folder)
    bool Portable = true;  // saved games beside the data, in a folder that exists
    std::string ConfigDir = {};  // settings, when not portable; empty: none
};

// installedData: absolute folders, or folders relative to the executable's.
Places FromSystem(const std::string& appId, const std::string& marker,
                  const std::vector<std::string>& installedData);
Layout Resolve(const Places& places);

void Use(const Layout& layout);
const Layout& Current();

// A data file by its name in the data folder ("data.asdb", "sound/click.wav").
std::string DataFile(const std::string& name);
std::string SavesFolder();
// Makes the saves folder and its missing parents (only the user may enter the ones it
// makes outside a portable copy); true when it is there. An existing file of that name
// is left for the save itself to report.
bool MakeSavesFolder(std::string* error);
// A file of the user's beside the Saves folder; empty when there is nowhere to keep it.
std::string UserFile(const std::string& name);
// A settings file: in the config folder, or beside Saves in a portable copy.
std::string ConfigFile(const std::string& name);
// Makes the folder that holds `file` (and its missing parents) as MakeSavesFolder does.
bool MakeFolderOf(const std::string& file, std::string* error);

}  // namespace Paths
