#include "helpc/help_message.h"

#include "streams/dos_stream.h"

#include <cstdint>

bool ReadSourceFile(const std::string& name, std::string& text) {
    TDosStream s(name, stOpenRead);
    const std::int64_t size = s.GetSize();
    // Help sources are small; a size that a topic record could never hold
    // whole is a wrong file name rather than help text.
    if (s.Status != stOk || size < 0 || size > (std::int64_t{64} << 20))
        return false;
    text.assign(static_cast<std::size_t>(size), '\0');
    s.Read(text.data(), text.size());
    return s.Status == stOk;
}
