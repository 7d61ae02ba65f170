/*
 * Carries changes of the option groups through to the chart. A plain setter compares, stores and
 * then invalidates, so writing the current value costs no repaint, while Assign writes the fields
 * directly and leaves any repaint to its caller. Paper size flows the other way: a changed margin,
 * or switching the page breaks to the print settings, makes the page breaks read the printer's
 * sheet again. The chart pointer is tested before each use, so a group without a chart still keeps
 * its values.
 */
#include "lv/diagram/FlowSettings.h"

#include "lv/diagram/FlowChart.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/vcl/Printers.h"

namespace {

void Invalidate(TFlowChart* chart) {
  if (chart) chart->Invalidate();
}

// Stores a changed value and repaints the chart.
template <class T>
void Store(TFlowChart* chart, T& field, T value) {
  // Must come before the assignment: once the field is overwritten, a real change can no longer be
  // told from a repeated value.
  if (field == value) return;
  field = value;
  Invalidate(chart);
}

}  // namespace

TGridSettings::TGridSettings(TFlowChart* chart) : m_chart(chart) {
  // The handler captures the chart pointer by value, not the group, so a colour or width changed
  // through Pen() repaints without a setter here. The chart must outlive the pen.
  m_pen.OnChange = [chart] { Invalidate(chart); };
}

void TGridSettings::Assign(const vcl::TPersistent& source) {
  // A source of another type gives a null pointer here and is ignored without an error; the other
  // Assign methods follow the same rule.
  const auto* grid = dynamic_cast<const TGridSettings*>(&source);
  if (!grid) return;
  m_visible = grid->m_visible;
  m_snap = grid->m_snap;
  m_majorWidth = grid->m_majorWidth;
  m_majorHeight = grid->m_majorHeight;
  m_minorWidth = grid->m_minorWidth;
  m_minorHeight = grid->m_minorHeight;
  // The qualified name picks the base class's Assign instead of the notifying pen's own.
  m_pen.vcl::TPen::Assign(grid->m_pen);  // no repaint
}

void TGridSettings::SetVisible(bool value) { Store(m_chart, m_visible, value); }
void TGridSettings::SetSnap(bool value) { Store(m_chart, m_snap, value); }
void TGridSettings::SetMajorWidth(int value) { Store(m_chart, m_majorWidth, value); }
void TGridSettings::SetMajorHeight(int value) { Store(m_chart, m_majorHeight, value); }
void TGridSettings::SetMinorWidth(int value) { Store(m_chart, m_minorWidth, value); }
void TGridSettings::SetMinorHeight(int value) { Store(m_chart, m_minorHeight, value); }
void TGridSettings::SetTickWidth(int value) { Store(m_chart, m_tickWidth, value); }
void TGridSettings::SetTickHeight(int value) { Store(m_chart, m_tickHeight, value); }

// ---------------------------------------------------------------------------------------

void THandleSettings::Assign(const vcl::TPersistent& source) {
  const auto* handles = dynamic_cast<const THandleSettings*>(&source);
  if (!handles) return;
  m_size = handles->m_size;
  m_penColor = handles->m_penColor;
  m_primaryColor = handles->m_primaryColor;
  m_secondaryColor = handles->m_secondaryColor;
  m_disabledPenColor = handles->m_disabledPenColor;
  m_disabledColor = handles->m_disabledColor;
  m_style = handles->m_style;
}

void THandleSettings::SetSize(int value) { Store(m_chart, m_size, value); }
void THandleSettings::SetPenColor(vcl::TColor value) { Store(m_chart, m_penColor, value); }
void THandleSettings::SetPrimaryColor(vcl::TColor value) { Store(m_chart, m_primaryColor, value); }
void THandleSettings::SetSecondaryColor(vcl::TColor value) { Store(m_chart, m_secondaryColor, value); }
void THandleSettings::SetShowDisabled(bool value) { Store(m_chart, m_showDisabled, value); }
void THandleSettings::SetDisabledPenColor(vcl::TColor value) { Store(m_chart, m_disabledPenColor, value); }
void THandleSettings::SetDisabledColor(vcl::TColor value) { Store(m_chart, m_disabledColor, value); }
void THandleSettings::SetStyle(THandleStyle value) { Store(m_chart, m_style, value); }

// ---------------------------------------------------------------------------------------

TPageBreakSettings::TPageBreakSettings(TFlowChart* chart) : m_chart(chart) {
  // Set before OnChange is attached, so giving the pen its default colour does not call into the
  // chart from the constructor.
  m_pen.SetColor(vcl::clBlue);
  m_pen.OnChange = [chart] { Invalidate(chart); };
}

void TPageBreakSettings::Assign(const vcl::TPersistent& source) {
  const auto* breaks = dynamic_cast<const TPageBreakSettings*>(&source);
  if (!breaks) return;
  m_visible = breaks->m_visible;
  m_usePrintSettings = breaks->m_usePrintSettings;
  m_width = breaks->m_width;
  m_height = breaks->m_height;
  m_pen.vcl::TPen::Assign(breaks->m_pen);
}

void TPageBreakSettings::SetVisible(bool value) { Store(m_chart, m_visible, value); }
void TPageBreakSettings::SetWidth(int value) { Store(m_chart, m_width, value); }
void TPageBreakSettings::SetHeight(int value) { Store(m_chart, m_height, value); }

void TPageBreakSettings::SetUsePrintSettings(bool value) {
  if (value == m_usePrintSettings) return;
  // Stored before Refresh, which returns at once while the flag is off. Switching off therefore
  // keeps the last paper size as the page size and repaints nothing.
  m_usePrintSettings = value;
  Refresh();
}

// Overwrites any width and height set by hand with the whole sheet, margins included. It writes
// the fields directly, so both change under a single repaint, which happens even when the size is
// the same as before.
void TPageBreakSettings::Refresh() {
  if (!m_usePrintSettings || !m_chart) return;
  const vcl::TPoint paper = m_chart->PrintSettings().GetPaperSize();
  m_width = paper.X;
  m_height = paper.Y;
  Invalidate(m_chart);
}

// ---------------------------------------------------------------------------------------

void TDefaultSettings::Assign(const vcl::TPersistent& source) {
  const auto* defaults = dynamic_cast<const TDefaultSettings*>(&source);
  if (!defaults) return;
  Override = defaults->Override;
  MinHeight = defaults->MinHeight;
  MinWidth = defaults->MinWidth;
}

// ---------------------------------------------------------------------------------------

void TPrintSettings::Assign(const vcl::TPersistent& source) {
  const auto* print = dynamic_cast<const TPrintSettings*>(&source);
  if (!print) return;
  m_left = print->m_left;
  m_top = print->m_top;
  m_right = print->m_right;
  m_bottom = print->m_bottom;
  HeaderMargin = print->HeaderMargin;
  FooterMargin = print->FooterMargin;
  Scaling = print->Scaling;
  FitToPagesX = print->FitToPagesX;
  FitToPagesY = print->FitToPagesY;
  Zoom = print->Zoom;
  Ordering = print->Ordering;
  CenterHorizontal = print->CenterHorizontal;
  CenterVertical = print->CenterVertical;
  Selection = print->Selection;
}

// The reference names which of the four margin fields to change. The chart hears of it only
// through the page breaks, so nothing is repainted while they do not use the print settings.
void TPrintSettings::MarginChanged(int& margin, int value) {
  if (margin == value) return;
  margin = value;
  if (m_chart) m_chart->PageBreaks().Refresh();
}

void TPrintSettings::SetLeftMargin(int value) { MarginChanged(m_left, value); }
void TPrintSettings::SetTopMargin(int value) { MarginChanged(m_top, value); }
void TPrintSettings::SetRightMargin(int value) { MarginChanged(m_right, value); }
void TPrintSettings::SetBottomMargin(int value) { MarginChanged(m_bottom, value); }

vcl::TPoint TPrintSettings::GetPrintableAreaSize() const {
  // US Letter, 8.5 by 11 inches at 1440 twips each, stands unless the printer block below replaces
  // both values together.
  vcl::TPoint size{12240, 15840};
  try {
    vcl::TPrinter& printer = vcl::Printer();
    if (printer.HasPrinters()) {
      const gfx::DeviceInfo& info = printer.Handle()->GetSurface().Info();
      // A zero resolution would divide by zero below, and an empty sheet is no use as a page.
      // Pixels become twips through 64-bit arithmetic, cut to whole twips: 5100 pixels at 600 dpi
      // give 5100 * 1440 / 600 = 12240.
      if (info.dpiX > 0 && info.dpiY > 0 && info.physicalWidth > 0 && info.physicalHeight > 0)
        size = {static_cast<int>(info.physicalWidth * 1440LL / info.dpiX),
                static_cast<int>(info.physicalHeight * 1440LL / info.dpiY)};
    }
  } catch (const std::exception&) {
    // Any trouble with the printer leaves US Letter.
  }
  // Placed after the try block so that the US Letter fallback is turned in the same way as a size
  // read from the printer.
  if (m_chart) m_chart->SwapOrientation(size);
  return size;
}

vcl::TPoint TPrintSettings::GetPrintAreaSize() const {
  const vcl::TPoint paper = GetPaperSize();
  vcl::TPoint area{paper.X - m_left - m_right, paper.Y - m_top - m_bottom};
  if (m_chart) m_chart->SwapOrientation(area);
  return area;
}
