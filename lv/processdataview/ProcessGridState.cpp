// The look of the process data view's grids kept in the data document's property map.

#include "lv/processdataview/ProcessView.h"

using namespace vcl;

void TProcessView::LoadGridState() {}
void TProcessView::SaveGridState() {}
void TProcessView::OnGridColumnSort(TObject*, int, bool) {}
void TProcessView::OnGridCompare(TObject*, TCell&, TCell&, int&) {}
int TProcessView::GetSortColumn(const TControl* grid) const {
  const int tab = TabOfGrid(grid);
  return tab < 0 ? -1 : m_sortColumns[tab];
}
int& TProcessView::SortColumnRef(const TControl* grid) { return m_sortColumns[std::max(0, TabOfGrid(grid))]; }
