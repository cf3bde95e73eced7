#pragma once

#include "helpc/help_message.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The help context names and their numbers, read from the program's header of
// help contexts so that the program and the help file share one table. The
// header's lines that matter look like `hcName = 1011,`; every other line is
// passed over. hcNoContext (0) is always known.
class TContextTable {
public:
    // Reads the header; false, with the reasons in messages (file number -1),
    // when it cannot be read, a value is not a 16-bit number, a name comes
    // twice or no context is defined at all.
    bool Read(const std::string& header, std::vector<THelpMessage>& messages);

    std::optional<std::uint16_t> Find(const std::string& name) const;
    const std::map<std::string, std::uint16_t>& All() const { return Numbers; }

private:
    std::map<std::string, std::uint16_t> Numbers;
};
