#pragma once

#include "ui/views/view.h"

#include <string>
#include <string_view>
#include <vector>

// Fixed text, wrapped at word boundaries to the view's width. A carriage
// return (13, optionally followed by a line feed) ends a line; a line that
// begins with the character 3 is centred, its wrapped parts too.
class TStaticText : public TView {
public:
    TStaticText(const TRect& bounds, std::string_view text);
    // Stored after the view's fields: Text (at most 255 characters).
    explicit TStaticText(TStream& s);

    std::string Text;

    void Draw() override;
    const TPalette* GetPalette() const override;
    // The text to show; views that show changing text override it.
    virtual std::string GetText() const;

    struct TLine {
        std::string Text;
        bool Centred;
    };
    // The text broken into lines of at most width characters.
    static std::vector<TLine> Wrap(std::string_view text, int width);

    const TStreamRec* GetStreamRec() const override;
    void Store(TStream& s) const override;
    static TObject* Build(TStream& s);
};

extern const TStreamRec RStaticText;
