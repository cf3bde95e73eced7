#include "platform/settings_path.h"

#include "platform/paths.h"

#include <cstdlib>

std::string SettingsPath() {
    const std::string path = SettingsPath(std::getenv("TILLWRT_CONFIG"),
                                          std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    // Change directory must not move the file the run started with.
    return path.empty() || path.front() == '/' ? path : FExpand(path);
}

namespace {

std::string WithoutTrailingSlashes(std::string dir) {
    while (!dir.empty() && dir.back() == '/')
        dir.pop_back();
    return dir;
}

} // namespace

std::string SettingsPath(const char* config, const char* xdgConfigHome, const char* home) {
    if (config)
        return config;
    // XDG_CONFIG_HOME counts only as an absolute path; a relative one is ignored.
    if (xdgConfigHome && xdgConfigHome[0] == '/')
        return WithoutTrailingSlashes(xdgConfigHome) + "/tillwrt/settings";
    if (home && home[0] == '/')
        return WithoutTrailingSlashes(home) + "/.config/tillwrt/settings";
    return {};
}
