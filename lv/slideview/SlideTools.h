#pragma once
// Pictures of other tools on slides: which tree nodes can be rendered into a slide, which
// view renders them and from which page, how the pages are named, and the bounded wait
// for a view's page. The view's part (TSlideView::InsertTool and the commands around it)
// is in SlideTools.cpp. User-interface thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/base/Com.h"

namespace slideview {

// A tool gives at most this many pictures: a view that never says it drew its last page
// still ends.
inline constexpr int kMaxToolPages = 64;
// How long the insertion waits for the home view's page to finish loading.
inline constexpr std::uint32_t kPageLoadWaitMs = 10000;

// The page state of a view that has drawn its last page.
inline constexpr int kLastPageDrawn = -1;

// Whether a node of the kind (a project tree node type) can become a picture on a slide.
// A roadmap tool can, unless it is a presentation or a related document.
bool IsInsertableTool(int kind, const GUID& viewClass);

// The view class a tool's view is opened with; the null GUID opens the document's default
// view.
GUID ToolViewClass(int kind);

// The names of the pages of the project and process map data nodes (1 and 5), in page
// order; empty for the other kinds.
std::u16string ToolPageName(int kind, int page);

// The page state rendering starts with: the financial page for the financial node, the
// page the hint names for the two four-page nodes, else the first page.
int FirstToolPage(int kind, const std::u16string& hint);

// Dispatches pending messages until `loaded` answers true or `limitMs` have passed on
// the timer clock; true when it answered true.
bool WaitForPage(const std::function<bool()>& loaded, std::uint32_t limitMs);

}  // namespace slideview
