#pragma once
// The desktop's font size as the forms follow it. Where the desktop's font is larger than
// usual, the screen's pixels per inch (TScreen::PixelsPerInch) are grown by it, so that the
// forms, their fonts and layouts grow alike. Pages keep the screen's own inch.

namespace vcl {

// How much the desktop's font grows the forms beyond the screen's resolution (1 or more).
// Read with the screens when the application starts.
double DesktopFontScale();
void SetDesktopFontScale(double scale);

// The screen's own pixels per inch, without the font's growth: what an inch of a page
// takes on the screen at 100%.
int PagePixelsPerInch();

}  // namespace vcl
