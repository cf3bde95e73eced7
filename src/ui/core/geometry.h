/*
 * Does per-axis arithmetic on points, and moves, grows, combines and tests rectangles made of two
 * of them. Nothing here puts the corners back in order, so shrinking or intersecting can leave A
 * past B; Empty is the check for that.
 */
#pragma once

// Screen geometry: points and half-open rectangles (B is one past the last
// column and row), as every view's bounds are given.
struct TPoint {
    int X = 0;
    int Y = 0;

    friend bool operator==(const TPoint&, const TPoint&) = default;
    TPoint operator+(const TPoint& o) const { return {X + o.X, Y + o.Y}; }
    TPoint operator-(const TPoint& o) const { return {X - o.X, Y - o.Y}; }
    TPoint& operator+=(const TPoint& o) {
        X += o.X;
        Y += o.Y;
        return *this;
    }
    TPoint& operator-=(const TPoint& o) {
        X -= o.X;
        Y -= o.Y;
        return *this;
    }
};

struct TRect {
    TPoint A;
    TPoint B;

    TRect() = default;
    TRect(int ax, int ay, int bx, int by) : A{ax, ay}, B{bx, by} {}
    TRect(TPoint a, TPoint b) : A(a), B(b) {}

    friend bool operator==(const TRect&, const TRect&) = default;

    void Move(int dx, int dy) {
        A.X += dx;
        A.Y += dy;
        B.X += dx;
        B.Y += dy;
    }
    // Both sides move by the given amount, so the width changes by twice dx: Grow(-1, -1) turns
    // (0, 0, 10, 5) into (1, 1, 9, 4).
    void Grow(int dx, int dy) {
        A.X -= dx;
        A.Y -= dy;
        B.X += dx;
        B.Y += dy;
    }
    void Intersect(const TRect& r);
    void Union(const TRect& r);
    bool Contains(TPoint p) const { return p.X >= A.X && p.X < B.X && p.Y >= A.Y && p.Y < B.Y; }
    bool Empty() const { return A.X >= B.X || A.Y >= B.Y; }
    // Negative when the corners are inverted, so test Empty before using it as a count.
    int Width() const { return B.X - A.X; }
    int Height() const { return B.Y - A.Y; }
};
