// Feeds arbitrary bytes to the settings reader. A text it takes must come
// back equal once written again; a text it refuses must name a line of the
// text and a reason, and leave the settings given as they were.

#include "app/settings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

// The palette length the program uses, and a short one that the fuzzer
// reaches more easily.
constexpr std::size_t PaletteSizes[] = {71, 3};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    for (const std::size_t paletteSize : PaletteSizes) {
        TSettings read;
        read.DoubleClick = 7;
        const TSettings before = read;
        TSettingsError error;
        if (!ParseSettings(text, paletteSize, read, error)) {
            Check(error.Line >= 1 && error.Line <= lines);
            Check(!error.Reason.empty());
            Check(read == before);
            continue;
        }
        for (const auto& palette : read.Palettes)
            Check(!palette || palette->size() == paletteSize);
        Check(!read.DoubleClick || (*read.DoubleClick >= 1 && *read.DoubleClick <= 20));
        TSettings again;
        Check(ParseSettings(FormatSettings(read), paletteSize, again, error));
        Check(again == read);
    }
    return 0;
}
