#pragma once
// What the selection or an element of a form lies in, page state (design mode, shown,
// editable), optional sections collapsed and expanded, text turned 90 degrees, the radio
// buttons of a group, and the size of a chart element. A missing interface, element or
// style gives the "false", 0 or unchanged result. User-interface thread only.
//
// Optional sections keep their state in the page: the body's inline "display" ("none"
// collapsed, "block" expanded), the section's height ("20px" while collapsed) and its
// height before collapsing in "clv:optsection-height"; "clv:opt-section-hidden" = "true"
// keeps the section itself hidden. Lengths read from the page are held to the int range.

#include <string>

#include "core/charts/GraphProxy.h"
#include "core/document/Style.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Types.h"
#include "platform/html/mshtml/MsHtmlEdit.h"

// The element or one of its ancestors carries the attribute (with that value, or with any
// value when `value` is null).
bool IsInsideElementWithAttribute(IHTMLElement* element, const char16_t* name, const char16_t* value);
// The same for the selected element, or the parent of the selected text.
bool IsInsideElementWithAttribute(IDispatch* document, const char16_t* name, const char16_t* value);
// A non-empty text selection inside an option group or a check box.
bool IsTextSelectedInOptionOrCheckBoxCtrl(IDispatch* document);
bool IsInsideTextBox(IDispatch* document);
bool IsInsideOptionalSection(IDispatch* document);
bool IsInsideRichEdit(IDispatch* document);
bool IsInsideHyperlink(IDispatch* document);
bool IsInsideOptionGroup(IDispatch* document);
bool IsInsideCheckBox(IDispatch* document);

// Calls the page's script function `functionName` through the document's script object
// with the arguments that are not null, in their order (a null one closes up: with only
// `thirdArg` given, the function's first parameter receives it); by-reference values are
// passed as the values they point at. Its return value goes to `result` (may be null).
// False for a null document, a page without a running script, an unknown name or a call
// that fails or throws.
bool HtmlExecScript(IHTMLDocument2* document, const std::u16string& functionName, VARIANT* result,
                    VARIANT* firstArg = nullptr, VARIANT* secondArg = nullptr, VARIANT* thirdArg = nullptr,
                    VARIANT* fourthArg = nullptr, VARIANT* fifthArg = nullptr);

// Design mode reads "on" in any case.
bool IsInDesignMode(IDispatch* document);
// No inline "display: none" on the element or an ancestor.
bool IsElementVisible(IHTMLElement* element);
bool IsElementContentEditable(IHTMLElement* element);
// The browser engine's major version.
int GetIEMajorVersion();

enum class TOptSection { kExpand, kCollapse };
void SetOptSectionState(IHTMLElement* section, TOptSection state);
// Collapses an expanded section ("block"), expands any other; nothing without a body.
void ToggleOptSectionState(IHTMLElement* section);
bool IsOptSectionCollapsed(IHTMLElement* section);
// The height a section keeps while collapsed, in pixels.
constexpr int kCollapsedSectionHeight = 20;

// The box of the text turned 90 degrees counter-clockwise in the style's font: its
// measured height + 10 wide and its measured length + 15 high. Nothing for a null style
// or text; either output may be null.
void GetRotatedTextSize(const CStyle* style, int* width, int* height, const char16_t* text);
void GetRotatedTextSize(IHTMLStyle* style, int* width, int* height, const char16_t* text);
// Draws the turned text in the rectangle, reading bottom to top, 5 pixels in from the left
// edge, placed along the rectangle by the style's alignment, clipped to the rectangle.
void RenderRotatedText(gfx::DeviceContext* dc, const CStyle* style, const char16_t* text, const gfx::Rect* rect);
void RenderRotatedText(gfx::DeviceContext* dc, IHTMLStyle* style, const char16_t* text, const gfx::Rect* rect);

// The number of INPUT elements before the radio button among its siblings.
int GetRadioButtonIndex(IHTMLElement* radio);
// Checks the group's radio input at `index` (document order) and unchecks the others.
void CheckRadioButton(IHTMLElement* group, int index);

// The chart size interface of the chart renderers, and a size held by value.
using CGraphSizeInfo = CGraphSize;

// The size of a chart element: its inline size in pixels, and the size it had when first
// read, kept in "clv:original-width" and "clv:original-height", which the getters answer.
// The element is borrowed and must outlive this object.
class CGraphSizeInfoByElement : public IGraphSizeInfo {
 public:
  explicit CGraphSizeInfoByElement(IHTMLElement* chart);
  ~CGraphSizeInfoByElement() override;
  CGraphSizeInfoByElement(const CGraphSizeInfoByElement&) = delete;
  CGraphSizeInfoByElement& operator=(const CGraphSizeInfoByElement&) = delete;
  int GetWidth() override;
  int GetHeight() override;
  // The inline size changes; the original size stays.
  void SetWidth(int width) override;
  void SetHeight(int height) override;

 private:
  int Original(const char16_t* name, int fallback) const;

  IHTMLElement* m_chart;
  IHTMLStyle* m_style = nullptr;  // one reference, released with this object
  int m_width = 0, m_height = 0;
};
