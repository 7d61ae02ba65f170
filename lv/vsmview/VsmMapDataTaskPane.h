#pragma once
// The "Map Calculations" pane of the value stream map view: the map data of the document
// as a form. The fields the user enters (demand, working time, days) are stored into the
// map data; the computed ones (hours per day, takt time and the timeline's totals) are
// only shown, with "*" and the formula's message when one cannot be computed. The pane
// computes nothing: every change of the map data, whoever made it, refreshes all fields
// through the view. It also shows and switches the customer-demand box of the diagram.
//
// The pane reads every property flag from a catalog item of its own, not from the
// document's data store. Leaving the pane commits every input; a refused value keeps the
// host on the pane with the catalog's error at the field.
//
// Failure model: a missing page, element or page function makes an operation do nothing;
// without map data the fields show their defaults and nothing is stored.
// User-interface thread only.

#include <memory>
#include <string>

#include "core/globaldata/DataStore.h"
#include "lv/viewbase/CommandTaskPane.h"
#include "lv/viewbase/DataPaneFields.h"
#include "lv/viewbase/TaskPane.h"
#include "lv/vsmview/VsmTaskPanes.h"  // the pane ids

class TVsmView;
namespace presenters {
class IValueStreamMapMapDataTaskPaneViewModel;
}

class CVsmMapDataTaskPane : public CDataTaskPane, public CDispatchImpl<CVsmMapDataTaskPane>, public CDataPaneFields {
 public:
  explicit CVsmMapDataTaskPane(TVsmView* view);

  // CDataTaskPane.
  void GetInfo(TaskPaneInfo* info) override;
  void GetPage(char* page) override;
  void OnDocumentComplete(IHTMLDocument2* document) override;
  void LeavePage() override { DetachDocument(); }
  bool CanLeave() override;

  // Shows the page again while this pane is the host's active pane.
  virtual void Reload();
  // Every field and the eight unit selectors again.
  virtual void RefreshAll();

  // CDataPaneFields.
  const char16_t* GetItemType() override { return u"vsmmapdata"; }
  void ReloadPage() override { Reload(); }

  // The document's map data (not owned; null before the view's initialisation).
  void SetMapData(CDataItem* mapData) { SetCurrentItem(mapData, u"", /*force=*/true); }
  // The map data is about to go: nothing is refreshed.
  void ForgetMapData() { ForgetCurrentItem(); }
  void SetHelpViewModel(presenters::IValueStreamMapMapDataTaskPaneViewModel* help) { m_help = help; }
  // Focuses "customerdemand" while the takt time section is unfolded.
  void FocusCustomerDemand();
  void SetShowCustomerDemandBox(bool shown);

  // The script methods.
  bool setDataProperty(const std::u16string& name, const std::u16string& text) { return SetDataProperty(name, text); }
  void validateData(const std::u16string& name, const std::u16string& text) { ValidateKey(name, text); }
  void showHelp();
  void showTimelineHelp();
  double parseFloat(const std::u16string& text);
  void setSectionDisplay(const std::u16string& section, const std::u16string& display);
  void toggleCustomerDemandBox();
  static const CDispatchEntry<CVsmMapDataTaskPane>* DispatchTable();

  // The application help's context of the timeline.
  static constexpr int kTimelineHelpContext = 3206;

 private:
  void RefreshUnits();

  TVsmView* m_view;  // not owned
  // The store of the pane's own catalog item of the map data, its only one; the base
  // borrows it, so it is made before the base and adopted here.
  std::unique_ptr<CDataStore> m_catalogStore;
  presenters::IValueStreamMapMapDataTaskPaneViewModel* m_help = nullptr;  // not owned
};
