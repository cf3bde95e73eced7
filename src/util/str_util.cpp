/*
 * Builds fixed-width and money texts, cuts texts at a separator, and reads numbers back. The
 * functions returning Str255 collect their result in one, whose appends stop at 255 bytes, so a
 * length test is needed just where a loop waits for the text to grow. From EqualIgnoringCase on,
 * no short strings are involved.
 */
#include "util/str_util.h"

#include "util/decimal.h"

#include <algorithm>
#include <cctype>

// A non-empty s adds at least one byte per pass, so the loop ends; an empty one would never
// finish, hence its own branch. "ab" with n = 5 grows as ab, abab, ababa.
Str255 DupStr(std::string_view s, std::uint8_t n) {
    Str255 r;
    if (s.empty())
        r.Append(n, ' ');
    else
        while (r.size() < n)
            r.Append(s.substr(0, n - r.size()));
    return r;
}

Str255 RightStr(std::string_view s, std::uint8_t n) {
    Str255 r;
    if (s.size() < n)
        r.Append(n - s.size(), ' ');
    r.Append(s.substr(0, n));
    return r;
}

Str255 CenterStr(std::string_view s, std::uint8_t n) {
    if (s.size() >= n)
        return Str255(s);
    const std::size_t pad = n - s.size();
    const std::size_t left = pad / 2;
    Str255 r;
    r.Append(left, ' ').Append(s).Append(pad - left, ' ');
    return r;
}

// A search for an empty Sub finds nothing, as Pos does.
std::string_view BeforeView(std::string_view s, std::string_view sub) {
    const std::size_t p = sub.empty() ? std::string_view::npos : s.find(sub);
    return p == std::string_view::npos ? s : s.substr(0, p);
}

// The blank is a string literal, so that view outlives the call; any other result lives only as
// long as the text behind s.
std::string_view AfterView(std::string_view s, std::string_view sub) {
    const std::size_t p = sub.empty() ? std::string_view::npos : s.find(sub);
    return p == std::string_view::npos ? std::string_view(" ") : s.substr(p + sub.size());
}

Str255 Before(std::string_view s, std::string_view sub) { return Str255(BeforeView(s, sub)); }

Str255 After(std::string_view s, std::string_view sub) { return Str255(AfterView(s, sub)); }

Str255 DollarStr(std::string_view s) {
    Str255 r;
    for (const char c : s)
        if (IsMoneyChar(c))
            r += c;

    std::size_t point = r.View().find('.');
    if (point == std::string_view::npos) {
        point = r.size();
        r += '.';
    }
    // The capacity test ends the loop on a full r, where += drops the character and the size stops
    // growing.
    while (r.size() - point - 1 < 2 && r.size() < Str255::Capacity)
        r += '0';

    // Walking left from the point in steps of three: I is the 1-based position before which
    // a comma goes, provided a digit stands just before it.
    for (std::size_t i = point + 1; i > 3;) {
        // With 1234567.00 the point is at 7: i = 5 puts a comma at index 4, then i = 2 one at
        // index 1, giving 1,234,567.00. Working leftwards leaves the positions still to visit
        // unshifted. In -123.00 the sign at r[0] is no digit, so no comma follows it.
        i -= 3;
        if (i - 1 > 0 && r[i - 2] >= '0' && r[i - 2] <= '9')
            r.Insert(i - 1, ",");
    }
    return r;
}

double Dollar(std::string_view s) {
    // A short text on the stack: money texts are 12 characters at most.
    TStr<12> t;
    // The cut to 12 counts the commas too: 1,234,567.89 just fits.
    for (const char c : s.substr(0, 12))
        if (c != ',')
            t += c;
    int code = 0;
    const double value = ValReal(t, code);
    return code == 0 ? value : 0.0;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

std::string CountText(long long n) {
    const std::string digits = std::to_string(n);
    const std::size_t sign = n < 0 ? 1 : 0;
    std::string out = digits.substr(0, sign);
    for (std::size_t i = sign; i < digits.size(); ++i) {
        // The i > sign test keeps a comma from leading: -123456 becomes -123,456, not -,123,456.
        if (i > sign && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

std::string Squeezed(std::string_view s) {
    std::string out;
    for (const char c : s)
        if (c != ' ' || (!out.empty() && out.back() != ' '))
            out += c;
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}
