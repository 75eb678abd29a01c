#include "settings_location.h"

#include "settings_file.h"

#include <cstdlib>
#include <vector>

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string userConfigDir(const SettingsPlaces &places)
{
    // Relative values are to be ignored, as for any XDG base directory.
    if (places.xdgConfigHome.starts_with('/'))
        return places.xdgConfigHome;
    return places.homeDir + "/.config";
}

// access() rather than the permission bits: it also answers "no" for a
// read-only mount, where even root cannot write.
bool writableDir(const std::string &dir)
{
    return ::access(dir.c_str(), W_OK | X_OK) == 0;
}

std::string environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

// The folder of the running program, links resolved; "." if the system
// cannot say.
std::string executableDir()
{
    char resolved[PATH_MAX];
    if (::realpath("/proc/self/exe", resolved) == nullptr)
        return ".";
    const std::string path(resolved);
    const std::size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

// $HOME tidied, or the root folder when it is unset or empty.
std::string homeDir()
{
    const std::string home = environment("HOME");
    return home.empty() ? "/" : cleanPath(home);
}

} // namespace

std::string cleanPath(const std::string &path)
{
    const bool absolute = path.starts_with('/');
    std::vector<std::string> parts;
    std::size_t begin = 0;
    while (begin <= path.size()) {
        std::size_t end = path.find('/', begin);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(begin, end - begin);
        begin = end + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == ".." && !parts.empty() && parts.back() != "..") {
            parts.pop_back();
            continue;
        }
        if (part == ".." && absolute)
            continue; // nothing is above the root
        parts.push_back(part);
    }
    std::string clean = absolute ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i)
        clean += (i > 0 ? "/" : "") + parts[i];
    return clean.empty() ? "." : clean;
}

std::string chooseSettingsPath(const SettingsPlaces &places)
{
    const std::string fileName = SettingsFileName;
    if (places.besideFileExists || places.executableDirWritable)
        return places.executableDir + '/' + fileName;
    return cleanPath(userConfigDir(places) + "/telequill/" + fileName);
}

SettingsPlaces probeSettingsPlaces()
{
    SettingsPlaces places;
    places.executableDir = executableDir();
    const std::string beside = places.executableDir + '/' + SettingsFileName;
    // Anything by that name counts, even a folder or a dangling link: it is
    // then reported as unreadable instead of being silently passed over.
    struct stat info { };
    places.besideFileExists = ::lstat(beside.c_str(), &info) == 0;
    places.executableDirWritable = writableDir(places.executableDir);
    places.xdgConfigHome = environment("XDG_CONFIG_HOME");
    places.homeDir = homeDir();
    return places;
}

std::string settingsPathInUse()
{
    return chooseSettingsPath(probeSettingsPlaces());
}
