#include "fields/text_taker.h"

#include "fields/field_support.h"
#include "platform/cp437.h"
#include "ui/controls/input_line.h"
#include "ui/controls/radio_buttons.h"
#include "ui/core/draw_buffer.h"
#include "ui/views/group.h"
#include "util/str_util.h"

#include <algorithm>
#include <optional>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

// A plain input line takes any text it can hold.
class TLineTaker final : public TTextTaker {
public:
    explicit TLineTaker(TInputLine& line) : Line(line) {}

    bool TakeText(std::string_view utf8, std::uint8_t* field, std::string& why) override {
        std::string buffer;
        const std::optional<std::string_view> text = LineView(Line, utf8, buffer, why);
        if (!text)
            return false;
        PutFieldText(field, *text);
        return true;
    }

private:
    TInputLine& Line;
};

// Radio buttons take an item's text or number. The texts are read from the
// buttons once, for all the values given.
class TChoiceTaker final : public TTextTaker {
public:
    explicit TChoiceTaker(const TRadioButtons& buttons) {
        const int count = buttons.Count();
        for (int i = 0; i < count; ++i) {
            Texts.push_back(CStrText(buttons.Strings[i]));
            Refusal += (i == 0 ? "" : i + 1 == count ? " or " : ", ") + Cp437ToUtf8(Texts.back());
        }
        Refusal += " (or their numbers, 0 to " + std::to_string(count - 1) + ")";
    }

    bool TakeText(std::string_view utf8, std::uint8_t* field, std::string& why) override {
        const int count = static_cast<int>(Texts.size());
        std::optional<std::uint16_t> choice;
        std::string buffer;
        const std::optional<std::string_view> typed = Cp437View(utf8, buffer, why);
        for (int i = 0; typed && i < count && !choice; ++i) {
            // A value of a button's very bytes, the commonest, matches
            // without folding letter case.
            const std::string& text = Texts[static_cast<std::size_t>(i)];
            if (text == *typed || EqualIgnoringCase(text, *typed))
                choice = static_cast<std::uint16_t>(i);
        }
        if (!choice && !utf8.empty() && std::all_of(utf8.begin(), utf8.end(), IsDigit) &&
            utf8.size() <= 5 && std::stoi(std::string(utf8)) < count)
            choice = static_cast<std::uint16_t>(std::stoi(std::string(utf8)));
        if (!choice) {
            why = "is none of " + Refusal;
            return false;
        }
        field[0] = static_cast<std::uint8_t>(*choice & 0xFF);
        field[1] = static_cast<std::uint8_t>(*choice >> 8);
        return true;
    }

private:
    std::vector<std::string> Texts; // in code page 437, as the buttons show them
    std::string Refusal;            // the texts and numbers, for a value that is none
};

} // namespace

TFieldTaker::TFieldTaker(TTextTaker* taker, std::unique_ptr<TTextTaker> adapter)
    : Adapter(std::move(adapter)), Taker(Adapter ? Adapter.get() : taker) {}

bool TFieldTaker::TakeText(std::string_view utf8, std::uint8_t* field, std::string& why) const {
    if (!Taker) {
        why = "is no value this field takes";
        return false;
    }
    return Taker->TakeText(utf8, field, why);
}

TFieldTaker TakerOf(TView* control) {
    if (!control)
        return {};
    if (auto* taker = dynamic_cast<TTextTaker*>(control))
        return {taker, nullptr};
    // Only the framework's own controls, not those made from them: a line
    // of the program that checks its text takes text itself.
    const std::type_info& type = typeid(*control);
    if (type == typeid(TInputLine))
        return {nullptr, std::make_unique<TLineTaker>(static_cast<TInputLine&>(*control))};
    if (type == typeid(TRadioButtons))
        return {nullptr, std::make_unique<TChoiceTaker>(static_cast<TRadioButtons&>(*control))};
    return {};
}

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
