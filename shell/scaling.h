#pragma once
// How a window adapts to a screen unlike the one it was laid out on.

namespace shell {

struct Bounds {
    int left;
    int top;
    int width;
    int height;
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

// Where the measured text height differs from the stored one, every control's left, top, right
// and bottom edges are multiplied by measured / stored, each rounded half away from zero.
Bounds ScaleBounds(const Bounds& bounds, int measuredTextHeight, int storedTextHeight);

// The pixels per inch a window's font and its surfaces' fonts follow: those asked for, else the
// screen's as the toolkit reports them, else 96 where it reports none.
int FollowedPixelsPerInch(int asked, int screen);

}  // namespace shell
