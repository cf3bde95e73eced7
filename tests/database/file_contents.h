#pragma once

// What a data file holds on the disk, read afresh.
#include "database/data_collection.h"
#include "database/data_file.h"
#include "database/receipt.h"
#include "platform/paths.h"
#include "streams/resource_file.h"
#include "streams/stream.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The names of the receipts of a collection, in order.
inline std::vector<std::string> Names(const TDataCollection& c) {
    std::vector<std::string> names;
    for (int i = 0; i < c.Count; ++i)
        names.emplace_back(FieldText(static_cast<const TDataRec*>(c.Items[i])->Name));
    return names;
}

// The names of the receipts a data file holds, in order; nothing when the
// file cannot be opened or its receipts cannot be read whole.
inline std::optional<std::vector<std::string>> Receipts(const std::string& name) {
    if (!FileExists(name))
        return std::nullopt;
    std::unique_ptr<TResourceFile> file = OpenDataFile(name, stOpenRead);
    if (!file)
        return std::nullopt;
    std::unique_ptr<TObject> obj(file->Get(FormDataKey));
    auto* c = dynamic_cast<TDataCollection*>(obj.get());
    if (!c || file->Stream()->Status != stOk)
        return std::nullopt;
    return Names(*c);
}

// The bytes of a file as text; empty when there is none.
inline std::string FileText(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
