#include "accessories/calc_display.h"

#include "ids/stream_types.h"
#include "streams/stream.h"
#include "ui/controls/button.h"
#include "util/decimal.h"
#include "util/real6.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string_view>

namespace {

// Entry 19 of the dialog palette: an input line's normal colour.
const TPalette CalcDisplayPalette{19};

constexpr std::uint8_t BackspaceKey = 8;
constexpr std::uint8_t EscKey = 27;
constexpr std::uint8_t EnterKey = 13;
constexpr std::uint8_t PlusMinusKey = 241; // ±

// A result is formatted with this many decimals; with the point, 15 digits
// before it make the longest text that is still shown.
constexpr int ResultDecimals = 10;
constexpr std::size_t MaxResultText = 26;

bool IsDigits(std::string_view s) {
    for (const char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

TCalcDisplay::TCalcDisplay(const TRect& bounds) : TView(bounds) {
    Options |= ofSelectable;
    EventMask = evKeyDown | evBroadcast;
    Clear();
}

const TStreamRec RCalcDisplay{otCalcDisplay, TCalcDisplay::Build, "TCalcDisplay"};

TCalcDisplay::TCalcDisplay(TStream& s) : TView(s) {
    Clear();
    const std::uint8_t status = s.ReadU8();
    std::array<std::uint8_t, MaxDigits + 1> number{};
    s.Read(number.data(), number.size());
    Sign = static_cast<char>(s.ReadU8());
    Operator = static_cast<char>(s.ReadU8());
    std::array<std::uint8_t, TReal6::Size> operand{};
    s.Read(operand.data(), operand.size());
    if (s.Status != stOk)
        return;
    // The sign and the operator are shown or compared only, so any byte is
    // harmless there; the state and the length must be ones the display
    // can be in.
    if (status > csError || number[0] > MaxDigits) {
        s.Error(stReadError, 0);
        return;
    }
    Status = static_cast<TCalcState>(status);
    Number.assign(reinterpret_cast<const char*>(number.data() + 1), number[0]);
    Operand = TReal6::Decode(operand);
}

const TStreamRec* TCalcDisplay::GetStreamRec() const { return &RCalcDisplay; }

void TCalcDisplay::Store(TStream& s) const {
    TView::Store(s);
    s.WriteU8(Status);
    // The text field as a record holds it: the length, the characters, and
    // zeros up to its capacity.
    std::array<std::uint8_t, MaxDigits + 1> number{};
    const std::size_t len = std::min(Number.size(), MaxDigits);
    number[0] = static_cast<std::uint8_t>(len);
    for (std::size_t i = 0; i < len; ++i)
        number[i + 1] = static_cast<std::uint8_t>(Number[i]);
    s.Write(number.data(), number.size());
    s.WriteU8(static_cast<std::uint8_t>(Sign));
    s.WriteU8(static_cast<std::uint8_t>(Operator));
    const TReal6 operand(Operand);
    s.Write(operand.Bytes.data(), operand.Bytes.size());
}

TObject* TCalcDisplay::Build(TStream& s) { return new TCalcDisplay(s); }

const TPalette* TCalcDisplay::GetPalette() const { return &CalcDisplayPalette; }

void TCalcDisplay::Draw() {
    // The number ends one column before the right edge, its sign just
    // before it.
    const std::uint8_t color = MapColor(1);
    const int at = Size.X - static_cast<int>(Number.size()) - 2;
    TDrawBuffer b;
    b.MoveChar(0, ' ', color, Size.X);
    b.MoveChar(at, static_cast<std::uint8_t>(Sign), color, 1);
    b.MoveStr(at + 1, Number, color);
    WriteLine(0, 0, Size.X, 1, b);
}

void TCalcDisplay::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.What == evKeyDown) {
        // Every key that gets this far is the calculator's, so that a stray
        // key never moves the focus away from the display.
        CalcKey(event.CharCode());
        ClearEvent(event);
    } else if (event.What == evBroadcast && event.Command == cmCalcPress) {
        // The buttons broadcast with themselves as the information.
        const auto* button = static_cast<const TButton*>(event.InfoPtr);
        if (button && !button->Title.empty())
            CalcKey(static_cast<std::uint8_t>(button->Title.front()));
        ClearEvent(event);
    }
}

void TCalcDisplay::Clear() {
    Status = csFirst;
    Number = "0";
    Sign = ' ';
    Operator = '=';
}

void TCalcDisplay::ShowError() {
    Status = csError;
    Number = "Error";
    Sign = ' ';
}

void TCalcDisplay::StartEntry() {
    if (Status == csFirst) {
        Status = csValid;
        Number = "0";
        Sign = ' ';
    }
}

double TCalcDisplay::ReadDisplay() const {
    // The sign and the number as one text: blanks, an optional minus,
    // digits, and an optional point with optional digits. Anything else,
    // "Error" among it, reads as 0.
    const std::string text = Sign + Number;
    std::string_view t(text);
    const std::size_t start = t.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return 0;
    t.remove_prefix(start);
    std::string_view body = t;
    if (!body.empty() && body.front() == '-')
        body.remove_prefix(1);
    const std::size_t point = body.find('.');
    const std::string_view whole = body.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : body.substr(point + 1);
    if (whole.empty() || !IsDigits(whole) || !IsDigits(fraction))
        return 0;
    return ValReal(t);
}

void TCalcDisplay::ShowResult(double r) {
    if (!std::isfinite(r)) {
        ShowError();
        return;
    }
    std::string text = RealStr(r, 0, ResultDecimals).Str();
    Sign = ' ';
    if (!text.empty() && text.front() == '-') {
        text.erase(0, 1);
        Sign = '-';
    }
    if (text.size() > MaxResultText) {
        ShowError();
        return;
    }
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    // Cut, not rounded: a long result may end with its point.
    Number = text.substr(0, MaxDigits);
}

void TCalcDisplay::CalcKey(std::uint8_t key) {
    if (key >= 'a' && key <= 'z')
        key = static_cast<std::uint8_t>(std::toupper(key));
    if (Status == csError && key != 'C')
        key = ' ';
    switch (key) {
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
        StartEntry();
        if (Number == "0")
            Number.clear();
        if (Number.size() < MaxDigits)
            Number += static_cast<char>(key);
        break;
    case '.':
        StartEntry();
        if (Number.find('.') == std::string::npos && Number.size() < MaxDigits)
            Number += '.';
        break;
    case BackspaceKey:
    case EscKey:
        StartEntry();
        if (Number.size() <= 1)
            Number = "0";
        else
            Number.pop_back();
        break;
    case '_':
    case PlusMinusKey:
        Sign = Sign == ' ' ? '-' : ' ';
        break;
    case '+':
    case '-':
    case '*':
    case '/':
    case '=':
    case '%':
    case EnterKey:
        if (Status == csValid) {
            Status = csFirst;
            double r = ReadDisplay();
            if (key == '%') {
                if (Operator == '+' || Operator == '-')
                    r = Operand * r / 100;
                else if (Operator == '*' || Operator == '/')
                    r = r / 100;
            }
            switch (Operator) {
            case '+':
                ShowResult(Operand + r);
                break;
            case '-':
                ShowResult(Operand - r);
                break;
            case '*':
                ShowResult(Operand * r);
                break;
            case '/':
                if (r == 0)
                    ShowError();
                else
                    ShowResult(Operand / r);
                break;
            default:
                break;
            }
        }
        Operator = static_cast<char>(key);
        Operand = ReadDisplay();
        break;
    case 'C':
        Clear();
        break;
    default:
        break;
    }
    DrawView();
}
