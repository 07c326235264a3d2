// The cover strip's position over the reference line. The step is one
// character of the line's font and the start position the right edge of the
// first character, both measured by the window from the font and the box.
#pragma once

namespace tastoro {

struct StripGeometry {
    int step = 13;   // pixels per character
    int start = 24;  // left edge after a new practice line
};

class CoverStrip {
public:
    explicit CoverStrip(int initialLeft = 8, StripGeometry geometry = {}) : left_(initialLeft), geometry_(geometry) {}

    int left() const { return left_; }
    const StripGeometry& geometry() const { return geometry_; }
    void setGeometry(StripGeometry geometry) { geometry_ = geometry; }

    // No bound either way: the strip may leave the line on both sides.
    void moveRight() { left_ += geometry_.step; }
    void moveLeft() { left_ -= geometry_.step; }
    void toStart() { left_ = geometry_.start; }

private:
    int left_;
    StripGeometry geometry_;
};

}  // namespace tastoro
