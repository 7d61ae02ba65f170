/*
 * Shows one of two panels that share a rectangle, chosen by the combo box index. The path changes
 * through SetPath, through the combo box or through the shared data dialog, and each way ends in
 * Update, which works the visible state out again from path, context and store.
 */
#include "lv/formdialogs/DataSharingPanel.h"

#include <memory>

#include "core/catalog/CatalogItem.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/formdialogs/SharedDataDialog.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/vcl/SystemFacts.h"

using namespace vcl;

namespace {

constexpr int kInformationIcon = 104, kWarningIcon = 101;

}  // namespace

TDataSharingPanel::TDataSharingPanel(TComponent* owner, TWinControl* parent, int top, int width,
                                     CHtmlElementProperties* context, CDataStore* store)
    : m_owner(owner), m_context(context), m_store(store) {
  TLabel* label = MakeLabel(owner, parent, u"lblDataSharing", u"&Data:", 8, top + 4);
  cbDataSharing = MakeControl<TComboBox>(owner, parent, u"cbDataSharing", 80, top, 160, 21);
  cbDataSharing->SetStyle(csDropDownList);
  // The order of the two entries must match ESharing, because the item index is compared with its
  // values directly.
  cbDataSharing->Items().Add(u"No data sharing");
  cbDataSharing->Items().Add(u"Apply data sharing");
  cbDataSharing->SetItemIndex(kNoSharing);
  cbDataSharing->OnChange = [this](TObject*) { OnDataSharingChange(); };
  label->SetFocusControl(cbDataSharing);
  pnlNoSharing = MakePanel(owner, parent, u"pnlNoSharing", 0, top + 28, width, 96);
  pnlDataSharing = MakePanel(owner, parent, u"pnlDataSharing", 0, top + 28, width, 96);
  // With a width of 400 the edit runs from 8 to 288 and the button from 294 to 392, which leaves a
  // margin of 8 on the right.
  ebSourceName = MakeControl<TEdit>(owner, pnlDataSharing, u"ebSourceName", 8, 4, width - 120, 21);
  ebSourceName->SetReadOnly(true);
  btnDataSource = MakeControl<TButton>(owner, pnlDataSharing, u"btnDataSource", width - 106, 2, 98, 25);
  btnDataSource->SetCaption(u"Data &Source...");
  btnDataSource->OnClick = [this](TObject*) { OnDataSourceClick(); };
  xbReadOnly = MakeControl<TCheckBox>(owner, pnlDataSharing, u"xbReadOnly", 8, 32, 120, 17);
  xbReadOnly->SetCaption(u"&Read only");
  pnlDataSrcError = MakePanel(owner, pnlDataSharing, u"pnlDataSrcError", 8, 54, width - 16, 38);
  pnlDataSrcError->SetColor(clInfoBk);
  imgDataSrcHint = MakeControl<TImage>(owner, pnlDataSrcError, u"imgDataSrcHint", 6, 6, 16, 16);
  lblDataSrcHint = MakeLabel(owner, pnlDataSrcError, u"lblDataSrcHint", u"", 28, 5);
  lblDataSrcHint->SetAutoSize(false);
  lblDataSrcHint->SetWordWrap(true);
  lblDataSrcHint->SetBounds(28, 5, width - 50, 30);
  Update();
}

void TDataSharingPanel::SetPath(const std::u16string& path) {
  m_path = path;
  cbDataSharing->SetItemIndex(path.empty() ? kNoSharing : kApplySharing);
  Update();
}

void TDataSharingPanel::Update() {
  const bool sharing = cbDataSharing->ItemIndex() == kApplySharing;
  pnlNoSharing->SetVisible(!sharing);
  pnlDataSharing->SetVisible(sharing);
  // Without sharing the hidden controls keep their last contents; they are refreshed when sharing
  // is chosen again.
  if (!sharing) return;
  const CDataSharingState state = DecideDataSharing(m_context, m_path, m_store);
  ebSourceName->SetText(state.sourceName);
  pnlDataSrcError->SetVisible(state.hint != EDataSrcHint::kNone);
  lblDataSrcHint->SetCaption(DataSrcHintText(state.hint));
  if (state.hint != EDataSrcHint::kNone)
    imgDataSrcHint->Picture().SetGraphic(
        SystemIcon(state.hint == EDataSrcHint::kMissingSource ? kWarningIcon : kInformationIcon));
  btnDataSource->SetEnabled(state.sourceButtonEnabled);
  // This only sets the check. When a new source no longer forces it, the box is enabled here but
  // stays checked, so OnDataSourceClick does the unchecking.
  if (state.readOnlyForced) xbReadOnly->SetChecked(true);
  EnableControlTree(xbReadOnly, state.readOnlyEnabled, /*children=*/false);
}

void TDataSharingPanel::OnDataSharingChange() {
  // Forgetting the path means that a switch to no sharing and back starts without a source.
  if (cbDataSharing->ItemIndex() == kNoSharing) m_path.clear();
  Update();
}

// A writable property unchecks a "Read only" that the previous source had forced.
void TDataSharingPanel::OnDataSourceClick() {
  if (!m_context) return;
  const auto dialog = std::make_unique<TSharedDataDialog>(m_owner);
  dialog->Setup(m_context, u"datasrc", kDataSourceHelpContext);
  if (dialog->ShowModal() != mrOk) return;
  // The dialog leaves its choice in the context map, so the new path is read back from there.
  // After a cancel the old path stays.
  m_path = CHtmlElementProperties::GetProperty(*m_context, u"datasrc");
  // Must be read before Update, which sets the enabled state for the new source. A disabled box is
  // the sign that the previous source forced the check; in an enabled box the check is the user's
  // own and is kept.
  const bool wasDisabled = !xbReadOnly->Enabled();
  const CDataSharingState state = DecideDataSharing(nullptr, m_path, m_store);
  // A path with no catalog item leaves the check as it was.
  if (FindCatalogItemForDataSrc(m_path) && !state.readOnlyForced && wasDisabled) xbReadOnly->SetChecked(false);
  // The listener already sees the new path in Path(), while the controls still show the old
  // source.
  if (OnSourceChosen) OnSourceChosen(m_path);
  Update();
}
