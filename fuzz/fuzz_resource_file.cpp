// Opens arbitrary bytes as a resource file and reads every object its index names,
// with the object-layer tests' types registered: they cover what real files hold.

#include "streams/memory_stream.h"
#include "streams/resource_file.h"
#include "streams/stream.h"
#include "support/test_types.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

// The bounded read a list window makes of a table: the search of its last key.
void WalkRecords(const TObject* obj) {
    auto* records = dynamic_cast<const TTestRecords*>(obj);
    if (!records || records->Count == 0)
        return;
    int index = 0;
    records->Search(records->At(records->Count - 1), index);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RegisterTestTypes();
    TResourceFile file(std::make_unique<TMemoryStream>(data, size));
    TStream& s = *file.Stream();
    for (int i = 0; i < file.Count(); ++i) {
        TObject* obj = file.Get(file.KeyAt(i));
        // Store what came back: a loaded object must be whole enough to be written.
        if (obj) {
            WalkRecords(obj);
            TMemoryStream copy;
            copy.Put(obj);
        }
        delete obj;
        // Every entry gets its chance, whatever the one before it did.
        if (s.Status != stOk && s.Status != stInitError)
            s.Reset();
    }
    // Writing into a file that opened cleanly must keep it readable.
    if (s.Status == stOk) {
        TTestItem extra(1, "");
        file.Put(&extra, "extra");
        file.Flush();
        const auto& written = static_cast<const TMemoryStream&>(s).Data();
        TResourceFile again(std::make_unique<TMemoryStream>(written));
        if (again.Stream()->Status != stOk)
            std::abort();
    }
    return 0;
}
