// Opens arbitrary bytes as a data file: the container, the receipt form and
// the collection of receipts, as a list window reads them. Nothing may crash,
// hang or leak, whatever the bytes; what loads can be stored again.

#include "database/data_collection.h"
#include "database/data_file.h"
#include "database/form.h"
#include "database/register_database.h"
#include "fields/register_fields.h"
#include "streams/memory_stream.h"
#include "streams/resource_file.h"
#include "ui/controls/register_controls.h"
#include "ui/dialogs/register_dialogs.h"
#include "ui/views/register_views.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = RegisterViews() && RegisterControls() && RegisterDialogs() &&
                                   RegisterFields() && RegisterDatabase();
    if (!registered)
        std::abort();
    TResourceFile file(
        std::make_unique<TMemoryStream>(std::vector<std::uint8_t>(data, data + size)));
    if (file.Stream()->Status != stOk)
        return 0;
    std::unique_ptr<TObject> form(file.Get(FormDialogKey));
    std::unique_ptr<TObject> records(file.Get(FormDataKey));
    TMemoryStream out;
    if (auto* f = dynamic_cast<TForm*>(form.get()))
        out.Put(f);
    if (auto* c = dynamic_cast<TDataCollection*>(records.get())) {
        for (int i = 0; i < c->Count; ++i)
            if (!c->At(i))
                std::abort(); // a collection that loads holds every record
        out.Put(c);
    }
    return 0;
}
