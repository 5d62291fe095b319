#pragma once
// Where a picture of fixed proportions goes in a window of another shape: the largest rectangle
// of the picture's proportions that fits, centred, with bars (left and right, or above and below)
// for the rest. Pixels, from the window's lower left, as glViewport takes them.
struct Letterbox {
    int x = 0, y = 0;
    int width = 0, height = 0;

    // Sizes below 1 count as 1, so the result always has at least one pixel. A window of the
    // picture's size, or of its proportions, is filled whole.
    static Letterbox fit(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight);

    bool fills(int windowWidth, int windowHeight) const {
        return x == 0 && y == 0 && width == windowWidth && height == windowHeight;
    }
};
