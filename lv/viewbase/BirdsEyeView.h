#pragma once
// The pan window of the diagram views: a small floating tool window with the whole diagram
// in miniature and a red rectangle around the part the view shows. A click centres the
// view on that point; dragging the rectangle pans continuously. The window knows nothing
// of diagrams: its view feeds it the picture and the rectangles and follows its events.
// The placement is remembered in the document's property map under "\PanWindow\".
//
// A closed window frees itself (its closed event runs first). Placement values that do
// not parse count as 0. User-interface thread only.

#include <functional>
#include <memory>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"

class CPropertyMap;
namespace vcl {
class TMetafile;
}

inline constexpr const char16_t* kPanTopKey = u"\\PanWindow\\Top";
inline constexpr const char16_t* kPanLeftKey = u"\\PanWindow\\Left";
inline constexpr const char16_t* kPanWidthKey = u"\\PanWindow\\Width";
inline constexpr const char16_t* kPanHeightKey = u"\\PanWindow\\Height";
inline constexpr const char16_t* kPanRestoreKey = u"\\PanWindow\\RestoreOnActivate";

class TBirdsEyeView : public vcl::TForm {
 public:
  // The client area, and how far the mouse moves before a press becomes a drag (pixels).
  static constexpr int kClientSize = 192;
  static constexpr int kDragThreshold = 2;

  explicit TBirdsEyeView(vcl::TComponent* owner);
  ~TBirdsEyeView() override;

  // The image shows a copy; null changes nothing.
  void SetPicture(const vcl::TMetafile* metafile);
  // Both in twips of the diagram.
  void SetRects(const vcl::TRect& workspace, const vcl::TRect& visible);
  bool SavePlacement(CPropertyMap* map);
  void RestorePlacement(CPropertyMap* map, vcl::TCustomForm* viewForm);
  void RestoreOnActivate(CPropertyMap* map);
  void HideOnDeactivate(CPropertyMap* map);

  const vcl::TRect& SelectorRect() const { return m_selector; }
  // The displayed size of the picture in the image area.
  vcl::TPoint DisplayedSize() const;

  std::function<void()> OnClosed;
  std::function<void(int x, int y)> OnPanTo;
  std::function<void()> OnDeactivated;
  std::function<void()> OnHidden;
  std::function<void()> OnShown;

  vcl::TImage* imgView;
  vcl::TPaintBox* pbSelector;

  // The form's and the paint box's handlers.
  void OnFormClose(vcl::TObject* sender, vcl::TCloseAction& action);
  void OnFormHide(vcl::TObject* sender);
  void OnFormDeactivate(vcl::TObject* sender);
  void OnFormShow(vcl::TObject* sender);
  void OnFormResize(vcl::TObject* sender);
  void OnFormKeyDown(vcl::TObject* sender, WORD& key, vcl::TShiftState shift);
  void OnSelectorPaint(vcl::TObject* sender);
  void OnFormMouseDown(vcl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState shift, int x, int y);
  void OnFormMouseMove(vcl::TObject* sender, vcl::TShiftState shift, int x, int y);
  void OnFormMouseUp(vcl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState shift, int x, int y);

 private:
  void MoveSelector(int x, int y);
  // An image point as a point of the diagram in screen pixels at zoom 100.
  vcl::TPoint ImageToDiagram(vcl::TPoint point) const;
  void PanTo(vcl::TPoint point);

  vcl::TRect m_selector;
  vcl::TRect m_visibleRect;
  vcl::TRect m_workspace;
  vcl::TPoint m_dragStart;
  bool m_dragging = false;
  bool m_moved = false;
  bool m_panning = false;
  bool m_closed = false;
  int m_twipsPerPixelX;
  int m_twipsPerPixelY;
  vcl::TRect m_defaultPlacement;  // top, left, width, height as (Left, Top, Right, Bottom)
};
