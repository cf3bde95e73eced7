#include "streams/registry.h"

#include <map>

namespace {

// Built on first use, so that registration from any static initialiser finds it.
std::map<std::uint16_t, const TStreamRec*>& Table() {
    static std::map<std::uint16_t, const TStreamRec*> table;
    return table;
}

} // namespace

bool RegisterType(const TStreamRec& rec) {
    if (rec.ObjType == 0 || !rec.Build)
        return false;
    return Table().emplace(rec.ObjType, &rec).second;
}

bool RegisterTypeOnce(const TStreamRec& rec) {
    return RegisterType(rec) || FindStreamRec(rec.ObjType) == &rec;
}

const TStreamRec* FindStreamRec(std::uint16_t objType) {
    const auto& table = Table();
    const auto it = table.find(objType);
    return it == table.end() ? nullptr : it->second;
}
