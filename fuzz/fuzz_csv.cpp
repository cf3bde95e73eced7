// Feeds arbitrary bytes to the CSV reader until it ends. The reader must always end,
// its line numbers must only go up and stay within the lines of the text, a bad record
// must carry one of its three messages, and every record, written again and read back,
// must come back equal.

#include "util/csv.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

// The lines of a text as the reader counts them: one more than its line ends.
int LinesOf(std::string_view text) {
    int lines = 1;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++lines;
    return lines;
}

void CheckRewritten(const TCsvRecord& rec) {
    const std::vector<std::string_view> views(rec.Fields.begin(), rec.Fields.end());
    std::string text;
    AppendCsvRecord(text, views);
    TCsvReader again(text);
    TCsvRecord back;
    Check(again.Next(back) == TCsvReader::TResult::Record);
    Check(back.Line == 1 && back.Fields == rec.Fields);
    Check(again.Next(back) == TCsvReader::TResult::End);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int lines = LinesOf(text);
    TCsvReader reader(text);
    TCsvRecord rec;
    int last = 1;
    // Each call but the last one passes over at least one byte.
    for (std::size_t calls = 0;; ++calls) {
        Check(calls <= size + 1);
        const TCsvReader::TResult result = reader.Next(rec);
        if (result == TCsvReader::TResult::End)
            break;
        int line = rec.Line;
        if (result == TCsvReader::TResult::Bad) {
            const std::string& m = reader.Error().Message;
            Check(m == "a quote inside an unquoted field" || m == "text after a closing quote" ||
                  m == "a quoted field that is never closed");
            line = reader.Error().Line;
        } else {
            // One empty field comes only from "", never from an empty line.
            Check(!rec.Fields.empty());
            Check(rec.Fields.size() > 1 || !rec.Fields.front().empty() ||
                  text.find('"') != std::string_view::npos);
            CheckRewritten(rec);
        }
        // Each record starts on a line after the one before: it ends at a line end.
        Check(calls == 0 ? line >= 1 : line > last);
        Check(line <= lines);
        last = line;
    }
    Check(reader.Next(rec) == TCsvReader::TResult::End);
    return 0;
}
