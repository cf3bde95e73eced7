#pragma once

#include "ui/views/view.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The command a calculator button broadcasts to its window when pressed; the
// display answers it with the first character of the button's title.
inline constexpr std::uint16_t cmCalcPress = 100;

enum TCalcState : std::uint8_t {
    csFirst = 0, // the next digit starts a new number
    csValid = 1, // a number is being typed
    csError = 2, // an error is shown; only "C" is heard
};

// The calculator's one-row display and its arithmetic. It takes every key
// that reaches it and the cmCalcPress broadcasts of the buttons beside it.
//
// What a key does in each state:
//   state    digit . Bksp Esc       sign key  operator              "C"
//   csFirst  new number, then edit  toggles   records it; stays     Clear
//   csValid  edit the number        toggles   computes -> csFirst   Clear
//   csError  ignored                ignored   ignored               Clear
class TCalcDisplay : public TView {
public:
    explicit TCalcDisplay(const TRect& bounds);
    // Stored after the view's fields, 25 bytes: Status (u8), Number as a text
    // field of 15 characters (a length byte and 15 bytes), Sign (u8),
    // Operator (u8) and Operand as a six-byte real. A state or a length out
    // of range is a stReadError.
    explicit TCalcDisplay(TStream& s);

    static constexpr std::size_t MaxDigits = 15;

    TCalcState Status = csFirst;
    std::string Number; // at most MaxDigits characters; "Error" in csError
    char Sign = ' ';    // blank or '-'
    // The pending operation: '+', '-', '*' or '/'; '=', '%' and a carriage
    // return mean none.
    char Operator = '=';
    // The left operand. It is kept as a double and becomes a six-byte real
    // only on a stream.
    double Operand = 0;

    void Draw() override;
    const TPalette* GetPalette() const override;
    void HandleEvent(TEvent& event) override;

    // One key press, as typed or as the title of a pressed button.
    void CalcKey(std::uint8_t key);
    void Clear();

    const TStreamRec* GetStreamRec() const override;
    void Store(TStream& s) const override;
    static TObject* Build(TStream& s);

private:
    double ReadDisplay() const;
    void ShowResult(double r);
    void ShowError();
    void StartEntry();
};

extern const TStreamRec RCalcDisplay;
