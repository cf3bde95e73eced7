// Reads arbitrary bytes as the stored collection of a data file through the registry.
// Loading must never crash, hang or leak; a collection that loads can be searched the
// way a list window searches it, and stores to bytes that load to the same bytes again.

#include "database/data_collection.h"
#include "database/register_database.h"
#include "streams/memory_stream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = RegisterDatabase();
    if (!registered)
        std::abort();
    TMemoryStream in(std::vector<std::uint8_t>(data, data + size));
    std::unique_ptr<TObject> obj(in.Get());
    if (in.Status != stOk) {
        if (obj)
            std::abort(); // a failed Get hands out nothing
        return 0;
    }
    auto* c = dynamic_cast<TDataCollection*>(obj.get());
    if (!c)
        return 0;
    if (c->Count > c->Limit || c->Limit > MaxCollectionSize)
        std::abort();
    for (int i = 0; i < c->Count; ++i) {
        int index = 0;
        c->Search(c->At(i), index);
        c->IndexOf(c->At(i));
    }
    TMemoryStream out;
    out.Put(c);
    out.Seek(0);
    std::unique_ptr<TObject> again(out.Get());
    TMemoryStream outAgain;
    outAgain.Put(again.get());
    if (out.Status != stOk || !again || outAgain.Data() != out.Data())
        std::abort();
    return 0;
}
