#pragma once
// The drag object with which data items are dragged between windows, the window title of
// every tool view, and a file copy.

#include <memory>
#include <string>

#include "platform/base/Com.h"
#include "platform/vcl/Controls.h"

class CDocument;
struct IHTMLElement;

namespace vcl {
class TCanvas;
class TDragImageList;
}  // namespace vcl

namespace Corvanta {

// Paints the drag picture of an item. The picture is painted on transparent pixels, so that
// the smoothed edges of its letters blend with whatever it passes over.
class IDragImageProvider {
 public:
  // The picture's width and height in pixels; no picture when either is 0.
  virtual vcl::TPoint DragImageExtent() = 0;
  // Paints the picture at (0, 0) of a canvas of that extent.
  virtual void DrawDragImage(vcl::TCanvas& canvas) = 0;

 protected:
  ~IDragImageProvider() = default;
};

// The dragged control is the source. The image list is made on first use and owned; the
// provider (may be null: no picture) is borrowed for the drag.
class TDataItemDragObject : public vcl::TDragControlObjectEx {
 public:
  TDataItemDragObject(vcl::TControl* control, IDragImageProvider* provider);
  ~TDataItemDragObject() override;
  // The picture with its hot spot at the middle of its bottom edge.
  vcl::TDragImageList* GetDragImages() override;
  void HideDragImage() override;
  void ShowDragImage() override;

 private:
  std::unique_ptr<vcl::TDragImageList> m_images;
  IDragImageProvider* m_provider;
};

}  // namespace Corvanta

// The document's own name, unless empty or the document is the project or its data
// document; else the fixed title of the view (a custom category's name for the custom
// data views, "Unnamed" when nothing applies).
std::u16string GetViewTitle(CDocument* document, const GUID& viewClass, const std::u16string& viewName);

// Copies the file, replacing the target in one step; true on success.
bool CopyFileOverwriting(const std::u16string& source, const std::u16string& target);

// The element's attribute as text: true, with the value, when the element has it.
bool GetHtmlAttributeText(IHTMLElement* element, const char16_t* name, std::u16string& value);
// Writes the attribute, creating it when missing (an empty value writes ""); false for a
// null element or name.
bool SetHtmlAttributeText(IHTMLElement* element, const char16_t* name, const std::u16string& value);

// The text of the string id in the status bar, through the view service (kind 0). An id
// without a text takes the last pushed text off again. Nothing without the view service.
void ShowStatusText(unsigned int id);
