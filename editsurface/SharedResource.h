#pragma once
// The pictures and cursors that the behaviours and painters of the library draw and show,
// compiled into the library: each loaded once, at its first request, and kept until the
// library is unloaded, so the many behaviour objects of a page share one copy. Used on the
// thread that runs the browser; no locks.

#include <map>
#include <memory>

#include "platform/vcl/Cursors.h"
#include "platform/vcl/Graphics.h"

namespace editsurface {

// Picture ids.
constexpr int kRowIcon = 10001;
constexpr int kColumnIcon = 10002;
constexpr int kLargeCalendarIcon = 10004;  // 16 x 16
constexpr int kSmallCalendarIcon = 10005;  // 13 x 13
constexpr int kFormulaIcon = 10006;
constexpr int kTextTypeIcon = 10007;
constexpr int kNumberTypeIcon = 10008;
constexpr int kRichTextIcon = 10009;
constexpr int kSortIcon = 10010;
constexpr int kQuickFillIcon = 10011;
constexpr int kInvalidSourceIcon = 10012;
constexpr int kDefaultSectionIcon = 10100;
constexpr int kFirstSectionIcon = 10101;  // to 10107
// Cursor ids of the table designer.
constexpr int kColumnResizeCursor = 10200;
constexpr int kRowResizeCursor = 10201;
constexpr int kColumnRowResizeCursor = 10202;

class CSharedResource {
 public:
  // The library's one object, made at the first call.
  static CSharedResource& Instance();

  // The picture of `id`, loaded at its first request; an empty bitmap for an id the
  // library does not hold. Owned here: callers keep the pointer and never free it.
  vcl::TBitmap* GetBitmap(int id);
  // The cursor of `id`; null for an id the library does not hold (nothing is kept then,
  // so a later call tries again).
  vcl::HCURSOR GetCursor(int id);

  size_t CursorCount() const { return m_cursors.size(); }

 private:
  std::map<int, std::unique_ptr<vcl::TBitmap>> m_bitmaps;
  std::map<int, vcl::HCURSOR> m_cursors;
};

}  // namespace editsurface
