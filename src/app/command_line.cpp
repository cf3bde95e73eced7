/*
 * Turns the words of a command line into checked field data and opens the data file a command
 * works on. ParseCommandWords sorts the words into files, flags, values and an output name.
 * ControlAt finds the control that owns a place in a group's data, and SetFieldValue checks a
 * typed value by its control's rules and writes the bytes to the field. Values pass through
 * Cp437Text on the way, since fields hold code page 437. A function that takes why leaves the
 * reason there for its caller, while parsing and the file functions print theirs through Complain.
 */
#include "app/command_line.h"

#include "database/data_collection.h"
#include "database/data_file.h"
#include "fields/date_input_line.h"
#include "fields/dollar_input_line.h"
#include "fields/key_input_line.h"
#include "fields/num_input_line.h"
#include "fields/right_input_line.h"
#include "platform/cp437.h"
#include "reports/report_run.h"
#include "streams/resource_file.h"
#include "streams/stream.h"
#include "ui/controls/radio_buttons.h"
#include "ui/core/draw_buffer.h"
#include "ui/views/group.h"
#include "util/decimal.h"
#include "util/str_util.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void Complain(std::string_view message) {
    std::fprintf(stderr, "tillwrt: %.*s\n", static_cast<int>(message.size()), message.data());
}

std::optional<std::string> Cp437Text(std::string_view utf8, std::string& why) {
    // One byte comes out per character: "é" takes two bytes in UTF-8 and becomes the single byte
    // 130. The result is all or nothing; why is set whenever nothing comes back.
    std::string text;
    text.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        // Printable ASCII stands for itself.
        if (const char c = utf8[i]; c >= 0x20 && c < 0x7F) {
            text += c;
            ++i;
            continue;
        }
        const std::size_t start = i;
        char32_t u = 0;
        if (!DecodeUtf8(utf8, i, u)) {
            why = "holds a byte that starts no UTF-8 character";
            return std::nullopt;
        }
        const int b = UnicodeToCp437(u);
        if (b < 0) {
            why = "holds " + std::string(utf8.substr(start, i - start)) +
                  ", which a data file cannot keep";
            return std::nullopt;
        }
        if (b < 32 || b == 127) {
            why = "holds a control character, which a data file cannot keep";
            return std::nullopt;
        }
        text += static_cast<char>(b);
    }
    return text;
}

// A blank is kept only after a character other than a blank, so leading blanks go and runs shrink
// to one: "  a  b " becomes "a b".
std::string Squeezed(std::string_view s) {
    std::string out;
    for (const char c : s)
        if (c != ' ' || (!out.empty() && out.back() != ' '))
            out += c;
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// Adds up the data sizes in the order of Subviews: with sizes 0, 9 and 4, offset 0 gives the
// second view and offset 9 the third. An offset inside a field, such as 5, gives null. The group
// keeps owning the view.
TView* ControlAt(TGroup& group, std::size_t offset) {
    std::size_t at = 0;
    for (const auto& v : group.Subviews()) {
        const std::size_t size = v->DataSize();
        if (size > 0 && at == offset)
            return v.get();
        at += size;
    }
    return nullptr;
}

bool ParseCommandWords(const TCommandSyntax& syntax, int argc, char** argv, TCommandWords& words) {
    const auto among = [](const std::vector<std::string_view>& names, std::string_view word) {
        return std::find(names.begin(), names.end(), word) != names.end();
    };
    // argv[1] is the command itself, so the words begin at 2. On a refusal, words keeps what was
    // read up to there.
    for (int i = 2; i < argc; ++i) {
        std::string_view word = argv[i];
        std::optional<std::string> value;
        // --from=08/01/1992 is cut at the first = into option and value. Only words with two
        // dashes are cut, so a file name may contain an = sign.
        if (const std::size_t eq = word.find('='); word.starts_with("--") && eq != word.npos) {
            value = std::string(word.substr(eq + 1));
            word = word.substr(0, eq);
        }
        // -o takes the next word whatever it looks like, and of several the last counts.
        if (syntax.Output && word == "-o") {
            if (i + 1 >= argc) {
                Complain("-o needs a file name");
                return false;
            }
            words.Output = argv[++i];
            continue;
        }
        if (!word.starts_with("-")) {
            if (words.Files.size() >= syntax.MaxFiles) {
                Complain(std::string(syntax.Name) + " takes one data file, not also " +
                         std::string(word));
                return false;
            }
            words.Files.emplace_back(word);
            continue;
        }
        if (among(syntax.FlagOptions, word)) {
            if (value) {
                Complain(std::string(word) + " takes no value");
                return false;
            }
            words.Flags.emplace_back(word);
            continue;
        }
        if (!among(syntax.ValueOptions, word)) {
            Complain(std::string(syntax.Name) + " has no option " + std::string(word));
            return false;
        }
        // --from= with nothing after it counts as an empty value, so the next word is not taken.
        if (!value) {
            if (i + 1 >= argc) {
                Complain(std::string(word) + " needs a value");
                return false;
            }
            value = argv[++i];
        }
        // A repeated option overwrites its earlier value.
        words.Values[std::string(word)] = *value;
    }
    return true;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    // Sizes are compared first, because std::equal reads as many characters of b as a has. The
    // cast matters for bytes above 127, which toupper may not receive as negative numbers.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether a text is an amount as people write one: an optional minus,
// digits with commas only between groups of three, and an optional point
// with decimals (the line says when there are more than two). The line
// itself drops any other character as it is typed, which would turn
// "12,50" or "1.234,50" into another amount without a word.
bool IsPlainAmount(std::string_view s) {
    if (s.starts_with('-'))
        s.remove_prefix(1);
    const std::size_t point = s.find('.');
    const std::string_view whole = s.substr(0, point);
    if (point != std::string_view::npos) {
        const std::string_view cents = s.substr(point + 1);
        if (!std::all_of(cents.begin(), cents.end(), IsDigit))
            return false;
        if (whole.empty() && cents.empty())
            return false;
    } else if (whole.empty()) {
        return false;
    }
    if (whole.find(',') == std::string_view::npos)
        return std::all_of(whole.begin(), whole.end(), IsDigit);
    // With commas: 1 to 3 digits, then groups of a comma and three digits.
    const std::size_t first = whole.find(',');
    if (first == 0 || first > 3)
        return false;
    // Commas belong at first and every fourth place after it. 1,234,567 has them at 1 and 5, and
    // (9 - 1) % 4 = 0 shows a full last group; 12,50 fails there, as (5 - 2) % 4 = 3.
    for (std::size_t i = 0; i < whole.size(); ++i) {
        const bool commaPlace = i >= first && (i - first) % 4 == 0;
        if (commaPlace ? whole[i] != ',' : !IsDigit(whole[i]))
            return false;
    }
    return (whole.size() - first) % 4 == 0;
}

void SetText(std::uint8_t* field, std::string_view text) {
    // A length byte and then the text, with no NUL. The text may have at most 255 bytes, and the
    // field needs room for one byte more.
    field[0] = static_cast<std::uint8_t>(text.size());
    std::memcpy(field + 1, text.data(), text.size());
}

// The class of the line decides the check and the layout: a number line stores four raw bytes and
// returns early, while the others leave their text in data for SetText. Without data nothing is
// written and why holds the reason.
bool SetLineValue(TInputLine& line, std::string_view value, std::uint8_t* field, std::string& why) {
    const std::optional<std::string> typed = Cp437Text(value, why);
    if (!typed)
        return false;
    std::optional<std::string> data;
    if (auto* date = dynamic_cast<TDateInputLine*>(&line)) {
        data = FiscalDateData(*typed, date->MaxLen, date->FYear, date->FMnth);
        if (!data)
            why = "is no date of the file's fiscal year";
    } else if (auto* money = dynamic_cast<TDollarInputLine*>(&line)) {
        if (!typed->empty() && !IsPlainAmount(*typed)) {
            why = "is no amount (write it as 1234.50 or 1,234.50)";
            return false;
        }
        data = MoneyData(*typed, money->MaxLen, money->RMin, money->RMax, &why);
        why = Squeezed(why);
    } else if (auto* number = dynamic_cast<TNumInputLine*>(&line)) {
        int code = 0;
        // Nothing typed counts as 0 and still has to lie within Min and Max. Eleven characters are
        // enough for -2147483648, the longest 32-bit number.
        const std::int32_t v = typed->empty() ? 0 : ValInt(*typed, code);
        if (code != 0 || v < number->Min || v > number->Max || typed->size() > 11) {
            why = number->RangeMessage();
            return false;
        }
        std::memcpy(field, &v, sizeof v);
        return true;
    } else if (typed->size() > static_cast<std::size_t>(line.MaxLen)) {
        why = "is longer than " + std::to_string(line.MaxLen) + " characters";
    } else if (dynamic_cast<TKeyInputLine*>(&line) && typed->empty()) {
        why = "This field cannot be empty.";
    } else {
        data = dynamic_cast<TRightInputLine*>(&line)
                   ? RightStr(*typed, static_cast<std::uint8_t>(line.MaxLen)).Str()
                   : *typed;
    }
    if (!data)
        return false;
    SetText(field, *data);
    return true;
}

bool SetChoiceValue(TRadioButtons& buttons, std::string_view value, std::uint8_t* field,
                    std::string& why) {
    std::optional<std::uint16_t> choice;
    // A value that has no code page 437 form matches no label; the reason left in why is replaced
    // below.
    const std::optional<std::string> typed = Cp437Text(value, why);
    for (int i = 0; typed && i < buttons.Count() && !choice; ++i)
        if (EqualIgnoringCase(CStrText(buttons.Strings[i]), *typed))
            choice = static_cast<std::uint16_t>(i);
    // Labels are tried before numbers. Five digits at most keep stoi within an int, and the
    // comparison with Count refuses a number past the last button.
    if (!choice && !value.empty() && std::all_of(value.begin(), value.end(), IsDigit) &&
        value.size() <= 5 && std::stoi(std::string(value)) < buttons.Count())
        choice = static_cast<std::uint16_t>(std::stoi(std::string(value)));
    if (!choice) {
        why = "is none of ";
        for (int i = 0; i < buttons.Count(); ++i)
            why += (i == 0                     ? ""
                    : i + 1 == buttons.Count() ? " or "
                                               : ", ") +
                   Cp437ToUtf8(CStrText(buttons.Strings[i]));
        why += " (or their numbers, 0 to " + std::to_string(buttons.Count() - 1) + ")";
        return false;
    }
    // Low byte first: choice 1 is stored as 1, 0.
    field[0] = static_cast<std::uint8_t>(*choice & 0xFF);
    field[1] = static_cast<std::uint8_t>(*choice >> 8);
    return true;
}

} // namespace

bool SetFieldValue(TView& control, std::string_view value, std::uint8_t* field, std::string& why) {
    if (auto* line = dynamic_cast<TInputLine*>(&control))
        return SetLineValue(*line, value, field, why);
    if (auto* buttons = dynamic_cast<TRadioButtons*>(&control))
        return SetChoiceValue(*buttons, value, field, why);
    why = "is no value this field takes";
    return false;
}

bool OutputSparesData(const std::string& output, const std::string& dataFile,
                      std::string_view what) {
    const bool toFile = !output.empty();
    // An empty output means the standard output, which is checked by descriptor, as a redirection
    // leaves no name here. An empty fault is the go-ahead.
    const std::string fault =
        toFile ? OverwriteFault(output, dataFile) : OverwriteFault(STDOUT_FILENO, dataFile);
    if (fault.empty())
        return true;
    Complain((toFile ? "-o " + output + ": is " : std::string("the standard output is ")) + fault +
             ", which " + std::string(what) + " would destroy");
    return false;
}

std::string FileKind(mode_t mode) {
    if (S_ISDIR(mode))
        return "a directory";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "a file";
}

std::optional<TDataFileContents> ReadDataFile(const std::string& name, bool forChanges) {
    TDataFileOpening how;
    TDataFileContents data;
    // The opening refuses a FIFO or a device without waiting on it.
    data.File = OpenDataFile(name, forChanges ? stOpen : stOpenRead, &how);
    // The order decides which message comes out: a file in use or of the wrong kind is named as
    // such before the general last one can claim it.
    if (how.InUse) {
        Complain(name + ": the file is open in another program; close it there first");
        return std::nullopt;
    }
    if (how.NotAFile) {
        Complain(name + ": is " + FileKind(how.Mode) + ", not a data file");
        return std::nullopt;
    }
    // The system's own reason for a file that cannot be opened at all.
    if (!data.File && !how.Unlocked && how.Error != 0) {
        Complain(name + ": " + std::strerror(how.Error));
        return std::nullopt;
    }
    if (how.Unlocked)
        Complain(name + ": " + std::string(UnlockedText) + "\n" + std::strerror(how.Error));
    if (data.File)
        data.Collection = OwnedAs<TDataCollection>(data.File->Get(FormDataKey));
    // Collection is null whenever File is, so File is followed only when it exists.
    if (!data.Collection || data.File->Stream()->Status != stOk) {
        Complain(name + ": is no data file, or it is damaged");
        return std::nullopt;
    }
    return data;
}
