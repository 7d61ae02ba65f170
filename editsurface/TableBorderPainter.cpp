/*
 * Draws temporary outlines over table cells and over the borderless sides of controls, so that
 * their extent can be seen. Each Draw builds a visitor around the device context and sends it down
 * the painted element's subtree. Tables pass through a second visitor that frames their cells,
 * while SPAN and DIV controls are outlined side by side. Positions are read from the document at
 * each paint, and one origin, computed in Draw, moves them all into paint coordinates.
 */
#include "editsurface/TableBorderPainter.h"

#include <memory>

#include "platform/base/Ascii.h"
#include "platform/base/ComBSTR.h"
#include "platform/gfx/Graphics.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlTable.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/io/HtmlUtil.h"

namespace editsurface {

namespace {

// An element's box in the paint's coordinates.
gfx::RectF PageBox(IHTMLElement* element, POINT origin) {
  int x = 0, y = 0, width = 0, height = 0;
  GetElementPositionOnBody(element, &x, &y);
  GetElementSize(element, &width, &height);
  // The origin is added to the position only, never to the size. An element at (50, 90) that
  // measures 100 by 20, with the origin (-30, -80), gives a box at (20, 10) of the same size.
  return gfx::RectF{float(x + origin.x), float(y + origin.y), float(width), float(height)};
}

std::u16string Text(BSTR text) { return std::u16string(text ? text : u"", platform::SysStringLen(text)); }

// Outlines every cell of one table.
class CHtmlElemDrawTempCellBorder2 final : public CHtmlTableAccess {
 public:
  // Graphics and pen are kept as references, so both must outlive this visitor. OutlineCells makes
  // it on the stack for a single table.
  CHtmlElemDrawTempCellBorder2(gfx::Graphics& graphics, const gfx::Pen& pen, POINT origin)
      : m_graphics(graphics), m_pen(pen), m_origin(origin) {}
  bool OnTableCellFound(IHTMLTableCell* cell) override {
    if (auto element = webtext::QueryAs<IHTMLElement>(cell, IID_IHTMLElement))
      m_graphics.DrawRectangle(m_pen, PageBox(element.get(), m_origin));
    return true;
  }

 private:
  gfx::Graphics& m_graphics;  // borrowed
  const gfx::Pen& m_pen;
  POINT m_origin;
};

// Offered every element of the painted subtree: outlines tables' cells and borderless
// sides of SPAN and DIV controls.
class CHtmlElemDrawTempBorder final : public CHtmlElemAccess {
 public:
  // One graphics object and one pen serve the whole walk. Clipping set for one table thus persists
  // in the shared graphics until it is reset.
  CHtmlElemDrawTempBorder(gfx::DeviceContext& dc, POINT origin)
      : m_graphics(std::make_unique<gfx::Graphics>(dc)),
        m_pen(std::make_unique<gfx::Pen>(kTempBorderColor, 1.0f)),
        m_origin(origin) {}
  bool OnElementFound(IHTMLElement* element) override {
    ATL::CComBSTR tag;
    element->get_tagName(&tag.m_str);
    // Upper case makes the tag comparison below independent of how the document spells its tags.
    const std::u16string name = platform::AsciiUpper(Text(tag.m_str));
    if (name == u"TABLE") {
      OutlineCells(element);
    } else if (name == u"SPAN" || name == u"DIV") {
      const std::u16string control = Attribute(element, u"clv:control");
      // Plain SPAN and DIV elements have no "clv:control" and are left alone, as is the body of an
      // optional section.
      if (!control.empty() && control != u"optionalsectionbody") OutlineSides(element);
    }
    return true;
  }

 private:
  void OutlineCells(IHTMLElement* table) {
    // A table inside cells stays inside them.
    CHtmlElemFindByTagName cells(u"TD", /*stopAtFirst=*/false);
    // The walk upwards collects the enclosing TD elements, not just the nearest one, because each
    // of them may cut off part of the table.
    IterateHtmlDocUp(table, &cells);
    for (int i = 0; i < cells.GetNumberOfElements(); ++i) {
      IHTMLElement* cell = nullptr;
      cells.GetElement(&cell, i);
      auto held = platform::ComPtr<IHTMLElement>::Adopt(cell);
      // Each box narrows the clip further. If one cell spans 0 to 200 across and another 50 to
      // 300, drawing is limited to 50 to 200. A table outside any cell adds no clip.
      m_graphics->IntersectClip(PageBox(held.get(), m_origin));
    }
    if (webtext::QueryAs<IHTMLTable>(table, IID_IHTMLTable)) {
      CHtmlElemDrawTempCellBorder2 outline(*m_graphics, *m_pen, m_origin);
      IterateHtmlTable(table, &outline);
    }
    // The clip must go before the walk moves on, or later tables and controls would be cut to this
    // table's cells.
    m_graphics->ResetClip();
  }
  void OutlineSides(IHTMLElement* element) {
    IHTMLStyle* raw = nullptr;
    if (FAILED(element->get_style(&raw)) || !raw) return;
    auto style = platform::ComPtr<IHTMLStyle>::Adopt(raw);
    // Takes the getter of one side, so that the four sides share one test. A side counts as
    // borderless when its style is empty or "none" in any case; a value such as "solid" leaves it
    // undrawn here.
    const auto borderless = [&](HRESULT (IHTMLStyle::*get)(BSTR*)) {
      ATL::CComBSTR value;
      (style.get()->*get)(&value.m_str);
      const std::u16string text = Text(value.m_str);
      return text.empty() || platform::AsciiUpper(text) == u"NONE";
    };
    const gfx::RectF box = PageBox(element, m_origin);
    // The right and bottom edges come from position plus size: a box at (10, 20) measuring 100 by
    // 30 gives r = 110 and b = 50. Each side is tested by itself, so a control with only a bottom
    // border gets three lines.
    const float x = box.X, y = box.Y, r = box.X + box.Width, b = box.Y + box.Height;
    if (borderless(&IHTMLStyle::get_borderLeftStyle)) m_graphics->DrawLine(*m_pen, x, y, x, b);
    if (borderless(&IHTMLStyle::get_borderRightStyle)) m_graphics->DrawLine(*m_pen, r, y, r, b);
    if (borderless(&IHTMLStyle::get_borderTopStyle)) m_graphics->DrawLine(*m_pen, x, y, r, y);
    if (borderless(&IHTMLStyle::get_borderBottomStyle)) m_graphics->DrawLine(*m_pen, x, b, r, b);
  }

  std::unique_ptr<gfx::Graphics> m_graphics;
  std::unique_ptr<gfx::Pen> m_pen;
  POINT m_origin;
};

}  // namespace

const platform::DispatchMember kTableBorderPainterMembers[] = {{nullptr, 0, nullptr}};

void* TTableBorderPainterImpl::Find(REFIID riid) {
  if (riid == IID_ITableBorderPainter || riid == IID_IDispatch) return static_cast<ITableBorderPainter*>(this);
  if (riid == IID_IElementBehavior) return static_cast<IElementBehavior*>(this);
  if (riid == platform::IID_IObjectSafety) return static_cast<platform::IObjectSafety*>(this);
  if (riid == IID_IHTMLPainter) return static_cast<IHTMLPainter*>(this);
  return nullptr;
}

HRESULT TTableBorderPainterImpl::Init(IElementBehaviorSite* site) {
  // QueryAs and GetElement may yield nothing; Init still succeeds, and Draw then returns early for
  // want of an element.
  m_paintSite = webtext::QueryAs<IHTMLPaintSite>(site, IID_IHTMLPaintSite);
  IHTMLElement* element = nullptr;
  if (!site || FAILED(site->GetElement(&element))) element = nullptr;
  m_element = platform::ComPtr<IHTMLElement>::Adopt(element);
  if (m_element) m_connection.Connect(m_element.get(), static_cast<ITableBorderPainter*>(this));
  return S_OK;
}

HRESULT TTableBorderPainterImpl::GetPainterInfo(HTML_PAINTER_INFO* info) {
  return FillPainterInfo(info, HTMLPAINTER_TRANSPARENT | HTMLPAINTER_HITTEST, kZOrderAboveFlow);
}

HRESULT TTableBorderPainterImpl::Draw(RECT bounds, RECT, LONG, HDC hdc, void*) {
  if (!hdc || !m_element) return S_OK;
  // The visitor, and the graphics it owns, last only for this call, so nothing holds on to the
  // device context after the paint.
  CHtmlElemDrawTempBorder outlines(*static_cast<gfx::DeviceContext*>(hdc), PageOrigin(m_element.get(), bounds));
  IterateHtmlDocDown(m_element.get(), &outlines);
  return S_OK;
}

}  // namespace editsurface
