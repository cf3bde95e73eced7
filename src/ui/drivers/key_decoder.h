#pragma once

#include "ui/core/driver.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

// Turns the bytes a terminal sends into keys and mouse reports. It knows the
// forms of xterm, tmux, screen, rxvt and the Linux console: CSI and SS3
// sequences with xterm modifier parameters, rxvt's modifier suffixes, Alt as
// an Esc prefix, UTF-8 characters (typed as code page 437, others ignored),
// and xterm mouse reports in the normal and the SGR encoding.
//
// The decoder never waits. Bytes that end in the middle of a sequence stay
// pending; the caller calls Expire when no more bytes came within the Esc
// delay, which turns a lone Esc into kbEsc.
//
// What a terminal sends without a key being pressed is dropped whole: a
// control sequence too long to be a key, up to its final byte, and the
// string sequences (OSC, DCS, APC, PM) up to their terminator, which may
// come in many reads. Text between the bracketed paste marks comes out as
// one Paste input, never as keys.
class TKeyDecoder {
public:
    // The most text one paste delivers; the rest is dropped.
    static constexpr std::size_t MaxPaste = 1 << 20;

    void Feed(std::string_view bytes);
    // True while the bytes fed so far end inside a sequence, a string or a
    // paste.
    bool Incomplete() const { return !Pending.empty() || Skip != None; }
    // True inside a paste, which a pause of the length of the Esc delay does
    // not end: the caller waits longer before it calls Expire.
    bool Pasting() const { return Skip == InPaste; }
    // Settles the pending bytes as they stand.
    void Expire();
    // Takes the next decoded input; false when none is ready.
    bool Next(TDriverInput& in);
    // The mouse buttons held according to the reports seen so far.
    std::uint8_t MouseButtons() const { return Buttons; }

private:
    enum EResult { Done, NeedMore };
    // What the bytes being read belong to, beyond the pending sequence.
    enum ESkip : std::uint8_t {
        None,
        SkipCsi,    // a control sequence too long to be a key: up to its final byte
        SkipString, // OSC, DCS, APC or PM: up to BEL or ESC backslash
        InPaste,    // bracketed paste: up to ESC [ 201 ~
    };

    // Consumes bytes of the skip state at the start of s; false when s ends
    // before the state does.
    bool TakeSkipped(std::string_view s, std::size_t& used);
    void EndPaste();

    EResult DecodeOne(std::string_view s, std::size_t& used);
    // A control key, a character or a UTF-8 sequence at the start of s.
    EResult DecodeKey(std::string_view s, std::size_t& used, bool alt);
    EResult DecodeEsc(std::string_view s, std::size_t& used, bool alt);
    EResult DecodeCsi(std::string_view s, std::size_t& used, bool alt);
    EResult DecodeSs3(std::string_view s, std::size_t& used, bool alt);
    EResult DecodeUtf8(std::string_view s, std::size_t& used, bool alt);
    void Control(unsigned char c, bool alt);
    void Char(unsigned char c, bool alt);
    void Mouse(int code, int x, int y, bool release);
    void PushKey(std::uint16_t keyCode, std::uint8_t shift);

    ESkip Skip = None;
    std::string Pasted; // the raw bytes of the paste being read
    std::string Pending;
    std::deque<TDriverInput> Ready;
    std::uint8_t Buttons = 0;
};
