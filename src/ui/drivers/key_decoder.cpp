#include "ui/drivers/key_decoder.h"

#include "platform/cp437.h"
#include "ui/core/event.h"
#include "ui/core/keys.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr unsigned char Esc = 0x1B;
// A sequence longer than this is garbage, not a key.
constexpr std::size_t MaxSequence = 32;
// What follows Esc to begin an OSC, DCS, APC or PM string.
constexpr std::string_view StringIntroducers = "]P_^";

// Keys that terminals send as sequences or control characters, each with its
// code plain, with Shift, with Ctrl and with Alt. The codes are those of the
// PC keyboard; where keys.h has no name for one, it is the BIOS code of that
// key, so that an unnamed key still never looks like a named one.
enum ENamed {
    nkF1,
    nkF2,
    nkF3,
    nkF4,
    nkF5,
    nkF6,
    nkF7,
    nkF8,
    nkF9,
    nkF10,
    nkF11,
    nkF12,
    nkHome,
    nkUp,
    nkPgUp,
    nkLeft,
    nkRight,
    nkEnd,
    nkDown,
    nkPgDn,
    nkIns,
    nkDel,
    nkTab,
    nkEnter,
    nkBack,
    nkEsc,
    nkNone,
};

struct TNamedCodes {
    std::uint16_t Plain, Shift, Ctrl, Alt;
};

constexpr TNamedCodes Named[] = {
    {kbF1, kbShiftF1, kbCtrlF1, kbAltF1},    {kbF2, kbShiftF2, kbCtrlF2, kbAltF2},
    {kbF3, kbShiftF3, kbCtrlF3, kbAltF3},    {kbF4, kbShiftF4, kbCtrlF4, kbAltF4},
    {kbF5, kbShiftF5, kbCtrlF5, kbAltF5},    {kbF6, kbShiftF6, kbCtrlF6, kbAltF6},
    {kbF7, kbShiftF7, kbCtrlF7, kbAltF7},    {kbF8, kbShiftF8, kbCtrlF8, kbAltF8},
    {kbF9, kbShiftF9, kbCtrlF9, kbAltF9},    {kbF10, kbShiftF10, kbCtrlF10, kbAltF10},
    {kbF11, 0x8700, 0x8900, 0x8B00},         {kbF12, 0x8800, 0x8A00, 0x8C00},
    {kbHome, kbHome, kbCtrlHome, 0x9700},    {kbUp, kbUp, 0x8D00, 0x9800},
    {kbPgUp, kbPgUp, kbCtrlPgUp, 0x9900},    {kbLeft, kbLeft, kbCtrlLeft, 0x9B00},
    {kbRight, kbRight, kbCtrlRight, 0x9D00}, {kbEnd, kbEnd, kbCtrlEnd, 0x9F00},
    {kbDown, kbDown, 0x9100, 0xA000},        {kbPgDn, kbPgDn, kbCtrlPgDn, 0xA100},
    {kbIns, kbShiftIns, kbCtrlIns, 0xA200},  {kbDel, kbShiftDel, kbCtrlDel, 0xA300},
    {kbTab, kbShiftTab, 0x9400, 0xA500},     {kbEnter, kbEnter, kbCtrlEnter, 0x1C00},
    {kbBack, kbBack, kbCtrlBack, 0x0E00},    {kbEsc, kbEsc, kbEsc, 0x0100},
};

// Modifier bits of the xterm parameter, which is 1 plus these bits.
constexpr int ModShift = 1, ModAlt = 2, ModCtrl = 4, ModMeta = 8;

std::uint8_t ShiftStateOf(int mods) {
    std::uint8_t s = 0;
    if (mods & ModShift)
        s |= kbShift;
    if (mods & ModCtrl)
        s |= kbCtrlShift;
    if (mods & (ModAlt | ModMeta))
        s |= kbAltShift;
    return s;
}

std::uint16_t CodeOf(ENamed key, int mods) {
    const TNamedCodes& c = Named[key];
    if (mods & ModCtrl)
        return c.Ctrl;
    if (mods & (ModAlt | ModMeta))
        return c.Alt;
    if (mods & ModShift)
        return c.Shift;
    return c.Plain;
}

// The keys of CSI n ~ (VT220 editing keys, function keys as xterm, rxvt and
// the Linux console number them). rxvt and the console send Shift-F3 to
// Shift-F10 as F13 to F20; their Shift-F1 and Shift-F2 are F11 and F12.
struct TTildeKey {
    int Number;
    ENamed Key;
    bool Shifted;
};

constexpr TTildeKey TildeKeys[] = {
    {1, nkHome, false}, {2, nkIns, false},  {3, nkDel, false},  {4, nkEnd, false},
    {5, nkPgUp, false}, {6, nkPgDn, false}, {7, nkHome, false}, {8, nkEnd, false},
    {11, nkF1, false},  {12, nkF2, false},  {13, nkF3, false},  {14, nkF4, false},
    {15, nkF5, false},  {17, nkF6, false},  {18, nkF7, false},  {19, nkF8, false},
    {20, nkF9, false},  {21, nkF10, false}, {23, nkF11, false}, {24, nkF12, false},
    {25, nkF3, true},   {26, nkF4, true},   {28, nkF5, true},   {29, nkF6, true},
    {31, nkF7, true},   {32, nkF8, true},   {33, nkF9, true},   {34, nkF10, true},
};

TTildeKey TildeKey(int n) {
    for (const TTildeKey& t : TildeKeys)
        if (t.Number == n)
            return t;
    return {n, nkNone, false};
}

// The key of a CSI or SS3 sequence that ends in a letter.
ENamed LetterKey(unsigned char c) {
    static constexpr std::string_view Letters = "ABCDHFPQRS";
    static constexpr ENamed Keys[] = {nkUp,  nkDown, nkRight, nkLeft, nkHome,
                                      nkEnd, nkF1,   nkF2,    nkF3,   nkF4};
    const auto i = Letters.find(static_cast<char>(c));
    return i == std::string_view::npos ? nkNone : Keys[i];
}

// rxvt sends Shift-arrows as CSI a to d and Ctrl-arrows as SS3 a to d.
ENamed RxvtArrow(unsigned char c) {
    static constexpr std::string_view Letters = "abcd";
    static constexpr ENamed Keys[] = {nkUp, nkDown, nkRight, nkLeft};
    const auto i = Letters.find(static_cast<char>(c));
    return i == std::string_view::npos ? nkNone : Keys[i];
}

// Numeric parameters of a sequence; an empty one is 0, sub-parameters after
// a colon are ignored.
std::vector<int> Params(std::string_view s) {
    std::vector<int> p(1, 0);
    bool sub = false;
    for (const char c : s) {
        if (c == ';') {
            p.push_back(0);
            sub = false;
        } else if (c == ':') {
            sub = true;
        } else if (c >= '0' && c <= '9' && !sub) {
            if (p.back() < 10000)
                p.back() = p.back() * 10 + (c - '0');
        }
    }
    return p;
}

// The modifier bits of an xterm modifier parameter (2 = Shift, 3 = Alt, ...).
int ModsOf(int param) { return param > 1 ? param - 1 : 0; }

bool IsParamByte(unsigned char c) { return c >= 0x30 && c <= 0x3F; }
bool IsFinalByte(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || c == '$'; }

} // namespace

void TKeyDecoder::Feed(std::string_view bytes) {
    Pending.append(bytes);
    std::size_t pos = 0;
    while (pos < Pending.size()) {
        std::size_t used = 0;
        const std::string_view rest = std::string_view(Pending).substr(pos);
        if (Skip != None) {
            const bool ended = TakeSkipped(rest, used);
            pos += used;
            if (!ended)
                break;
            continue;
        }
        if (DecodeOne(rest, used) == NeedMore)
            break;
        pos += used;
    }
    Pending.erase(0, pos);
}

bool TKeyDecoder::TakeSkipped(std::string_view s, std::size_t& used) {
    if (Skip == InPaste) {
        static constexpr std::string_view End = "\x1b[201~";
        const std::size_t end = s.find(End);
        // A part of the end mark at the end of s waits for the rest.
        std::size_t take = end;
        if (end == std::string_view::npos) {
            take = s.size();
            for (std::size_t k = std::min(End.size() - 1, s.size()); k > 0; --k)
                if (End.substr(0, k) == s.substr(s.size() - k)) {
                    take = s.size() - k;
                    break;
                }
        }
        const std::size_t room = MaxPaste - std::min(MaxPaste, Pasted.size());
        Pasted.append(s.substr(0, std::min(take, room)));
        used = take;
        if (end == std::string_view::npos)
            return false;
        used += End.size();
        EndPaste();
        return true;
    }
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (Skip == SkipCsi) {
            if (c >= 0x40 && c <= 0x7E) {
                used = i + 1;
                Skip = None;
                return true;
            }
            if (c < 0x20 || c > 0x7E) {
                // Not part of a sequence: it is read afresh.
                used = i;
                Skip = None;
                return true;
            }
            continue;
        }
        // A string ends at BEL or at ESC backslash; CAN and SUB cancel it,
        // and any other ESC starts something new.
        if (c == 0x07 || c == 0x18 || c == 0x1A) {
            used = i + 1;
            Skip = None;
            return true;
        }
        if (c == Esc) {
            if (i + 1 >= s.size()) {
                used = i;
                return false;
            }
            used = s[i + 1] == '\\' ? i + 2 : i;
            Skip = None;
            return true;
        }
    }
    used = s.size();
    return false;
}

void TKeyDecoder::EndPaste() {
    Skip = None;
    TDriverInput in;
    in.Kind = TDriverInput::Paste;
    in.Text = Utf8ToCp437(Pasted);
    Pasted.clear();
    if (!in.Text.empty())
        Ready.push_back(std::move(in));
}

// What pending bytes mean once no more came:
//   Esc                  the Esc key
//   Esc Esc ...          the Esc key, then the rest afresh
//   Esc [  Esc O  ...    Alt-[, Alt-O and the others that begin sequences
//   anything else        a cut-off sequence or character, dropped
void TKeyDecoder::Expire() {
    if (Skip == InPaste) {
        // A paste whose end mark never came is over all the same, or every
        // key typed after it would be taken for pasted text.
        Pasted += Pending;
        Pending.clear();
        EndPaste();
        return;
    }
    // A skipped sequence or string that stops coming is over: what is typed
    // next must count.
    Skip = None;
    while (!Pending.empty()) {
        const unsigned char c = static_cast<unsigned char>(Pending[0]);
        std::size_t used;
        if (c == Esc && (Pending.size() == 1 || static_cast<unsigned char>(Pending[1]) == Esc)) {
            PushKey(kbEsc, 0);
            used = 1;
        } else if (c == Esc && Pending.size() == 2 &&
                   (Pending[1] == '[' || Pending[1] == 'O' ||
                    StringIntroducers.find(Pending[1]) != std::string_view::npos)) {
            Char(static_cast<unsigned char>(Pending[1]), true);
            used = 2;
        } else {
            Pending.clear();
            break;
        }
        const std::string rest = Pending.substr(used);
        Pending.clear();
        Feed(rest);
    }
}

bool TKeyDecoder::Next(TDriverInput& in) {
    if (Ready.empty())
        return false;
    in = Ready.front();
    Ready.pop_front();
    return true;
}

void TKeyDecoder::PushKey(std::uint16_t keyCode, std::uint8_t shift) {
    TDriverInput in;
    in.Kind = TDriverInput::Key;
    in.KeyCode = keyCode;
    in.ShiftState = shift;
    Ready.push_back(in);
}

TKeyDecoder::EResult TKeyDecoder::DecodeOne(std::string_view s, std::size_t& used) {
    if (static_cast<unsigned char>(s[0]) == Esc)
        return DecodeEsc(s, used, false);
    return DecodeKey(s, used, false);
}

TKeyDecoder::EResult TKeyDecoder::DecodeKey(std::string_view s, std::size_t& used, bool alt) {
    const unsigned char c = static_cast<unsigned char>(s[0]);
    if (c < 0x20 || c == 0x7F) {
        Control(c, alt);
        used = 1;
        return Done;
    }
    if (c < 0x80) {
        Char(c, alt);
        used = 1;
        return Done;
    }
    return DecodeUtf8(s, used, alt);
}

TKeyDecoder::EResult TKeyDecoder::DecodeEsc(std::string_view s, std::size_t& used, bool alt) {
    if (s.size() < 2)
        return NeedMore;
    const unsigned char c = static_cast<unsigned char>(s[1]);
    if (StringIntroducers.find(static_cast<char>(c)) != std::string_view::npos) {
        // OSC, DCS, APC and PM strings are terminal reports, never keys. The
        // two bytes alone, with nothing after them, are Alt with the key.
        if (s.size() < 3)
            return NeedMore;
        Skip = SkipString;
        used = 2;
        return Done;
    }
    if (c == '[' || c == 'O') {
        if (s.size() < 3)
            return NeedMore;
        const std::string_view rest = s.substr(2);
        const EResult r = c == '[' ? DecodeCsi(rest, used, alt) : DecodeSs3(rest, used, alt);
        if (r == Done)
            used += 2;
        return r;
    }
    if (c == Esc && !alt) {
        // rxvt sends Alt with a function key as Esc before its sequence; two
        // Esc keys in a row are two keys.
        if (s.size() < 3)
            return NeedMore;
        if (s[2] == '[' || s[2] == 'O') {
            const EResult r = DecodeEsc(s.substr(1), used, true);
            if (r == Done)
                ++used;
            return r;
        }
        PushKey(kbEsc, 0);
        used = 1;
        return Done;
    }
    // Esc before any other key is Alt with that key.
    const EResult r = DecodeKey(s.substr(1), used, true);
    if (r == Done)
        ++used;
    return r;
}

TKeyDecoder::EResult TKeyDecoder::DecodeCsi(std::string_view s, std::size_t& used, bool alt) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };

    // X10 and normal mouse reports: Esc [ M and three bytes of 32 plus value.
    if (at(0) == 'M') {
        if (s.size() < 4)
            return NeedMore;
        Mouse(at(1) - 32, at(2) - 32, at(3) - 32, false);
        used = 4;
        return Done;
    }
    // The Linux console's F1 to F5: Esc [ [ A to E.
    if (at(0) == '[') {
        if (s.size() < 2)
            return NeedMore;
        used = 2;
        const unsigned char k = at(1);
        if (k >= 'A' && k <= 'E')
            PushKey(CodeOf(static_cast<ENamed>(nkF1 + (k - 'A')), alt ? ModAlt : 0),
                    ShiftStateOf(alt ? ModAlt : 0));
        return Done;
    }

    std::size_t i = 0;
    while (i < s.size() && IsParamByte(at(i)))
        ++i;
    if (i == s.size()) {
        if (s.size() <= MaxSequence)
            return NeedMore;
        // Garbage, not a key: dropped up to its final byte.
        used = s.size();
        Skip = SkipCsi;
        return Done;
    }
    const unsigned char last = at(i);
    if (!IsFinalByte(last)) {
        // A broken sequence: drop what came so far and read the odd byte
        // afresh, since it may start the next key.
        used = i;
        return Done;
    }
    used = i + 1;
    const std::string_view body = s.substr(0, i);

    // SGR mouse reports: Esc [ < code ; x ; y, then M for a press or motion
    // and m for a release.
    if (!body.empty() && body[0] == '<') {
        if (last == 'M' || last == 'm') {
            const std::vector<int> p = Params(body.substr(1));
            if (p.size() >= 3)
                Mouse(p[0], p[1], p[2], last == 'm');
        }
        return Done;
    }
    if (!body.empty() && !(body[0] >= '0' && body[0] <= '9') && body[0] != ';')
        return Done; // a private report this driver never asks for

    const std::vector<int> p = Params(body);
    if (last == '~' && p[0] == 200 && p.size() == 1) {
        Skip = InPaste;
        return Done;
    }
    int mods = alt ? ModAlt : 0;
    ENamed key = nkNone;
    if (last == '~' || last == '$' || last == '^' || last == '@') {
        const TTildeKey t = TildeKey(p[0]);
        key = t.Key;
        if (t.Shifted)
            mods |= ModShift;
        if (p.size() >= 2)
            mods |= ModsOf(p[1]);
        // rxvt's suffixes: $ Shift, ^ Ctrl, @ both.
        if (last == '$' || last == '@')
            mods |= ModShift;
        if (last == '^' || last == '@')
            mods |= ModCtrl;
    } else if (last == 'Z') {
        key = nkTab;
        mods |= ModShift;
        if (p.size() >= 2)
            mods |= ModsOf(p[1]);
    } else if ((key = RxvtArrow(last)) != nkNone) {
        mods |= ModShift;
    } else {
        key = LetterKey(last);
        if (p.size() >= 2)
            mods |= ModsOf(p[1]);
    }
    if (key != nkNone)
        PushKey(CodeOf(key, mods), ShiftStateOf(mods));
    return Done;
}

TKeyDecoder::EResult TKeyDecoder::DecodeSs3(std::string_view s, std::size_t& used, bool alt) {
    // Old xterms and some others put a modifier between Esc O and the
    // letter: Esc O 2 P or Esc O 1 ; 2 P.
    std::size_t i = 0;
    while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';'))
        ++i;
    if (i == s.size()) {
        if (s.size() <= MaxSequence)
            return NeedMore;
        used = s.size(); // garbage, not a key
        return Done;
    }
    const unsigned char last = static_cast<unsigned char>(s[i]);
    if (last < 0x20 || last > 0x7E) {
        used = i;
        return Done;
    }
    used = i + 1;
    int mods = alt ? ModAlt : 0;
    if (i > 0) {
        const std::vector<int> p = Params(s.substr(0, i));
        mods |= ModsOf(p.back());
    }

    ENamed key = LetterKey(last);
    if (key == nkNone && (key = RxvtArrow(last)) != nkNone)
        mods |= ModCtrl;
    if (key == nkNone && last == 'M')
        key = nkEnter; // keypad Enter in application mode
    if (key != nkNone) {
        PushKey(CodeOf(key, mods), ShiftStateOf(mods));
        return Done;
    }
    // The rest of the keypad in application mode: Esc O j to y, and X for =.
    static constexpr std::string_view Keypad = "*+,-./0123456789";
    unsigned char ch = 0;
    if (last >= 'j' && last <= 'y')
        ch = static_cast<unsigned char>(Keypad[last - 'j']);
    else if (last == 'X')
        ch = '=';
    if (ch == '+')
        PushKey(kbGrayPlus, ShiftStateOf(mods));
    else if (ch == '-')
        PushKey(kbGrayMinus, ShiftStateOf(mods));
    else if (ch != 0)
        PushKey(KeyCodeOfChar(ch), ShiftStateOf(mods));
    return Done;
}

TKeyDecoder::EResult TKeyDecoder::DecodeUtf8(std::string_view s, std::size_t& used, bool alt) {
    const unsigned char c = static_cast<unsigned char>(s[0]);
    std::size_t len;
    char32_t u;
    char32_t least;
    if ((c & 0xE0) == 0xC0) {
        len = 2, u = c & 0x1F, least = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3, u = c & 0x0F, least = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4, u = c & 0x07, least = 0x10000;
    } else {
        used = 1; // a stray continuation byte or no UTF-8 at all
        return Done;
    }
    for (std::size_t k = 1; k < len; ++k) {
        if (k >= s.size())
            return NeedMore;
        const unsigned char b = static_cast<unsigned char>(s[k]);
        if ((b & 0xC0) != 0x80) {
            used = k; // cut short: drop it and read this byte afresh
            return Done;
        }
        u = (u << 6) | (b & 0x3F);
    }
    used = len;
    if (u < least)
        return Done; // an overlong form
    const int b = UnicodeToCp437(u);
    if (b >= 0x80)
        Char(static_cast<unsigned char>(b), alt);
    return Done;
}

void TKeyDecoder::Control(unsigned char c, bool alt) {
    const int altMods = alt ? ModAlt : 0;
    const auto named = [&](ENamed key, int mods) {
        PushKey(CodeOf(key, mods), ShiftStateOf(mods));
    };
    switch (c) {
    case 0x03: {
        TDriverInput in;
        in.Kind = TDriverInput::Interrupt;
        Ready.push_back(in);
        return;
    }
    case '\r':
        return named(nkEnter, altMods);
    case '\n':
        return named(nkEnter, altMods | ModCtrl);
    case '\t':
        return named(nkTab, altMods);
    case 0x08:
    case 0x7F:
        return named(nkBack, altMods);
    case Esc:
        return named(nkEsc, altMods);
    default:
        break;
    }
    // The remaining control characters are Ctrl with a letter or with one of
    // @ \ ] ^ _, which get their PC codes.
    static constexpr std::array<std::uint16_t, 5> Others = {0x0300, 0x2B1C, 0x1B1D, 0x071E, 0x0C1F};
    std::uint16_t code;
    if (c >= 1 && c <= 26)
        code = GetCtrlCode(static_cast<char>('A' + c - 1));
    else if (c == 0)
        code = Others[0];
    else
        code = Others[c - 0x1B];
    PushKey(code, ShiftStateOf(altMods | ModCtrl));
}

void TKeyDecoder::Char(unsigned char c, bool alt) {
    if (!alt) {
        PushKey(KeyCodeOfChar(c), 0);
        return;
    }
    // Alt with a key that has no Alt code of its own is that key, with Alt
    // in the shift state.
    const std::uint16_t code = c < 0x80 ? GetAltCode(static_cast<char>(c)) : 0;
    PushKey(code != 0 ? code : KeyCodeOfChar(c), kbAltShift);
}

// Mouse report codes: bits 0-1 the button (0 left, 1 middle, 2 right, 3 none
// or a release in the normal encoding), 4 Shift, 8 Meta, 16 Ctrl, 32 motion,
// 64 the wheel, 128 the buttons beyond the wheel.
void TKeyDecoder::Mouse(int code, int x, int y, bool release) {
    if (code < 0 || (code & 128))
        return; // the extra buttons mean nothing here
    if (code & 64) {
        // Up and down turn the wheel; its sideways tilt means nothing here.
        if (release || (code & 32) || (code & 3) > 1)
            return;
        TDriverInput in;
        in.Kind = TDriverInput::Wheel;
        in.Where = {x > 0 ? x - 1 : 0, y > 0 ? y - 1 : 0};
        in.WheelStep = (code & 1) ? 1 : -1;
        Ready.push_back(in);
        return;
    }
    static constexpr std::uint8_t Mask[4] = {mbLeftButton, mbMiddleButton, mbRightButton, 0};
    const std::uint8_t mask = Mask[code & 3];
    if (code & 32)
        Buttons = mask == 0 ? 0 : static_cast<std::uint8_t>(Buttons | mask);
    else if (release)
        Buttons = static_cast<std::uint8_t>(Buttons & ~mask);
    else if (mask == 0)
        Buttons = 0;
    else
        Buttons = static_cast<std::uint8_t>(Buttons | mask);

    int mods = 0;
    if (code & 4)
        mods |= ModShift;
    if (code & 8)
        mods |= ModAlt;
    if (code & 16)
        mods |= ModCtrl;
    TDriverInput in;
    in.Kind = TDriverInput::Mouse;
    in.Where = {x > 0 ? x - 1 : 0, y > 0 ? y - 1 : 0};
    in.Buttons = Buttons;
    in.ShiftState = ShiftStateOf(mods);
    Ready.push_back(in);
}
