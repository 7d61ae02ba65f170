#include "lv/diagram/FlowChart.h"

#include <algorithm>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Printers.h"

namespace {

int ScreenPixelsPerInch() { return vcl::Screen ? vcl::Screen->PixelsPerInch() : 96; }

// Keeps a typed collection in the stacking order of the all-items collection.
void SortLike(TFlowItems& typed) {
  std::vector<TFlowItem*> items;
  for (int i = 0; i < typed.GetCount(); ++i) items.push_back(typed.GetItem(i));
  std::stable_sort(items.begin(), items.end(), [](const TFlowItem* a, const TFlowItem* b) { return a->ZOrder() < b->ZOrder(); });
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const int at = typed.IndexOf(items[static_cast<size_t>(i)]);
    if (at != i) typed.Move(at, i, true);
  }
}

}  // namespace

TFlowChart::TFlowChart(vcl::TComponent* owner)
    : vcl::TCustomControl(owner),
      m_items(std::make_unique<TFlowItems>(this, true, false)),
      m_selection(std::make_unique<TFlowItems>(this, false, true)),
      m_nodes(std::make_unique<TFlowItems>(this, false, false)),
      m_links(std::make_unique<TFlowItems>(this, false, false)),
      m_tables(std::make_unique<TFlowItems>(this, false, false)),
      m_grid(std::make_unique<TGridSettings>(this)),
      m_handles(std::make_unique<THandleSettings>(this)),
      m_pageBreaks(std::make_unique<TPageBreakSettings>(this)),
      m_defaults(std::make_unique<TDefaultSettings>(this)),
      m_printSettings(std::make_unique<TPrintSettings>(this)) {
  const int ppi = std::max(1, ScreenPixelsPerInch());
  SetTwipsPerPixel(1440 / ppi, 1440 / ppi);
  m_items->OnItemAdded = [this](TFlowItems* c, TFlowItem* i) { DoAdd(c, i); };
  m_items->OnItemRemoved = [this](TFlowItems* c, TFlowItem* i) { DoRemove(c, i); };
  m_items->OnSort = [this](TFlowItems* c) { DoSort(c); };
}

TFlowChart::~TFlowChart() {
  m_terminating = true;
  m_selection->OnItemAdded = nullptr;
  m_items->Clear();
}

void TFlowChart::DoAdd(TFlowItems*, TFlowItem* item) {
  item->OnAdded();
  switch (item->ItemClass()) {
    case TFlowItem::TItemClass::Node: m_nodes->Add(item); break;
    case TFlowItem::TItemClass::Link: m_links->Add(item); break;
    case TFlowItem::TItemClass::Table: m_tables->Add(item); break;
    case TFlowItem::TItemClass::Other: break;
  }
  if (m_pasting && m_selectPasted && !item->Group()) m_selection->Add(item);
  if (!m_items->IsLoading() && OnItemAdded) OnItemAdded(this, item);
}

void TFlowChart::DoRemove(TFlowItems*, TFlowItem* item) {
  item->OnRemoved();
  m_nodes->Remove(item, false);
  m_links->Remove(item, false);
  m_tables->Remove(item, false);
  if (m_current == item) m_current = nullptr;
  if (m_tracked == item) m_tracked = nullptr;
  m_selection->Remove(item, false);
  if (!m_terminating && OnItemRemoved) OnItemRemoved(this, item);
}

void TFlowChart::DoSort(TFlowItems*) {
  SortLike(*m_nodes);
  SortLike(*m_links);
  SortLike(*m_tables);
}

void TFlowChart::SetSelected(TFlowItem* item) {
  m_selection->Clear();
  m_selection->Add(item);
  Invalidate();
}

void TFlowChart::DoItemSelected(TFlowItem* item, bool selected) {
  if (m_terminating) return;
  if (selected) m_current = item;
}

TFlowItem* TFlowChart::SelectedItem() const { return m_selection->GetItem(0); }

void TFlowChart::DoItemChanged(TFlowItem* item, TChangeType kind) {
  const TRect bounds = item->GetBoundsRect();
  if (bounds.Right > m_pageX) m_pageX = bounds.Right + 1440;
  if (bounds.Bottom > m_pageY) m_pageY = bounds.Bottom + 1440;
  if (m_items->IsLoading() || m_terminating || m_items->IndexOf(item) < 0) return;
  if (OnItemChanged) OnItemChanged(this, item, kind);
}

void TFlowChart::BeginUpdate() {
  if (m_updateCount++ > 0) return;
  for (int i = 0; i < m_items->GetCount(); ++i) m_items->GetItem(i)->BeginUpdate();
}

void TFlowChart::EndUpdate() {
  if (m_updateCount <= 0 || --m_updateCount > 0) return;
  // An item's repaint may change the list; walk a copy.
  std::vector<TFlowItem*> items;
  for (int i = 0; i < m_items->GetCount(); ++i) items.push_back(m_items->GetItem(i));
  for (TFlowItem* item : items)
    if (m_items->IndexOf(item) >= 0) item->EndUpdate();
  Invalidate();
}

void TFlowChart::SetZoom(int percent) {
  percent = std::max(1, percent);
  if (percent == m_zoom) return;
  m_zoom = percent;
  Invalidate();
}

void TFlowChart::SetScrollX(int value) {
  value = std::max(0, value);
  if (value == m_scrollX) return;
  m_scrollX = value;
  Invalidate();
}

void TFlowChart::SetScrollY(int value) {
  value = std::max(0, value);
  if (value == m_scrollY) return;
  m_scrollY = value;
  Invalidate();
}

int TFlowChart::VisibleWidth() const { return ClientWidth() * TwipsPerPixelX(); }
int TFlowChart::VisibleHeight() const { return ClientHeight() * TwipsPerPixelY(); }

void TFlowChart::SwapOrientation(TPoint& size) const {
  try {
    vcl::TPrinter& printer = vcl::Printer();
    if (printer.Printing() || !printer.HasPrinters()) return;
    const short orientation = printer.DeviceMode().orientation;
    if ((orientation == vcl::DMORIENT_LANDSCAPE && size.Y > size.X) || (orientation == vcl::DMORIENT_PORTRAIT && size.X > size.Y))
      std::swap(size.X, size.Y);
  } catch (const std::exception&) {
    // Without a device mode the size stays.
  }
}
