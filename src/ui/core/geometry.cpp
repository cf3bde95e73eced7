/*
 * Clips or widens a rectangle in place; disjoint inputs leave Intersect with A at or past B, which
 * Empty detects.
 */
#include "ui/core/geometry.h"

#include <algorithm>

void TRect::Intersect(const TRect& r) {
    A.X = std::max(A.X, r.A.X);
    A.Y = std::max(A.Y, r.A.Y);
    B.X = std::min(B.X, r.B.X);
    B.Y = std::min(B.Y, r.B.Y);
}

void TRect::Union(const TRect& r) {
    A.X = std::min(A.X, r.A.X);
    A.Y = std::min(A.Y, r.A.Y);
    B.X = std::max(B.X, r.B.X);
    B.Y = std::max(B.Y, r.B.Y);
}
