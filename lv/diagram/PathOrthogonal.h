#pragma once
// Orthogonal connector routes: the bend points between two ends, each leaving or entering
// perpendicular to a side of its shape and keeping clear of both shapes. Pure geometry in
// twips.

#include <vector>

#include "platform/vcl/Types.h"

// One end of a route: the shape's box (a 3 x 3 square about a free end), the attachment
// point and the side it leaves through: 0 top, 1 right, 2 bottom, 3 left.
struct TPathNode {
  vcl::TRect Bounds;
  vcl::TPoint Point;
  int Side = 0;

  // Puts the point on the middle of that side; another value keeps the point.
  void SetSide(int side);
  void Update() { SetSide(Side); }
  // Turns the box about the origin by a multiple of 90 degrees and the side with it.
  void Rotate(int degrees);
};

// Appends one to four bend points from `from` to `to`, the ends' own points left out.
void RouteOrthogonal(const TPathNode& from, const TPathNode& to, std::vector<vcl::TPoint>& points);
