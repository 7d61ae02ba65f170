#pragma once
// Orthogonal connector routes: the bend points between two ends, each leaving or entering
// perpendicular to a side of its shape and keeping clear of both shapes. Pure geometry in
// twips.

#include <cstddef>
#include <cstdint>
#include <functional>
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

// Whether routes are computed for the box: those of a real page are; far beyond, a file's
// points are drawn straight rather than risk arithmetic that leaves int.
bool RoutableBox(const vcl::TRect& r);

// Appends one to four bend points from `from` to `to`, the ends' own points left out.
void RouteOrthogonal(const TPathNode& from, const TPathNode& to, std::vector<vcl::TPoint>& points);

// Whether a path (its points in order, each segment horizontal or vertical) runs through
// the inside of a box; running along its outline does not count.
bool PathCrosses(const std::vector<vcl::TPoint>& path, const vcl::TRect& box);

// As RouteOrthogonal, keeping clear of `obstacles` (the boxes of the other shapes): the
// route above where it passes none of them, else the shortest route with the fewest bends
// that leaves and enters the same sides and runs beside the boxes or down the middle of
// the gaps between them. Where the obstacles close every way, the route above.
void RouteOrthogonalAround(const TPathNode& from, const TPathNode& to, const std::vector<vcl::TRect>& obstacles,
                           std::vector<vcl::TPoint>& points);
// The same, asking for the obstacles once the area the route may take is known: `near`
// appends, in their order, the boxes that meet the area (edges included); a box beyond it
// changes nothing, so these alone give the route all the boxes give. It may stop once it
// has appended more than `most`: a route among more than kMostDetourBoxes boxes stays the
// route above, since the search among them would take time growing with their square
// (a connector run across a crowded page to a far end).
inline constexpr size_t kMostDetourBoxes = 96;
using TObstaclesNear = std::function<void(const vcl::TRect& area, size_t most, std::vector<vcl::TRect>& boxes)>;
void RouteOrthogonalAround(const TPathNode& from, const TPathNode& to, const TObstaclesNear& near,
                           std::vector<vcl::TPoint>& points);
// The area a route between the two ends may look at: RouteOrthogonalAround asks `near` for
// no box outside it, so a shape that neither lay nor lies there leaves the route as it was.
vcl::TRect RouteArea(const TPathNode& from, const TPathNode& to);
// The same for ends whose boxes and points lie within `slack` of `ends`: the area meets a
// box wherever the area of such ends may.
vcl::TRect RouteAreaNear(const vcl::TRect& ends, int slack);
// The work the routes of this thread have done: the boxes handed to them and the steps of
// their searches, for tests that count the work of a read.
uint64_t RouteSearchWork();
