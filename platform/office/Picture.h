#pragma once
// A picture handed to a document in memory: its encoded bytes and the size at which it is
// shown when nothing scales it (its natural size), in points. No file is involved.

#include <string>

namespace office {

enum class PictureFormat { kPng, kEmf };

struct Picture {
  std::string bytes;
  PictureFormat format = PictureFormat::kPng;
  double widthPoints = 0;
  double heightPoints = 0;
};

// A picture of `widthPixels` by `heightPixels` pixels at the screen's resolution
// (platform::ScreenDpiX/Y): pixels / dpi × 72 points.
Picture PictureAtScreenSize(std::string bytes, PictureFormat format, int widthPixels, int heightPixels);

// Whether the picture can go into a package: some bytes and a finite, positive size of at
// most kMaxPictureSide points.
bool IsUsablePicture(const Picture& picture);
constexpr double kMaxPictureSide = 20000;  // points; about 7 m, past any page or slide

}  // namespace office
