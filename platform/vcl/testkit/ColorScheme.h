#pragma once
// The desktop's colour scheme for the time of a test, and how readable one colour is on
// another.
//
// TDarkScheme gives the application a dark palette as a desktop's dark scheme gives it:
// light text on dark faces and fields, a dimmer text for what is disabled. Every control
// hears the change as it hears the desktop's (its system colours resolved again); the
// palette the test began with comes back when it ends.

#include <memory>

class QImage;
class QPalette;

namespace vcltest {

class TDarkScheme {
 public:
  // The scheme's colours, for tests that compare with them.
  static constexpr unsigned kFace = 0x353535, kField = 0x252525, kText = 0xEEEEEE, kDisabledText = 0x808080;

  TDarkScheme();
  ~TDarkScheme();
  TDarkScheme(const TDarkScheme&) = delete;
  TDarkScheme& operator=(const TDarkScheme&) = delete;

 private:
  std::unique_ptr<QPalette> m_desk;
};

// The contrast ratio of two colours given as 0xRRGGBB, by their relative luminance as the
// web's accessibility guidelines define it: 1 for the same colour, 21 for black on white;
// text is readable from 4.5 on, large text and lines from 3.
double ContrastRatio(unsigned rgb1, unsigned rgb2);

// The pixels of a picture with transparent parts, laid over the background (0xRRGGBB), that
// lie beyond both the background and the ink in a channel: what a picture smoothed onto a
// key colour that is then made transparent keeps of the key at its letters' edges (white
// about dark letters, paler than the letters about light ones). A picture smoothed onto
// transparent pixels has none: each of its pixels lies between the ink and what is behind.
int KeyFringePixels(const QImage& picture, unsigned ink, unsigned background);
// The pixels of such a picture that stand out from the background (by more than 40 grey
// levels): the letters a user sees over it.
int InkPixels(const QImage& picture, unsigned background);

}  // namespace vcltest
