// The program's tests never read or write the settings of the person who
// runs them: the settings file is off unless a test names one of its own.
#include <cstdlib>

namespace {

[[maybe_unused]] const bool SettingsOff = [] { return ::setenv("TILLWRT_CONFIG", "", 1) == 0; }();

} // namespace
