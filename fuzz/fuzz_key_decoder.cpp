// Feeds arbitrary terminal input to the key decoder in pieces of arbitrary
// size, settling pending sequences now and then as the Esc timer would. The
// decoder must never crash, hang or keep growing, and what it reports must be
// sane.

#include "ui/drivers/key_decoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TKeyDecoder decoder;
    std::size_t i = 0;
    while (i < size) {
        // The first byte of each piece says how long it is and whether the
        // Esc delay runs out after it.
        const std::uint8_t control = data[i++];
        const std::size_t length = control & 0x3F;
        const std::size_t n = length < size - i ? length : size - i;
        decoder.Feed(std::string_view(reinterpret_cast<const char*>(data + i), n));
        i += n;
        if (control & 0x40)
            decoder.Expire();
        TDriverInput in;
        while (decoder.Next(in)) {
            if (in.Kind == TDriverInput::Mouse && (in.Where.X < 0 || in.Where.Y < 0))
                std::abort();
            if (in.Kind == TDriverInput::Mouse && (in.Buttons & ~0x07))
                std::abort();
        }
    }
    // Once the delay runs out nothing stays pending.
    decoder.Expire();
    TDriverInput in;
    while (decoder.Next(in)) {
    }
    if (decoder.Incomplete())
        std::abort();
    return 0;
}
