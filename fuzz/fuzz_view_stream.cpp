// Reads arbitrary bytes as a stored view: the receipt form that every data
// file holds is a dialog of controls read this way. Loading must never crash,
// hang or leak, whatever the bytes, and a view that loads can be stored
// again.

#include "streams/memory_stream.h"
#include "ui/controls/register_controls.h"
#include "ui/dialogs/register_dialogs.h"
#include "ui/views/register_views.h"
#include "ui/views/view.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = RegisterViews() && RegisterControls() && RegisterDialogs();
    if (!registered)
        std::abort();
    TMemoryStream in(std::vector<std::uint8_t>(data, data + size));
    std::unique_ptr<TObject> obj(in.Get());
    if (in.Status != stOk) {
        if (obj)
            std::abort(); // a failed Get hands out nothing
        return 0;
    }
    if (obj) {
        TMemoryStream out;
        out.Put(obj.get());
        if (out.Status != stOk && out.Status != stWriteError)
            std::abort();
    }
    return 0;
}
