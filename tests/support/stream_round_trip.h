#pragma once

// Storing views on a memory stream and reading them back, for the tests of
// storable views.

#include "streams/memory_stream.h"
#include "streams/object.h"
#include "support/bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

// What Put writes for obj; a test failure when the stream fails.
inline Bytes StoredBytes(const TObject& obj) {
    TMemoryStream s;
    s.Put(&obj);
    EXPECT_EQ(s.Status, stOk);
    return s.Data();
}

// The object Get builds from bytes when it is a T and was read to the last
// byte (so that its Load reads exactly what its Store writes); otherwise
// nullptr. status, when given, receives the stream's status.
template <class T> std::unique_ptr<T> LoadAs(const Bytes& bytes, int* status = nullptr) {
    TMemoryStream s(bytes);
    std::unique_ptr<TObject> obj(s.Get());
    if (status)
        *status = s.Status;
    if (s.Status != stOk)
        return nullptr;
    EXPECT_EQ(s.GetPos(), static_cast<std::int64_t>(bytes.size())) << "bytes left unread";
    auto* typed = dynamic_cast<T*>(obj.get());
    EXPECT_NE(typed, nullptr) << "loaded an object of another type";
    if (typed)
        obj.release();
    return std::unique_ptr<T>(typed);
}
