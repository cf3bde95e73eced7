/*
 * Feeds terminal byte sequences to TKeyDecoder and compares the keys, mouse events and pastes that
 * come out. Tables of cases give the bytes and the expected input; both sides are turned into text
 * by Describe, so they compare as strings and a failure can be read. Each table runs twice, with
 * the bytes of a case fed at once and one at a time. The tests at the end follow one decoder
 * through several steps, with Expire standing for the moment when the wait for the rest of a
 * sequence is over.
 */
#include "ui/drivers/key_decoder.h"

#include "ui/core/event.h"
#include "ui/core/keys.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Decoded input as text, so that a failure shows what came out.
std::string Describe(const TDriverInput& in) {
    // Enough for the formatted kinds, which hold a few small numbers. A paste can have any length,
    // so it is returned as a string of its own and does not pass through this buffer.
    char s[64];
    switch (in.Kind) {
    case TDriverInput::Key:
        std::snprintf(s, sizeof s, "key %04X s%02X", in.KeyCode, in.ShiftState);
        break;
    case TDriverInput::Mouse:
        std::snprintf(s, sizeof s, "mouse %d,%d b%d s%02X", in.Where.X, in.Where.Y, in.Buttons,
                      in.ShiftState);
        break;
    case TDriverInput::Wheel:
        std::snprintf(s, sizeof s, "wheel %d,%d %+d", in.Where.X, in.Where.Y, in.WheelStep);
        break;
    case TDriverInput::Interrupt:
        return "interrupt";
    case TDriverInput::Paste:
        return "paste " + in.Text;
    default:
        // A kind without a format of its own still shows up, by its number, so it makes the
        // comparison fail with something to go on.
        std::snprintf(s, sizeof s, "kind %d", in.Kind);
        break;
    }
    return s;
}

// Builds the expected text through Describe too, so the format stands in one place: Key('a') gives
// "key 0061 s00". Code and shift state are both compared, which tells Shift-Left from Left
// although both have the code kbLeft.
std::string Key(std::uint16_t code, std::uint8_t shift = 0) {
    TDriverInput in;
    in.Kind = TDriverInput::Key;
    in.KeyCode = code;
    in.ShiftState = shift;
    return Describe(in);
}

// The step is signed, and the text shows the sign: Wheel(2, 2, -1) gives "wheel 2,2 -1". Button
// code 64 in a report is the step -1 and code 65 is +1; in the normal encoding these are the bytes
// \x60 and \x61, each 32 higher.
std::string Wheel(int x, int y, int step) {
    TDriverInput in;
    in.Kind = TDriverInput::Wheel;
    in.Where = {x, y};
    in.WheelStep = static_cast<std::int8_t>(step);
    return Describe(in);
}

// Positions count from 0, while the reports count from 1: "10;5" in an SGR report is 9,4. In the
// normal encoding each number is a byte with 32 added, so \x2a\x25 is 42 and 37, then 10 and 5,
// and again 9,4. The highest byte, \xff, gives column 255 - 33 = 222.
std::string Mouse(int x, int y, std::uint8_t buttons, std::uint8_t shift = 0) {
    TDriverInput in;
    in.Kind = TDriverInput::Mouse;
    in.Where = {x, y};
    // The buttons held after the event, not the one that changed: with left and right down, an SGR
    // release of the right leaves the left. A normal release, code 3, does not say which button it
    // was and so leaves 0.
    in.Buttons = buttons;
    in.ShiftState = shift;
    return Describe(in);
}

const std::string Interrupt = "interrupt";

// Takes out everything that is ready, in order. It stops when Next has nothing more to give, which
// can be while the decoder still holds the start of an unfinished sequence.
std::vector<std::string> Drain(TKeyDecoder& d) {
    std::vector<std::string> out;
    TDriverInput in;
    while (d.Next(in))
        out.push_back(Describe(in));
    return out;
}

// One stretch of terminal output and what it has to become.
struct TCase {
    const char* Name;
    // A std::string, so that it can hold a zero byte; Ctrl-Space is written std::string(1, '\0')
    // because a plain literal would end at the zero. Literals are split where a hex escape is
    // followed by a character that is itself a hex digit, as in "\x1b" "1", which would otherwise
    // be read as one escape.
    std::string Bytes;
    // In the form that Describe gives. An empty list means that the bytes are swallowed without a
    // trace, as for the focus report.
    std::vector<std::string> Expected;
    // The bytes end inside a sequence and mean something only once the Esc
    // delay has passed.
    bool WaitsForDelay = false;
};

// Short names for the tables. In xterm's sequences the modifier parameter is 1 plus a sum of 1 for
// Shift, 2 for Alt, 4 for Ctrl and 8 for Meta: in "1;6P" the 6 is 1 + 1 + 4, so Ctrl and Shift
// with F1. The key code then follows Ctrl, and Shift shows in the shift state alone. Mouse reports
// use other bits in the button code: 4 for Shift and 16 for Ctrl.
constexpr std::uint8_t Shift = kbShift, Ctrl = kbCtrlShift, Alt = kbAltShift;

// Keys as xterm and tmux send them (tmux sends the same bytes whatever TERM
// says inside it), plus the forms of rxvt, the Linux console and old xterms.
const std::vector<TCase> KeyCases = {
    {"letter", "a", {Key('a')}},
    {"capital", "A", {Key('A')}},
    {"space", " ", {Key(kbSpace)}},
    {"utf8 two bytes", "\xc3\xa9", {Key(0x82)}},
    {"utf8 box drawing", "\xe2\x94\x80", {Key(0xC4)}},
    {"utf8 three bytes", "\xe2\x89\xa1", {Key(0xF0)}},
    {"utf8 outside cp437 ignored",
     "\xe2\x82\xac"
     "a",
     {Key('a')}},
    {"utf8 four bytes ignored", "\xf0\x9f\x98\x80", {}},
    {"overlong form ignored", "\xc1\x81", {}},
    {"stray bytes ignored",
     "\x80\xff"
     "b",
     {Key('b')}},
    {"cut-off character dropped",
     "\xe2\x94"
     "a",
     {Key('a')}},

    {"enter", "\r", {Key(kbEnter)}},
    {"ctrl-j", "\n", {Key(kbCtrlEnter, Ctrl)}},
    {"tab", "\t", {Key(kbTab)}},
    {"backspace", "\x7f", {Key(kbBack)}},
    {"backspace as ctrl-h", "\x08", {Key(kbBack)}},
    {"ctrl-a", "\x01", {Key(kbCtrlA, Ctrl)}},
    {"ctrl-s", "\x13", {Key(kbCtrlS, Ctrl)}},
    {"ctrl-q", "\x11", {Key(kbCtrlQ, Ctrl)}},
    {"ctrl-z", "\x1a", {Key(kbCtrlZ, Ctrl)}},
    {"ctrl-c interrupts", "\x03", {Interrupt}},
    {"ctrl-space", std::string(1, '\0'), {Key(0x0300, Ctrl)}},
    {"ctrl-underscore", "\x1f", {Key(0x0C1F, Ctrl)}},

    {"lone esc", "\x1b", {Key(kbEsc)}, true},
    {"two esc", "\x1b\x1b", {Key(kbEsc), Key(kbEsc)}, true},
    {"alt-O is the ss3 prefix", "\x1bO", {Key(kbAltO, Alt)}, true},
    {"alt-[ is the csi prefix", "\x1b[", {Key('[', Alt)}, true},
    {"cut-off sequence dropped", "\x1b[1;", {}, true},
    {"esc then a letter later",
     "\x1b\x1b"
     "x",
     {Key(kbEsc), Key(kbAltX, Alt)}},
    {"alt-x", "\x1bx", {Key(kbAltX, Alt)}},
    {"alt-shift-x", "\x1bX", {Key(kbAltX, Alt)}},
    {"alt-1",
     "\x1b"
     "1",
     {Key(kbAlt1, Alt)}},
    {"alt-0",
     "\x1b"
     "0",
     {Key(kbAlt0, Alt)}},
    {"alt-minus", "\x1b-", {Key(kbAltMinus, Alt)}},
    {"alt-space", "\x1b ", {Key(kbAltSpace, Alt)}},
    {"alt-enter", "\x1b\r", {Key(0x1C00, Alt)}},
    {"alt-backspace", "\x1b\x7f", {Key(0x0E00, Alt)}},
    {"alt-ctrl-a", "\x1b\x01", {Key(kbCtrlA, Ctrl | Alt)}},
    {"alt with a key without alt code", "\x1b.", {Key('.', Alt)}},
    {"alt with a utf8 letter", "\x1b\xc3\xa9", {Key(0x82, Alt)}},

    {"ins", "\x1b[2~", {Key(kbIns)}},
    {"del", "\x1b[3~", {Key(kbDel)}},
    {"home", "\x1b[H", {Key(kbHome)}},
    {"end", "\x1b[F", {Key(kbEnd)}},
    {"home ss3", "\x1bOH", {Key(kbHome)}},
    {"end ss3", "\x1bOF", {Key(kbEnd)}},
    {"home vt220 (tmux)", "\x1b[1~", {Key(kbHome)}},
    {"end vt220 (tmux)", "\x1b[4~", {Key(kbEnd)}},
    {"home rxvt", "\x1b[7~", {Key(kbHome)}},
    {"end rxvt", "\x1b[8~", {Key(kbEnd)}},
    {"pgup", "\x1b[5~", {Key(kbPgUp)}},
    {"pgdn", "\x1b[6~", {Key(kbPgDn)}},
    {"up", "\x1b[A", {Key(kbUp)}},
    {"down", "\x1b[B", {Key(kbDown)}},
    {"right", "\x1b[C", {Key(kbRight)}},
    {"left", "\x1b[D", {Key(kbLeft)}},
    {"up ss3", "\x1bOA", {Key(kbUp)}},
    {"left ss3", "\x1bOD", {Key(kbLeft)}},
    {"shift-tab", "\x1b[Z", {Key(kbShiftTab, Shift)}},

    {"f1", "\x1bOP", {Key(kbF1)}},
    {"f2", "\x1bOQ", {Key(kbF2)}},
    {"f3", "\x1bOR", {Key(kbF3)}},
    {"f4", "\x1bOS", {Key(kbF4)}},
    {"f5", "\x1b[15~", {Key(kbF5)}},
    {"f6", "\x1b[17~", {Key(kbF6)}},
    {"f7", "\x1b[18~", {Key(kbF7)}},
    {"f8", "\x1b[19~", {Key(kbF8)}},
    {"f9", "\x1b[20~", {Key(kbF9)}},
    {"f10", "\x1b[21~", {Key(kbF10)}},
    {"f11", "\x1b[23~", {Key(kbF11)}},
    {"f12", "\x1b[24~", {Key(kbF12)}},
    {"f1 rxvt", "\x1b[11~", {Key(kbF1)}},
    {"f4 rxvt", "\x1b[14~", {Key(kbF4)}},
    {"f1 linux console", "\x1b[[A", {Key(kbF1)}},
    {"f5 linux console", "\x1b[[E", {Key(kbF5)}},

    {"shift-f1", "\x1b[1;2P", {Key(kbShiftF1, Shift)}},
    {"shift-f3", "\x1b[1;2R", {Key(kbShiftF3, Shift)}},
    {"shift-f6", "\x1b[17;2~", {Key(kbShiftF6, Shift)}},
    {"shift-f10", "\x1b[21;2~", {Key(kbShiftF10, Shift)}},
    {"shift-f11", "\x1b[23;2~", {Key(0x8700, Shift)}},
    {"ctrl-f1", "\x1b[1;5P", {Key(kbCtrlF1, Ctrl)}},
    {"ctrl-f5", "\x1b[15;5~", {Key(kbCtrlF5, Ctrl)}},
    {"alt-f1", "\x1b[1;3P", {Key(kbAltF1, Alt)}},
    {"alt-f3", "\x1b[1;3R", {Key(kbAltF3, Alt)}},
    {"alt-f10", "\x1b[21;3~", {Key(kbAltF10, Alt)}},
    {"meta counts as alt", "\x1b[1;9P", {Key(kbAltF1, Alt)}},
    {"ctrl-shift-f1", "\x1b[1;6P", {Key(kbCtrlF1, Ctrl | Shift)}},
    {"alt-shift-f3", "\x1b[1;4R", {Key(kbAltF3, Alt | Shift)}},
    {"shift-f1 old xterm", "\x1bO2P", {Key(kbShiftF1, Shift)}},
    {"shift-f1 with both parameters", "\x1bO1;2P", {Key(kbShiftF1, Shift)}},
    {"shift-f3 rxvt", "\x1b[25~", {Key(kbShiftF3, Shift)}},
    {"shift-f6 rxvt", "\x1b[29~", {Key(kbShiftF6, Shift)}},
    {"shift-f10 rxvt", "\x1b[34~", {Key(kbShiftF10, Shift)}},
    {"ctrl-f5 rxvt", "\x1b[15^", {Key(kbCtrlF5, Ctrl)}},
    {"ctrl-shift-f3 rxvt", "\x1b[25@", {Key(kbCtrlF3, Ctrl | Shift)}},
    {"shift-del rxvt", "\x1b[3$", {Key(kbShiftDel, Shift)}},
    {"alt-f1 rxvt", "\x1b\x1bOP", {Key(kbAltF1, Alt)}},
    {"alt-f5 rxvt", "\x1b\x1b[15~", {Key(kbAltF5, Alt)}},

    {"shift-left", "\x1b[1;2D", {Key(kbLeft, Shift)}},
    {"shift-home", "\x1b[1;2H", {Key(kbHome, Shift)}},
    {"ctrl-left", "\x1b[1;5D", {Key(kbCtrlLeft, Ctrl)}},
    {"ctrl-right", "\x1b[1;5C", {Key(kbCtrlRight, Ctrl)}},
    {"ctrl-home", "\x1b[1;5H", {Key(kbCtrlHome, Ctrl)}},
    {"ctrl-end", "\x1b[1;5F", {Key(kbCtrlEnd, Ctrl)}},
    {"ctrl-pgup", "\x1b[5;5~", {Key(kbCtrlPgUp, Ctrl)}},
    {"ctrl-pgdn", "\x1b[6;5~", {Key(kbCtrlPgDn, Ctrl)}},
    {"ctrl-up (no name)", "\x1b[1;5A", {Key(0x8D00, Ctrl)}},
    {"alt-up (no name)", "\x1b[1;3A", {Key(0x9800, Alt)}},
    {"shift-ins", "\x1b[2;2~", {Key(kbShiftIns, Shift)}},
    {"shift-del", "\x1b[3;2~", {Key(kbShiftDel, Shift)}},
    {"ctrl-ins", "\x1b[2;5~", {Key(kbCtrlIns, Ctrl)}},
    {"ctrl-del", "\x1b[3;5~", {Key(kbCtrlDel, Ctrl)}},
    {"shift-up rxvt", "\x1b[a", {Key(kbUp, Shift)}},
    {"ctrl-left rxvt", "\x1bOd", {Key(kbCtrlLeft, Ctrl)}},
    {"alt-up rxvt", "\x1b\x1b[A", {Key(0x9800, Alt)}},

    {"keypad enter", "\x1bOM", {Key(kbEnter)}},
    {"keypad plus", "\x1bOk", {Key(kbGrayPlus)}},
    {"keypad minus", "\x1bOm", {Key(kbGrayMinus)}},
    {"keypad digit", "\x1bOp", {Key('0')}},

    {"unknown key dropped",
     "\x1b[99~"
     "a",
     {Key('a')}},
    {"report never asked for dropped", "\x1b[?1;2c", {}},
    {"focus report dropped", "\x1b[I", {}},
    {"broken sequence, odd byte read afresh", "\x1b[1\x01", {Key(kbCtrlA, Ctrl)}},
    {"overlong parameters dropped", "\x1b[" + std::string(33, '1'), {}, true},
    // Terminal reports and strings never become typed text, however long.
    {"overlong sequence dropped up to its final byte",
     "\x1b[" + std::string(100, '1') + ";2m" + "a",
     {Key('a')}},
    {"osc ended by bel",
     "\x1b]0;title\x07"
     "a",
     {Key('a')}},
    {"osc ended by st",
     "\x1b]11;rgb:0000/0000/0000\x1b\\"
     "a",
     {Key('a')}},
    {"long osc",
     "\x1b]52;c;" + std::string(5000, 'Q') +
         "\x07"
         "b",
     {Key('b')}},
    {"dcs",
     "\x1bP1$r0m\x1b\\"
     "c",
     {Key('c')}},
    {"apc",
     "\x1b_Gi=1;OK\x1b\\"
     "d",
     {Key('d')}},
    {"pm",
     "\x1b^private\x1b\\"
     "e",
     {Key('e')}},
    {"string cut short by a new sequence", "\x1b]0;tit\x1b[A", {Key(kbUp)}},
    {"alt-] alone", "\x1b]", {Key(']', Alt)}, true},
    {"alt-shift-p alone", "\x1bP", {Key(kbAltP, Alt)}, true},
    {"paste",
     "\x1b[200~ab\r\ncd\x1b[201~"
     "x",
     {"paste ab\r\ncd", Key('x')}},
    {"paste holds escapes as text", "\x1b[200~a\x1b[Ab\x1b[201~", {"paste a\x1b[Ab"}},
    {"paste in utf8", "\x1b[200~\xc3\xa9\xe2\x82\xac\x1b[201~", {"paste \x82"}},
    {"empty paste", "\x1b[200~\x1b[201~", {}},
};

// Mouse reports, each case from no button held. The normal encoding is what
// tmux sends when the program has not asked for SGR.
const std::vector<TCase> MouseCases = {
    {"sgr left press", "\x1b[<0;10;5M", {Mouse(9, 4, mbLeftButton)}},
    {"sgr click", "\x1b[<0;10;5M\x1b[<0;10;5m", {Mouse(9, 4, mbLeftButton), Mouse(9, 4, 0)}},
    {"sgr right", "\x1b[<2;1;1M", {Mouse(0, 0, mbRightButton)}},
    {"sgr middle", "\x1b[<1;80;24M", {Mouse(79, 23, mbMiddleButton)}},
    {"sgr drag",
     "\x1b[<0;10;5M\x1b[<32;12;6M\x1b[<0;12;6m",
     {Mouse(9, 4, mbLeftButton), Mouse(11, 5, mbLeftButton), Mouse(11, 5, 0)}},
    {"sgr two buttons, one released",
     "\x1b[<0;1;1M\x1b[<2;1;1M\x1b[<2;1;1m",
     {Mouse(0, 0, mbLeftButton), Mouse(0, 0, mbLeftButton | mbRightButton),
      Mouse(0, 0, mbLeftButton)}},
    {"sgr motion without a button", "\x1b[<0;1;1M\x1b[<35;2;2M", {Mouse(0, 0, 1), Mouse(1, 1, 0)}},
    {"sgr wheel", "\x1b[<64;3;3M\x1b[<65;4;5M", {Wheel(2, 2, -1), Wheel(3, 4, 1)}},
    // The wheel tilted sideways, and a button held through a turn.
    {"sgr wheel tilt dropped", "\x1b[<66;3;3M\x1b[<67;3;3M", {}},
    {"sgr wheel leaves the buttons",
     "\x1b[<0;1;1M\x1b[<65;1;1M\x1b[<0;1;1m",
     {Mouse(0, 0, mbLeftButton), Wheel(0, 0, 1), Mouse(0, 0, 0)}},
    {"sgr shift", "\x1b[<4;1;1M", {Mouse(0, 0, mbLeftButton, Shift)}},
    {"sgr ctrl", "\x1b[<16;1;1M", {Mouse(0, 0, mbLeftButton, Ctrl)}},
    {"sgr beyond column 223", "\x1b[<0;300;100M", {Mouse(299, 99, mbLeftButton)}},
    {"normal click",
     "\x1b[M\x20\x2a\x25\x1b[M\x23\x2a\x25",
     {Mouse(9, 4, mbLeftButton), Mouse(9, 4, 0)}},
    {"normal drag",
     "\x1b[M\x20\x2a\x25\x1b[M\x40\x2c\x26",
     {Mouse(9, 4, mbLeftButton), Mouse(11, 5, mbLeftButton)}},
    {"normal right", "\x1b[M\x22\x21\x21", {Mouse(0, 0, mbRightButton)}},
    {"normal middle", "\x1b[M\x21\x70\x38", {Mouse(79, 23, mbMiddleButton)}},
    {"normal release ends every button",
     "\x1b[M\x20\x21\x21\x1b[M\x22\x21\x21\x1b[M\x23\x21\x21",
     {Mouse(0, 0, 1), Mouse(0, 0, 3), Mouse(0, 0, 0)}},
    {"normal wheel", "\x1b[M\x60\x23\x23\x1b[M\x61\x23\x23", {Wheel(2, 2, -1), Wheel(2, 2, 1)}},
    {"normal high coordinate byte", "\x1b[M\x20\xff\x21", {Mouse(222, 0, mbLeftButton)}},
};

// Fed at once, a case gives its keys at once; only the cases that end in
// the middle of a sequence wait for the Esc delay.
void CheckAtOnce(const std::vector<TCase>& cases) {
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A decoder for each case, so that a failure cannot spill over into the next one.
        TKeyDecoder d;
        d.Feed(c.Bytes);
        // Asked before anything is drained: decoded keys that wait to be fetched do not count as
        // incomplete, only bytes whose meaning is still open.
        EXPECT_EQ(d.Incomplete(), c.WaitsForDelay);
        std::vector<std::string> got = Drain(d);
        // Settles what is still open. A lone Esc becomes kbEsc here, while a cut-off "\x1b[1;" is
        // dropped.
        d.Expire();
        EXPECT_FALSE(d.Incomplete());
        // What Expire sets free comes after what was ready before it, so appending keeps the order
        // in which the keys were typed.
        for (std::string& s : Drain(d))
            got.push_back(std::move(s));
        EXPECT_EQ(got, c.Expected);
    }
}

// A terminal's bytes may come in any number of reads.
void CheckByteByByte(const std::vector<TCase>& cases) {
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TKeyDecoder d;
        // Goes by the length of the string, so the zero byte of Ctrl-Space is fed as well. Each
        // view covers just the loop variable and is good only for that one call; the decoder has
        // to keep what it needs between calls.
        for (const char b : c.Bytes)
            d.Feed(std::string_view(&b, 1));
        // Called once, after the last byte: a pause between reads is not a timeout by itself, and
        // the parts of a sequence stay together until the caller says that the delay is over.
        d.Expire();
        EXPECT_EQ(Drain(d), c.Expected);
    }
}

TEST(KeyDecoder, DecodesKeys) { CheckAtOnce(KeyCases); }
TEST(KeyDecoder, DecodesKeysByteByByte) { CheckByteByByte(KeyCases); }
TEST(KeyDecoder, DecodesMouseReports) { CheckAtOnce(MouseCases); }
TEST(KeyDecoder, DecodesMouseReportsByteByByte) { CheckByteByByte(MouseCases); }

// One sequence leaves nothing behind that changes the next.
TEST(KeyDecoder, DecodesTheCasesOneAfterAnother) {
    // One decoder for the whole table, and one drain at the end, so the decoded input has to queue
    // up in order across many calls of Feed.
    TKeyDecoder d;
    std::vector<std::string> expected;
    for (const TCase& c : KeyCases) {
        // The open end of such a case would join the bytes of the next one: a lone Esc followed by
        // "x" is Alt-X.
        if (c.WaitsForDelay)
            continue;
        d.Feed(c.Bytes);
        expected.insert(expected.end(), c.Expected.begin(), c.Expected.end());
    }
    EXPECT_FALSE(d.Incomplete());
    EXPECT_EQ(Drain(d), expected);
}

// A paste whose end mark never comes ends when the caller's delay runs out,
// and keys after it count again.
TEST(KeyDecoder, PasteWithoutItsEndEndsAfterTheDelay) {
    TKeyDecoder d;
    d.Feed("\x1b[200~abc");
    // Incomplete says that input is being held back, and Pasting that what is held back is a
    // paste.
    EXPECT_TRUE(d.Incomplete());
    EXPECT_TRUE(d.Pasting());
    // Delivers the text so far as a paste and leaves the paste state. Otherwise the "f" below
    // would be added to the text instead of coming out as a key.
    d.Expire();
    EXPECT_FALSE(d.Incomplete());
    d.Feed("f");
    EXPECT_EQ(Drain(d), (std::vector<std::string>{"paste abc", Key('f')}));
}

// A string whose end never comes stops swallowing keys after the delay.
TEST(KeyDecoder, UnendedStringEndsAfterTheDelay) {
    TKeyDecoder d;
    d.Feed("\x1b]0;no end");
    EXPECT_TRUE(d.Incomplete());
    // Unlike a paste, the unfinished string is thrown away: the "x" after it is the whole result.
    d.Expire();
    d.Feed("x");
    EXPECT_EQ(Drain(d), std::vector<std::string>{Key('x')});
}

TEST(KeyDecoder, EscWaitsOnlyUntilTheRestArrives) {
    TKeyDecoder d;
    d.Feed("\x1b");
    EXPECT_TRUE(d.Incomplete());
    // Nothing comes out yet, because the Esc could be a key or the start of a sequence.
    EXPECT_EQ(Drain(d), std::vector<std::string>{});
    d.Feed("[1;2");
    EXPECT_TRUE(d.Incomplete());
    // The "P" completes "\x1b[1;2P", which is Shift-F1. The Esc in the same read opens a new
    // sequence, so it is held back without delaying the finished key.
    d.Feed("P\x1b");
    EXPECT_EQ(Drain(d), std::vector<std::string>{Key(kbShiftF1, Shift)});
    // Nothing has followed the second Esc, so now it counts as the key.
    d.Expire();
    EXPECT_EQ(Drain(d), std::vector<std::string>{Key(kbEsc)});
}

} // namespace
