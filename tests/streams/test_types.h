#pragma once

// Small storable types for the object-layer tests, with type numbers far from the
// program's own.

#include "streams/object.h"
#include "streams/string_collection.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum : std::uint16_t {
    otTestItem = 64001,
    otTestRecords = 64002,
    otTestGroup = 64003,
    otTestLink = 64004,
    otTestStrings = 64005,
};

// An object with a number and a name.
class TTestItem : public TObject {
public:
    TTestItem(std::int32_t number, std::string name) : Number(number), Name(std::move(name)) {}

    std::int32_t Number;
    std::string Name;

    const TStreamRec* GetStreamRec() const override;
    void Store(TStream& s) const override;
    static TObject* Build(TStream& s);
};

// Raw fixed-size records whose key is a length-prefixed text at their start: the shape
// of the program's data collection. Stored as ItemSize, then the sorted collection.
// A record whose key length reaches past its end is refused on load (stReadError), as
// Compare would read beyond the record.
class TTestRecords : public TStringCollection {
public:
    explicit TTestRecords(std::uint16_t itemSize, int aLimit = 10, int aDelta = 10)
        : TStringCollection(aLimit, aDelta), ItemSize(itemSize) {}
    ~TTestRecords() override;

    std::uint16_t ItemSize;

    // A new record block with text at its start and fill in every other byte.
    void* NewRecord(const std::string& text, std::uint8_t fill = 0xAA) const;

    void FreeItem(void* item) override;
    void* GetItem(TStream& s) override;
    void PutItem(TStream& s, const void* item) const override;
    const TStreamRec* GetStreamRec() const override;
    void Store(TStream& s) const override;
    bool Load(TStream& s) override;
    static TObject* Build(TStream& s);
};

// A link to a peer item in the same group, stored as a peer reference.
class TTestLink : public TObject {
public:
    TTestItem* Link = nullptr;

    const TStreamRec* GetStreamRec() const override;
    void Store(TStream& s) const override;
    static TObject* Build(TStream& s);
};

// A group of objects stored one after another, with its current member as a peer
// reference: the way a group of views is stored.
class TTestGroup : public TObject {
public:
    std::vector<std::unique_ptr<TObject>> Members;
    TTestItem* Current = nullptr;

    const TStreamRec* GetStreamRec() const override;
    void Store(TStream& s) const override;
    static TObject* Build(TStream& s);
};

// A string collection of its own type number.
class TTestStrings : public TStringCollection {
public:
    using TStringCollection::TStringCollection;

    const TStreamRec* GetStreamRec() const override;
    static TObject* Build(TStream& s);
};

// Registers the types above once per process.
void RegisterTestTypes();

// A path for a scratch file of this name in a directory of this test process under the
// test's temporary directory; any file left there by an earlier run is removed.
std::string ScratchPath(const std::string& name);

// The bytes of a file, empty when it cannot be read.
std::vector<std::uint8_t> FileBytes(const std::string& path);
