/*
 * Turns one absolute directory path into a flat list of indented tree lines, each pairing the text
 * drawn with the full path it stands for. NewDirectory builds the whole list and hands it to the
 * base class through NewList; PathOf and GetText then look lines up by index. When the focus
 * moves, FocusItem fetches the path of the line reached and broadcasts it to the owner.
 */
#include "ui/dialogs/dir_list_box.h"

#include "platform/paths.h"
#include "streams/collection.h"
#include "ui/dialogs/file_dialog_commands.h"
#include "ui/views/group.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

// Code page 437 tree lines.
constexpr char LastBranch[] = "\xC0\xC4"; // └─
constexpr char Branch[] = "\xC3\xC4";     // ├─

struct TDirLine {
    std::string Text;
    std::string Path;
};

// The lines of a tree, owned.
class TDirLines : public TCollection {
public:
    TDirLines() : TCollection(16, 16) {}
    ~TDirLines() override { FreeAll(); }
    void FreeItem(void* item) override { delete static_cast<TDirLine*>(item); }
    const TDirLine* Line(int index) const { return static_cast<const TDirLine*>(At(index)); }
};

bool LessNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) <
               std::toupper(static_cast<unsigned char>(y));
    });
}

} // namespace

TDirListBox::TDirListBox(const TRect& bounds, TScrollBar* vScrollBar)
    : TListBox(bounds, 1, vScrollBar) {}

void TDirListBox::NewDirectory(std::string_view dir) {
    Directory = FExpand(dir);
    if (Directory.back() != '/')
        Directory += '/';
    auto* lines = new TDirLines;
    auto add = [lines](std::string text, std::string path) {
        auto* line = new TDirLine{std::move(text), std::move(path)};
        // A line the collection does not take has no owner, so it is freed here.
        if (!lines->Insert(line))
            delete line;
    };
    add("/", "/");
    std::string path = "/";
    std::string indent;
    // The root already has its line, so the walk starts behind the first slash. Directory ends
    // with '/', so each find succeeds. "/home/acme/" adds "/home/" and then "/home/acme/", leaving
    // an indent of four spaces for the subdirectories.
    std::string_view rest = std::string_view(Directory).substr(1);
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const std::string name(rest.substr(0, slash));
        rest.remove_prefix(slash + 1);
        path += name + "/";
        add(indent + LastBranch + name, path);
        indent += "  ";
    }
    // Taken before the subdirectories go in, while the last line is still the directory itself:
    // index 2 for "/home/acme/".
    const int current = lines->Count - 1;
    std::vector<TDirEntry> entries;
    ReadDir(Directory, entries);
    std::vector<std::string> subdirs;
    for (const TDirEntry& e : entries)
        if (e.IsDir && e.Name.front() != '.')
            subdirs.push_back(e.Name);
    std::sort(subdirs.begin(), subdirs.end(), LessNoCase);
    for (std::size_t i = 0; i < subdirs.size(); ++i)
        add(indent + (i + 1 == subdirs.size() ? LastBranch : Branch) + subdirs[i],
            Directory + subdirs[i] + "/");
    NewList(lines);
    FocusItemNum(current);
}

std::string TDirListBox::PathOf(int item) const {
    if (!List || item < 0 || item >= List->Count)
        return {};
    return static_cast<const TDirLine*>(List->Items[item])->Path;
}

std::string TDirListBox::GetText(int item, int maxLen) const {
    if (!List || item < 0 || item >= List->Count || maxLen <= 0)
        return {};
    const std::string& text = static_cast<const TDirLine*>(List->Items[item])->Text;
    return text.substr(0, static_cast<std::size_t>(maxLen));
}

void TDirListBox::FocusItem(int item) {
    if (Focusing) {
        TListBox::FocusItem(item);
        return;
    }
    Focusing = true;
    TListBox::FocusItem(item);
    Focusing = false;
    // Focused is read after the base class has moved, and may differ from item. The string is a
    // local, so a receiver must copy the path to keep it.
    std::string path = PathOf(Focused);
    Message(Owner, evBroadcast, cmDirFocused, &path);
}
