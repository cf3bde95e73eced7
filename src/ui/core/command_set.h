/*
 * Holds one bit for each command from 0 to 255. Higher commands have no bit: Insert and Remove
 * ignore them and Has reports them as present, so Has(300) is true even after Remove(300).
 */
#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>

// A set of the commands 0 to 255; commands above 255 are always members.
class TCommandSet {
public:
    TCommandSet() = default;
    TCommandSet(std::initializer_list<std::uint16_t> cmds) {
        for (auto c : cmds)
            Insert(c);
    }

    static TCommandSet All() {
        TCommandSet s;
        s.Bits.set();
        return s;
    }

    bool Has(std::uint16_t cmd) const { return cmd > 255 || Bits.test(cmd); }
    void Insert(std::uint16_t cmd) {
        if (cmd <= 255)
            Bits.set(cmd);
    }
    void Remove(std::uint16_t cmd) {
        if (cmd <= 255)
            Bits.reset(cmd);
    }
    void Insert(const TCommandSet& s) { Bits |= s.Bits; }
    void Remove(const TCommandSet& s) { Bits &= ~s.Bits; }
    // Looks at the stored bits only, so a set that is empty still has the commands above 255.
    bool Empty() const { return Bits.none(); }

    friend bool operator==(const TCommandSet&, const TCommandSet&) = default;

private:
    std::bitset<256> Bits;
};
