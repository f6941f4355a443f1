#pragma once
// Points, sizes and rectangles in pixels. y grows downwards from the top edge unless a name
// says otherwise ("yUp" counts upwards from the bottom edge, as some of the program's
// coordinates do).

namespace gui {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    Point origin() const { return {x, y}; }
    Size size() const { return {width, height}; }
    // Bounds inclusive on the left and top, exclusive on the right and bottom.
    bool contains(Point p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
    // The other rectangle lies entirely inside this one.
    bool contains(const Rect& r) const {
        return r.x >= x && r.y >= y && r.x + r.width <= x + width && r.y + r.height <= y + height;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace gui
