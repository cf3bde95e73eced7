/*
 * Wraps a text to the width of its view and draws it, one line to a row. Draw asks GetText for the
 * text on each call and passes it to Wrap, which splits it into paragraphs at carriage returns and
 * then into lines. The stream keeps the Text field itself, not what an override of GetText
 * returns.
 */
#include "ui/controls/static_text.h"

#include "streams/stream.h"
#include "streams/stream_types.h"

namespace {

// Entry 6 of the dialog palette: static text.
const TPalette StaticTextPalette{6};

constexpr char CentreMark = 3;
constexpr char LineBreak = 13;
constexpr char LineFeed = 10;

} // namespace

TStaticText::TStaticText(const TRect& bounds, std::string_view text) : TView(bounds), Text(text) {}

const TStreamRec RStaticText{otStaticText, TStaticText::Build, "TStaticText"};

TStaticText::TStaticText(TStream& s) : TView(s), Text(s.ReadStr()) {}

const TStreamRec* TStaticText::GetStreamRec() const { return &RStaticText; }

// A stream text holds at most 255 characters; a longer one is cut.
void TStaticText::Store(TStream& s) const {
    TView::Store(s);
    s.WriteStr(Text);
}

TObject* TStaticText::Build(TStream& s) { return new TStaticText(s); }

const TPalette* TStaticText::GetPalette() const { return &StaticTextPalette; }

std::string TStaticText::GetText() const { return Text; }

// Empty paragraphs still give a line, so "A", two carriage returns and "B" make three lines with a
// blank one between. A carriage return at the very end adds no line, and a width of 0 or less
// gives none at all.
std::vector<TStaticText::TLine> TStaticText::Wrap(std::string_view text, int width) {
    std::vector<TLine> lines;
    if (width <= 0)
        return lines;
    const std::size_t w = static_cast<std::size_t>(width);
    std::size_t p = 0;
    while (p < text.size()) {
        // One paragraph: up to the next carriage return.
        std::size_t end = text.find(LineBreak, p);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view para = text.substr(p, end - p);
        p = end;
        if (p < text.size()) {
            ++p;
            if (p < text.size() && text[p] == LineFeed)
                ++p;
        }
        // The mark is taken off before wrapping, so it uses no column, and the flag is copied to
        // every line of the paragraph.
        const bool centred = !para.empty() && para.front() == CentreMark;
        if (centred)
            para.remove_prefix(1);
        // Leading blanks of a paragraph indent it; the blanks at a wrap are
        // dropped.
        bool first = true;
        do {
            if (!first) {
                const std::size_t s = para.find_first_not_of(' ');
                para.remove_prefix(s == std::string_view::npos ? para.size() : s);
                // Only blanks were left after the wrap, so no empty line is added for them.
                if (para.empty())
                    break;
            }
            first = false;
            std::size_t take = para.size();
            if (take > w) {
                // Break after the last word that fits; a word longer than the
                // line is cut.
                const std::size_t space = para.substr(0, w + 1).find_last_of(' ');
                take = space == std::string_view::npos || para.substr(0, space).find_first_not_of(
                                                              ' ') == std::string_view::npos
                           ? w
                           : space;
            }
            std::string_view line = para.substr(0, take);
            para.remove_prefix(take);
            // Trailing blanks are dropped, as they would push a centred line to the left.
            const std::size_t last = line.find_last_not_of(' ');
            line = line.substr(0, last == std::string_view::npos ? 0 : last + 1);
            lines.push_back({std::string(line), centred});
        } while (!para.empty());
    }
    return lines;
}

void TStaticText::Draw() {
    const std::uint8_t color = MapColor(1);
    const std::vector<TLine> lines = Wrap(GetText(), Size.X);
    TDrawBuffer b;
    for (int y = 0; y < Size.Y; ++y) {
        // Each row is blanked first, so rows below the last line are cleared too. Lines beyond
        // Size.Y are not drawn.
        b.MoveChar(0, ' ', color, Size.X);
        if (static_cast<std::size_t>(y) < lines.size()) {
            const TLine& line = lines[static_cast<std::size_t>(y)];
            const int len = static_cast<int>(line.Text.size());
            // Wrap keeps len within Size.X, so the column is never negative: 5 characters in a
            // width of 10 start at column 2.
            b.MoveStr(line.Centred ? (Size.X - len) / 2 : 0, line.Text, color);
        }
        WriteLine(0, y, Size.X, 1, b);
    }
}
