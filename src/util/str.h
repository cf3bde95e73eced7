#pragma once

#include <algorithm>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

// A length-prefixed text of at most N code page 437 bytes, held inline: the classic short
// string. Nothing here touches the heap, so texts can be built per printed line.
//
// A TStr is made from anything that gives a std::string_view (literals, std::string,
// another TStr, a written number) and converts back to std::string_view implicitly, so it
// passes straight to code that takes views. Every operation that would make it longer than
// N keeps the first N bytes and drops the rest, as assignment to a short string does.
// Indexes are 0-based, as everywhere in C++.
template <std::size_t N> class TStr {
    static_assert(N >= 1 && N <= 255, "a short string holds 1 to 255 bytes");

public:
    static constexpr std::size_t Capacity = N;

    constexpr TStr() noexcept {}

    template <class S>
    requires std::convertible_to<const S&, std::string_view>
    constexpr TStr(const S& s) noexcept { Append(std::string_view(s)); }

    constexpr TStr(std::size_t count, char c) noexcept { Append(count, c); }

    constexpr TStr(const TStr& other) noexcept { Append(other.View()); }
    constexpr TStr& operator=(const TStr& other) noexcept {
        if (this != &other) {
            Len = 0;
            Append(other.View());
        }
        return *this;
    }

    constexpr std::size_t size() const noexcept { return Len; }
    constexpr std::size_t Length() const noexcept { return Len; }
    constexpr bool empty() const noexcept { return Len == 0; }
    constexpr const char* data() const noexcept { return Data; }
    constexpr char* data() noexcept { return Data; }
    constexpr const char* begin() const noexcept { return Data; }
    constexpr const char* end() const noexcept { return Data + Len; }
    constexpr char* begin() noexcept { return Data; }
    constexpr char* end() noexcept { return Data + Len; }
    constexpr char operator[](std::size_t i) const noexcept { return Data[i]; }
    constexpr char& operator[](std::size_t i) noexcept { return Data[i]; }
    constexpr char back() const noexcept { return Data[Len - 1]; }

    constexpr std::string_view View() const noexcept { return {Data, Len}; }
    constexpr operator std::string_view() const noexcept { return View(); }
    std::string Str() const { return std::string(View()); }

    constexpr void Clear() noexcept { Len = 0; }

    constexpr TStr& Append(std::string_view s) noexcept {
        const std::size_t n = std::min(s.size(), N - Len);
        std::copy_n(s.data(), n, Data + Len);
        Len = static_cast<std::uint8_t>(Len + n);
        return *this;
    }
    constexpr TStr& Append(std::size_t count, char c) noexcept {
        const std::size_t n = std::min(count, N - Len);
        std::fill_n(Data + Len, n, c);
        Len = static_cast<std::uint8_t>(Len + n);
        return *this;
    }
    constexpr TStr& operator+=(std::string_view s) noexcept { return Append(s); }
    constexpr TStr& operator+=(char c) noexcept {
        if (Len < N)
            Data[Len++] = c;
        return *this;
    }

    // Inserts S before index Pos (at the end when Pos is past it); the end falls off at N.
    constexpr TStr& Insert(std::size_t pos, std::string_view s) noexcept {
        const std::size_t len = Used();
        pos = std::min(pos, len);
        const std::size_t n = std::min(s.size(), N - pos);
        const std::size_t tail = std::min(len - pos, N - pos - n);
        std::copy_backward(Data + pos, Data + pos + tail, Data + pos + n + tail);
        std::copy_n(s.data(), n, Data + pos);
        Len = static_cast<std::uint8_t>(pos + n + tail);
        return *this;
    }

    // Removes up to Count bytes from index Pos.
    constexpr TStr& Erase(std::size_t pos, std::size_t count = N) noexcept {
        const std::size_t len = Used();
        pos = std::min(pos, len);
        count = std::min(count, len - pos);
        std::copy(Data + pos + count, Data + len, Data + pos);
        Len = static_cast<std::uint8_t>(len - count);
        return *this;
    }

    // Cuts the text to Count bytes, or pads it with C up to Count (at most N).
    constexpr TStr& Resize(std::size_t count, char c = ' ') noexcept {
        if (count <= Len)
            Len = static_cast<std::uint8_t>(count);
        else
            Append(count - Len, c);
        return *this;
    }

    // Byte order (code page 437 values), as short strings compare.
    friend constexpr bool operator==(const TStr& a, std::string_view b) noexcept {
        return a.View() == b;
    }
    friend constexpr std::strong_ordering operator<=>(const TStr& a, std::string_view b) noexcept {
        return a.View() <=> b;
    }
    // Two short strings of any capacities compare without ambiguity.
    template <std::size_t M>
    friend constexpr bool operator==(const TStr& a, const TStr<M>& b) noexcept {
        return a.View() == b.View();
    }
    template <std::size_t M>
    friend constexpr std::strong_ordering operator<=>(const TStr& a, const TStr<M>& b) noexcept {
        return a.View() <=> b.View();
    }

    // Concatenation gives the widest short string, cut at 255 bytes.
    friend TStr<255> operator+(const TStr& a, std::string_view b) noexcept {
        TStr<255> r(a.View());
        return r.Append(b);
    }
    friend TStr<255> operator+(std::string_view a, const TStr& b) noexcept {
        TStr<255> r(a);
        return r.Append(b.View());
    }
    template <std::size_t M> friend TStr<255> operator+(const TStr& a, const TStr<M>& b) noexcept {
        TStr<255> r(a.View());
        return r.Append(b.View());
    }
    friend TStr<255> operator+(const TStr& a, char b) noexcept {
        TStr<255> r(a.View());
        return r.Append(1, b);
    }

    friend std::ostream& operator<<(std::ostream& os, const TStr& s) { return os << s.View(); }

private:
    // The length, bounded for the optimiser's sake: it never exceeds N.
    constexpr std::size_t Used() const noexcept { return std::min<std::size_t>(Len, N); }

    char Data[N];
    std::uint8_t Len = 0;
};

// The short string types of the system, named by their capacity.
using Str5 = TStr<5>;
using Str10 = TStr<10>;
using Str15 = TStr<15>;
using Str20 = TStr<20>;
using Str25 = TStr<25>;
using Str30 = TStr<30>;
using Str40 = TStr<40>;
using Str50 = TStr<50>;
using Str60 = TStr<60>;
using Str75 = TStr<75>;
using Str80 = TStr<80>;
using Str255 = TStr<255>;
using StrDte = TStr<8>;
