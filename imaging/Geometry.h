#pragma once
// Sizes, points and rectangles in whole pixels, for the picture arithmetic below the window.
// The member names follow the window toolkit's (right() and bottom() are the last column and
// row inside), so the dialog's arithmetic reads the same on both sides of the conversion.

#include <algorithm>
#include <ostream>

namespace zoptra {

class PixelSize {
  public:
    constexpr PixelSize() = default;
    constexpr PixelSize(int w, int h) : w_(w), h_(h) {}
    constexpr int width() const { return w_; }
    constexpr int height() const { return h_; }
    constexpr bool isEmpty() const { return w_ <= 0 || h_ <= 0; }
    friend constexpr bool operator==(PixelSize, PixelSize) = default;

  private:
    int w_ = 0;
    int h_ = 0;
};

class PixelPoint {
  public:
    constexpr PixelPoint() = default;
    constexpr PixelPoint(int x, int y) : x_(x), y_(y) {}
    constexpr int x() const { return x_; }
    constexpr int y() const { return y_; }
    friend constexpr PixelPoint operator+(PixelPoint a, PixelPoint b) {
        return {a.x_ + b.x_, a.y_ + b.y_};
    }
    friend constexpr PixelPoint operator-(PixelPoint a, PixelPoint b) {
        return {a.x_ - b.x_, a.y_ - b.y_};
    }
    friend constexpr bool operator==(PixelPoint, PixelPoint) = default;

  private:
    int x_ = 0;
    int y_ = 0;
};

class PixelRect {
  public:
    constexpr PixelRect() = default;
    constexpr PixelRect(int left, int top, int w, int h) : x_(left), y_(top), w_(w), h_(h) {}
    constexpr PixelRect(PixelPoint topLeft, PixelSize size)
        : PixelRect(topLeft.x(), topLeft.y(), size.width(), size.height()) {}
    constexpr int left() const { return x_; }
    constexpr int top() const { return y_; }
    constexpr int x() const { return x_; }
    constexpr int y() const { return y_; }
    constexpr int width() const { return w_; }
    constexpr int height() const { return h_; }
    constexpr int right() const { return x_ + w_ - 1; }
    constexpr int bottom() const { return y_ + h_ - 1; }
    constexpr PixelPoint topLeft() const { return {x_, y_}; }
    constexpr PixelSize size() const { return {w_, h_}; }
    constexpr bool isEmpty() const { return w_ <= 0 || h_ <= 0; }
    constexpr void moveLeft(int left) { x_ = left; }
    constexpr void moveTop(int top) { y_ = top; }
    constexpr void moveTopLeft(PixelPoint p) { x_ = p.x(), y_ = p.y(); }
    constexpr void translate(PixelPoint by) { x_ += by.x(), y_ += by.y(); }
    // The common part; an empty rectangle when they do not overlap.
    constexpr PixelRect intersected(PixelRect o) const {
        const int l = std::max(x_, o.x_);
        const int t = std::max(y_, o.y_);
        const int r = std::min(x_ + w_, o.x_ + o.w_);
        const int b = std::min(y_ + h_, o.y_ + o.h_);
        return r > l && b > t ? PixelRect(l, t, r - l, b - t) : PixelRect();
    }
    friend constexpr bool operator==(PixelRect, PixelRect) = default;

  private:
    int x_ = 0;
    int y_ = 0;
    int w_ = 0;
    int h_ = 0;
};

inline std::ostream& operator<<(std::ostream& out, PixelSize s) {
    return out << s.width() << " x " << s.height();
}
inline std::ostream& operator<<(std::ostream& out, PixelPoint p) {
    return out << "(" << p.x() << ", " << p.y() << ")";
}
inline std::ostream& operator<<(std::ostream& out, PixelRect r) {
    return out << r.size() << " at " << r.topLeft();
}

}  // namespace zoptra
