#include "helpfile/help_topic.h"

#include "ids/stream_types.h"
#include "streams/stream.h"

#include <algorithm>
#include <cstdint>
#include <memory>

const TStreamRec RHelpTopic{otHelpTopic, THelpTopic::Build, "THelpTopic"};

void NotAssigned(TStream&, int) {}

TCrossRefHandler CrossRefHandler = NotAssigned;

namespace {

// A display line is cut from at most this many characters up to a carriage
// return, and handed out with at most MaxLineLength of them.
constexpr int MaxSegment = 256;
constexpr std::size_t MaxLineLength = 255;

bool IsBlank(char c) { return c == ' ' || c == '\r' || c == '\n'; }

// The number of text bytes of p that can be read: Size, unless the text was
// changed behind the topic's back.
int TextSize(const TParagraph& p) {
    return static_cast<int>(std::min<std::size_t>(p.Size, p.Text.size()));
}

// The length of the display line of p that starts at offset (below the text
// size), at width (at least 1). The segment runs to the first carriage return,
// which it holds; a wrapped segment wider than the width is cut after the
// blank nearest to the first character that does not fit, or after exactly
// width characters when there is none.
int LineLength(const TParagraph& p, int offset, int width) {
    const char* text = p.Text.data();
    const int most = std::min(TextSize(p) - offset, MaxSegment);
    int visible = 0;
    while (visible < most && text[offset + visible] != '\r')
        ++visible;
    const int segment = visible < most ? visible + 1 : visible;
    if (!p.Wrap || visible <= width)
        return segment;
    // visible > width, so offset + width lies inside the segment.
    for (int q = offset + width; q > offset; --q)
        if (IsBlank(text[q]))
            return q - offset + 1;
    return width;
}

} // namespace

THelpTopic::THelpTopic() = default;

THelpTopic::THelpTopic(TStream& s) {
    const int count = s.ReadS16();
    if (s.Status != stOk)
        return;
    // Every paragraph takes at least its size and its flag, so a count beyond
    // the bytes left is damage, found before anything is allocated.
    if (count > 0 && count > s.BytesLeft() / 3) {
        s.Error(stReadError, count);
        return;
    }
    // Appending through a tail keeps a long topic linear to read.
    TParagraph** tail = &Paragraphs;
    for (int i = 0; i < count; ++i) {
        const std::uint16_t size = s.ReadU16();
        const bool wrap = s.ReadU8() != 0;
        if (s.Status != stOk)
            return;
        if (size > s.BytesLeft()) {
            s.Error(stReadError, size);
            return;
        }
        auto p = std::make_unique<TParagraph>();
        p->Wrap = wrap;
        p->Size = size;
        p->Text.resize(size);
        s.Read(p->Text.data(), size);
        if (s.Status != stOk)
            return;
        *tail = p.release();
        tail = &(*tail)->Next;
    }

    const int refs = s.ReadS16();
    if (s.Status != stOk || refs <= 0)
        return;
    if (refs > MaxCrossRefs || refs > s.BytesLeft() / 5) {
        s.Error(stReadError, refs);
        return;
    }
    std::vector<TCrossRef> read(static_cast<std::size_t>(refs));
    for (TCrossRef& r : read) {
        r.Ref = s.ReadS16();
        r.Offset = s.ReadS16();
        r.Length = s.ReadU8();
    }
    if (s.Status != stOk)
        return;
    CrossRefs = std::move(read);
    NumRefs = static_cast<std::int16_t>(refs);
}

THelpTopic::~THelpTopic() {
    // Freed one by one: a recursive delete of a long list would exhaust the stack.
    while (Paragraphs) {
        TParagraph* next = Paragraphs->Next;
        delete Paragraphs;
        Paragraphs = next;
    }
}

void THelpTopic::AddParagraph(TParagraph* p) {
    if (!p)
        return;
    p->Next = nullptr;
    p->Text.resize(p->Size);
    TParagraph** tail = &Paragraphs;
    while (*tail)
        tail = &(*tail)->Next;
    *tail = p;
    // A walk that had run past the old end must see the new paragraph.
    LastLine = 32767;
    LastParagraph = nullptr;
}

void THelpTopic::SetWidth(int width) {
    const auto w = static_cast<std::int16_t>(std::clamp(width, -32768, 32767));
    if (w == Width)
        return;
    Width = w;
    // Lines cut at another width start elsewhere.
    LastLine = 32767;
    LastParagraph = nullptr;
}

int THelpTopic::CutWidth() const { return std::max<int>(Width, 1); }

std::string THelpTopic::WrapText(const TParagraph& p, int& offset) const {
    const int length = LineLength(p, offset, CutWidth());
    std::string line =
        p.Text.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
    offset += length;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.size() > MaxLineLength)
        line.resize(MaxLineLength);
    return line;
}

int THelpTopic::NumLines() {
    const int width = CutWidth();
    int lines = 0;
    for (const TParagraph* p = Paragraphs; p; p = p->Next) {
        const int size = TextSize(*p);
        for (int offset = 0; offset < size; offset += LineLength(*p, offset, width))
            ++lines;
    }
    return lines;
}

std::string THelpTopic::GetLine(int n) {
    if (n < 1)
        return {};
    TParagraph* p = Paragraphs;
    int offset = 0;
    int toCut = n;
    // Without a paragraph to go on from, the last line returned was the last
    // of the topic or nothing is known: start again.
    if (n > LastLine && LastParagraph) {
        p = LastParagraph;
        offset = LastOffset;
        toCut = n - LastLine;
    }
    LastLine = n;
    for (; p; p = p->Next, offset = 0) {
        while (offset < TextSize(*p)) {
            std::string line = WrapText(*p, offset);
            if (--toCut == 0) {
                if (offset < TextSize(*p)) {
                    LastParagraph = p;
                    LastOffset = offset;
                } else {
                    LastParagraph = p->Next;
                    LastOffset = 0;
                }
                return line;
            }
        }
    }
    LastParagraph = nullptr;
    LastOffset = 0;
    return {};
}

int THelpTopic::GetNumCrossRefs() const {
    return std::clamp<int>(NumRefs, 0, static_cast<int>(CrossRefs.size()));
}

void THelpTopic::GetCrossRef(int i, TPoint& loc, std::uint8_t& length, std::int16_t& ref) const {
    if (i < 1 || i > GetNumCrossRefs()) {
        loc = {};
        length = 0;
        ref = 0;
        return;
    }
    const TCrossRef& r = CrossRefs[static_cast<std::size_t>(i - 1)];
    const int width = CutWidth();
    // next is the 0-based position in the whole text where the next line
    // starts; the walk ends with the text even when the offset lies beyond it.
    int line = 0;
    int lineStart = 0;
    int next = 0;
    for (const TParagraph* p = Paragraphs; p && next < r.Offset; p = p->Next) {
        const int size = TextSize(*p);
        for (int offset = 0; offset < size && next < r.Offset;) {
            const int cut = LineLength(*p, offset, width);
            lineStart = next;
            next += cut;
            offset += cut;
            ++line;
        }
    }
    loc = {r.Offset - 1 - lineStart, line};
    length = r.Length;
    ref = r.Ref;
}

const TStreamRec* THelpTopic::GetStreamRec() const { return &RHelpTopic; }

void THelpTopic::Store(TStream& s) const {
    int count = 0;
    for (const TParagraph* p = Paragraphs; p; p = p->Next)
        ++count;
    const int refs = GetNumCrossRefs();
    if (count > 32767 || refs > MaxCrossRefs) {
        // Such a topic would not read back: fail rather than write a record
        // that loses its text.
        s.Error(stWriteError, count);
        return;
    }
    s.WriteS16(static_cast<std::int16_t>(count));
    for (const TParagraph* p = Paragraphs; p; p = p->Next) {
        s.WriteU16(p->Size);
        s.WriteU8(p->Wrap ? 1 : 0);
        if (p->Text.size() >= p->Size) {
            s.Write(p->Text.data(), p->Size);
        } else {
            std::string text = p->Text;
            text.resize(p->Size);
            s.Write(text.data(), p->Size);
        }
    }
    s.WriteS16(static_cast<std::int16_t>(refs));
    for (int i = 0; i < refs; ++i) {
        const TCrossRef& r = CrossRefs[static_cast<std::size_t>(i)];
        if (CrossRefHandler == NotAssigned)
            s.WriteS16(r.Ref);
        else
            CrossRefHandler(s, r.Ref);
        s.WriteS16(r.Offset);
        s.WriteU8(r.Length);
    }
}

TObject* THelpTopic::Build(TStream& s) { return new THelpTopic(s); }
