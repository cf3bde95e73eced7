/*
 * Turns settings into text and back, and moves that text between memory and disk. Load reads the
 * file whole and gives it to ParseSettings, which cuts it into lines and has TakeSetting check
 * each key and value; the results gather in a local TSettings that replaces the caller's only once
 * the last line has passed. Save goes the other way, with FormatSettings building the whole text
 * before the output is opened. Both directions share one table of palette keys, so a key changed
 * there changes for reading and writing together.
 */
#include "app/settings.h"

#include "app/mouse_dialog.h"
#include "platform/files.h"
#include "platform/output_file.h"
#include "platform/paths.h"
#include "util/str_util.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <utility>

namespace {

// The index is the screen mode, as in TSettings::Palettes, so the two must keep the same order.
constexpr const char* PaletteKeys[3] = {"palette-color", "palette-black-white",
                                        "palette-monochrome"};
// Far more than a settings file holds; a larger one is no settings file.
constexpr std::size_t MaxFileSize = 64 * 1024;

std::string_view LineTrimmed(std::string_view s) {
    // A file edited on another system may end its lines with CR.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Takes two hex digits at a time, then demands a blank or the end. With size 2, "0f 1a" gives 15
// and 26, while "0f1a" and "0f 1" are refused. After a refusal, out may still hold the bytes read
// so far.
bool ParsePalette(std::string_view value, std::size_t size, std::vector<std::uint8_t>& out) {
    out.clear();
    while (!value.empty()) {
        if (value.size() < 2 || HexDigitValue(value[0]) < 0 || HexDigitValue(value[1]) < 0)
            return false;
        out.push_back(
            static_cast<std::uint8_t>(HexDigitValue(value[0]) * 16 + HexDigitValue(value[1])));
        value.remove_prefix(2);
        if (!value.empty() && value.front() != ' ' && value.front() != '\t')
            return false;
        value = LineTrimmed(value);
    }
    return out.size() == size;
}

// Checks one "key = value" into settings; the reason it is refused, or
// nothing.
std::optional<std::string> TakeSetting(std::string_view key, std::string_view value,
                                       std::size_t paletteSize, TSettings& settings) {
    // A field that already holds a value is what marks a repeated key, so settings must be empty
    // when the first line of a text is taken.
    const auto twice = [&key] { return std::string(key) + " given twice"; };
    if (key == "double-click") {
        if (settings.DoubleClick)
            return twice();
        int n = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
        // from_chars stops at the first character it cannot use, so without the test of end "12ms"
        // would be read as 12. The range is tested on the int, before the cast below narrows it to
        // 16 bits.
        if (ec != std::errc() || end != value.data() + value.size() || n < MinDoubleDelay ||
            n > MaxDoubleDelay)
            return "double-click must be " + std::to_string(MinDoubleDelay) + " to " +
                   std::to_string(MaxDoubleDelay);
        settings.DoubleClick = static_cast<std::uint16_t>(n);
        return std::nullopt;
    }
    if (key == "reverse-buttons") {
        if (settings.ReverseButtons)
            return twice();
        if (value != "yes" && value != "no")
            return "reverse-buttons must be yes or no";
        settings.ReverseButtons = value == "yes";
        return std::nullopt;
    }
    for (int mode = 0; mode < 3; ++mode) {
        if (key != PaletteKeys[mode])
            continue;
        if (settings.Palettes[mode])
            return twice();
        std::vector<std::uint8_t> palette;
        if (!ParsePalette(value, paletteSize, palette))
            return std::string(key) + " must be " + std::to_string(paletteSize) +
                   " two-digit hex bytes";
        settings.Palettes[mode] = std::move(palette);
        return std::nullopt;
    }
    return "unknown key \"" + std::string(key) + "\"";
}

std::string Reason(int error) {
    // WriteAll says 0 when the file takes no more bytes.
    return std::strerror(error == 0 ? ENOSPC : error);
}

} // namespace

bool ParseSettings(std::string_view text, std::size_t paletteSize, TSettings& settings,
                   TSettingsError& error) {
    TSettings read;
    int line = 0;
    while (!text.empty()) {
        // Blank lines and comments count too, so the number reported matches the line in an
        // editor.
        ++line;
        const std::size_t end = text.find('\n');
        const std::string_view whole = LineTrimmed(text.substr(0, end));
        // The last line may lack its newline, and then all that is left is removed. Adding 1 to
        // npos would give 0, and the same line would be taken again.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (whole.empty() || whole.front() == '#')
            continue;
        const std::size_t equals = whole.find('=');
        // A line without '=' gets an empty key and is refused just as "= value" is, so the substr
        // for the value runs only when equals is a real position.
        const std::string_view key =
            LineTrimmed(whole.substr(0, equals == std::string_view::npos ? 0 : equals));
        std::optional<std::string> refused;
        if (key.empty())
            refused = "not \"key = value\"";
        else
            refused = TakeSetting(key, LineTrimmed(whole.substr(equals + 1)), paletteSize, read);
        if (refused) {
            error = {line, std::move(*refused)};
            return false;
        }
    }
    settings = std::move(read);
    return true;
}

std::string FormatSettings(const TSettings& settings) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text = "# Tillwright settings\n";
    if (settings.DoubleClick)
        text += "double-click = " + std::to_string(*settings.DoubleClick) + "\n";
    // This asks whether a choice is held, not which: a held false is written as "no", an unset one
    // not at all.
    if (settings.ReverseButtons)
        text +=
            std::string("reverse-buttons = ") + (*settings.ReverseButtons ? "yes" : "no") + "\n";
    for (int mode = 0; mode < 3; ++mode) {
        if (!settings.Palettes[mode])
            continue;
        text += std::string(PaletteKeys[mode]) + " =";
        // The blank before each byte also separates the first from '='. Bytes 15 and 112 give "=
        // 0f 70", with the leading zero ParsePalette needs.
        for (const std::uint8_t b : *settings.Palettes[mode]) {
            text += ' ';
            text += Hex[b >> 4];
            text += Hex[b & 15];
        }
        text += '\n';
    }
    return text;
}

std::string TSettingsFile::Load(std::size_t paletteSize) {
    // Cleared before anything can fail, so a repeated Load keeps nothing of the earlier one;
    // ParseSettings leaves this empty state alone when it refuses the text.
    Settings = {};
    if (Name.empty())
        return {};
    std::string text;
    if (!ReadSmallFile(Name, MaxFileSize, text)) {
        if (errno == ENOENT)
            return {};
        // ReadSmallFile's answer for a directory, a device or a FIFO.
        const std::string why = errno == EINVAL ? "it is not a regular file" : Reason(errno);
        return "The settings file " + Name + " could not be read: " + why +
               ". The built-in settings apply.";
    }
    TSettingsError error;
    if (!ParseSettings(text, paletteSize, Settings, error))
        return "The settings file " + Name + " is damaged, line " + std::to_string(error.Line) +
               ": " + error.Reason + ". It was not used; a change in Options writes it anew.";
    return {};
}

std::string TSettingsFile::Save() const {
    if (Name.empty())
        return {};
    const std::string text = FormatSettings(Settings);
    TOutputFile out;
    // Directories made for the settings are private to the user.
    const bool saved = MakeDirs(FSplit(Name).Dir, 0700) && out.Open(Name) >= 0 &&
                       WriteAll(out.Descriptor(), text.data(), text.size()) && out.Commit();
    if (saved)
        return {};
    // The chain above stops at its first failing step, whose errno is read here while out still
    // exists, before its destructor runs.
    return "The settings could not be saved to " + Name + ": " + Reason(errno) +
           ". They apply until Tillwright ends.";
}
