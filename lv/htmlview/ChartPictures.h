#pragma once
// Pages saved for other programs carry their charts as pictures: the charts of the
// program's pages are VML, which no browser of today draws. Each visible chart of the page
// is drawn alone (as a page picture draws it) and written as a PNG file; the chart's
// element then holds one IMG naming that file. The program's own pages keep their VML.
//
// The page is laid out in a hidden browser at the width given, its scripts never run; a
// page with no chart drawn is handed back byte for byte, otherwise it is the hidden
// document written out again. A picture that cannot be written leaves its chart as it
// was. User-interface thread only.

#include <string>

#include "lv/htmlview/HtmlToBitmapCallback.h"

// The page (UTF-8) shown at `location` with its charts as pictures placed by `namer`.
std::string PageWithChartPictures(const std::string& page, const std::u16string& location, int width,
                                  const TChartPictureNamer& namer);

// The page with its charts as "Chart<n>.png" in the page's parts folder beside
// `pagePath` (made when a chart is written), each referred to as "<parts folder>/Chart<n>.png".
std::string PageWithChartPicturesBeside(const std::string& page, const std::u16string& location, int width,
                                        const std::u16string& pagePath);
