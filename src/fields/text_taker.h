#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class TGroup;
class TView;

// A field that takes a value given as text from outside its dialog (an
// option of the command line, a column of a CSV file), checked as the field
// checks what is typed into it. The lines of the fields take text
// themselves; a plain input line and radio buttons take it through an
// adapter (see TakerOf), so that the framework knows nothing of it.
class TTextTaker {
public:
    virtual ~TTextTaker() = default;

    // Sets field, the field's place in its data record, from a value given
    // as UTF-8 text; false, field unchanged and the reason in why, when the
    // field would refuse the value:
    //   date lines     a date of the line's fiscal year, month first
    //                  (03/07/1993) or year first (1993/03/07, 1993-03-07),
    //                  no longer than the line, read as the line reads it
    //   amount lines   digits with an optional point and at most two
    //                  decimals, commas only between groups of three
    //                  (1234.50, 1,234.50), within the line's limits and no
    //                  longer than the line; empty is 0.00 as in the line
    //   number lines   a whole number within the line's limits
    //   key lines      a text that is not empty
    //   other lines    a text of at most MaxLen characters (right-aligned
    //                  lines store it right-aligned)
    //   radio buttons  an item's text as shown, letter case ignored, or its
    //                  number counted from 0
    // A value that a line would make something else of without a word
    // (letters in an amount, dropped as they are typed) is refused: outside
    // the dialog no one sees the line's text.
    virtual bool TakeText(std::string_view utf8, std::uint8_t* field, std::string& why) = 0;

protected:
    TTextTaker() = default;
    TTextTaker(const TTextTaker&) = default;
    TTextTaker& operator=(const TTextTaker&) = default;
};

// The taker of one control, found once and then used for every value it is
// given. It holds the adapter of a plain input line or radio buttons, and
// points at a line of the fields; the control must outlive it.
class TFieldTaker {
public:
    // No taker: every value is refused.
    TFieldTaker() = default;

    // Whether the control takes text at all.
    explicit operator bool() const { return Taker != nullptr; }

    // As TTextTaker::TakeText; a control that takes no text refuses every
    // value with "is no value this field takes".
    bool TakeText(std::string_view utf8, std::uint8_t* field, std::string& why) const;

private:
    friend TFieldTaker TakerOf(TView* control);
    TFieldTaker(TTextTaker* taker, std::unique_ptr<TTextTaker> adapter);

    std::unique_ptr<TTextTaker> Adapter;
    TTextTaker* Taker = nullptr;
};

// The taker of a control: the control itself when it is one, an adapter
// for a plain input line or radio buttons, and none for anything else
// (nullptr too). A control of a type made from those without a taker of its
// own has none either: its values are refused, never taken as plain text
// that its own checks would not pass.
TFieldTaker TakerOf(TView* control);

// The control of a group whose data begins at offset of the group's data
// record; nullptr when none does.
TView* ControlAt(TGroup& group, std::size_t offset);
