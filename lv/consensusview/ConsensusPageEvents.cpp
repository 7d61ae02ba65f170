// The consensus view's page events hooked after every page load (focus and blur of the
// anchors and inputs), the comments pane brought forward and focused after a comment
// click, the find engine's events, the set-up frame's undo and redo as the view's
// commands, and the pictures of the set-up navigation entries.

#include "lv/consensusview/ConsensusPageEvents.h"

#include <memory>
#include <vector>

#include "core/ballots/ConsensusDocument.h"
#include "lv/consensusview/ConsensusView.h"
#include "lv/consensusview/ConsensusVwUtil.h"
#include "lv/htmlview/HtmlEngineEvents.h"
#include "lv/htmlview/HtmlViewUtils.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/CommandTable.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/base/StringTable.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/webctl/CppWebBrowser.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "webtext/tables/HtmlTable.h"

BallotPageEventNames BallotPageEventsFor(const std::u16string& tag, const std::u16string& inputType) {
  BallotPageEventNames names;
  const std::u16string upper = platform::AsciiUpper(tag);
  if (upper == u"A") {
    names.focus = u"onfocus";
    names.keyDown = u"onkeydown";
  } else if (upper == u"INPUT") {
    names.focus = u"onfocus";
    if (inputType == u"image") {
      names.keyDown = u"onkeydown";
    } else if (inputType == u"text") {
      names.keyPress = u"onkeypress";
      names.blur = u"onblur";
    }
  }
  return names;
}

void SelectCommentIconCell(IHTMLElement* iconParent) {
  auto cell = webtext::QueryAs<IHTMLTableCell>(iconParent, IID_IHTMLTableCell);
  if (!cell) return;
  platform::ComPtr<IHTMLTable> table;
  GetContainingTable(cell.get(), ComOut(table));
  if (table) CTableHelper(table.get()).SelectCell(cell.get());
}

// ---- Hooks of the loaded page ----

void TConsensusView::AttachPageHandlers() {
  platform::ComPtr<IHTMLDocument2> document = Document();
  if (!document) return;
  // Enter and typed keys are answered for the whole page by DoKeyDown and DoKeyPress;
  // hooking them on the elements as well would run each key twice.
  CBallotAttachEventHandler<TConsensusView>::Bindings bindings;
  bindings.blur = &TConsensusView::OnPageBlur;
  bindings.focus = &TConsensusView::OnPageFocus;
  CBallotAttachEventHandler<TConsensusView> attach(this, document.get(), bindings);
  IterateHtmlDoc(document.get(), &attach);
}

void TConsensusView::OnPageFocus(int, IDispatch* element, VARIANT*) {
  auto focused = webtext::QueryAs<IHTMLElement>(element, IID_IHTMLElement);
  if (!focused) return;
  ScrollElementIntoView(focused.get());
  UpdateScrollBars(true);
  if (wbBrowser) wbBrowser->Invalidate();
}

// A group vote typed into a candidate's field is taken into the answers when the field is
// left, so that leaving the ballot asks before the typing is lost.
void TConsensusView::OnPageBlur(int, IDispatch* element, VARIANT*) {
  if (!m_document || m_document->GetVotingState() != vsVoting) return;
  auto input = webtext::QueryAs<IHTMLInputElement>(element, IID_IHTMLInputElement);
  auto field = webtext::QueryAs<IHTMLElement>(element, IID_IHTMLElement);
  ATL::CComBSTR id, value;
  if (!input || !field || FAILED(field->get_id(&id.m_str)) || !id.m_str) return;
  const GUID candidate = BallotIdGuid(std::u16string(id.m_str));
  if (candidate == GUID_NULL || FAILED(input->get_value(&value.m_str))) return;
  if (ApplyGroupVote(m_document, candidate, value.m_str ? std::u16string(value.m_str) : std::u16string()))
    m_entryChanged = true;
}

// ---- The comments pane ----

void TConsensusView::OpenCommentsPane(int flags) {
  auto* panes = TaskPanes();
  if (!panes) return;
  panes->ShowPane(m_commentsPane.get(), flags);
  // The pane takes the focus once the click that brought it has been handled.
  vcl::PostMessage(Handle(), kFocusCommentsMessage, kFocusCommentsCommand, 0);
}

void TConsensusView::CommitPaneComments() {
  auto* panes = TaskPanes();
  if (panes && m_commentsPane && panes->GetActivePane() == m_commentsPane.get())
    m_commentsPane->doSaveText(u"comments");
}

void TConsensusView::EditComments() { OpenCommentsPane(spOpenDock); }

void TConsensusView::FocusCommentsPane() {
  if (m_commentsPane) m_commentsPane->SetFocus();
}

// The HTML view runs its own commands through the same message; this one has its own
// command number.
void TConsensusView::WndProc(vcl::TMessage& message) {
  if (message.Msg == kFocusCommentsMessage && message.WParam == kFocusCommentsCommand) return FocusCommentsPane();
  if (message.Msg == kFocusCommentsMessage && message.WParam == kFocusBallotCommand) return FocusPageStart();
  THtmlView::WndProc(message);
}

// ---- Find ----

// A match about to be selected is scrolled into view; the pages offer no replace, so a
// changed element needs nothing.
IFindReplaceHelperEvents* TConsensusView::CreateFindReplaceEvents() {
  if (!m_findEvents)
    m_findEvents = MakeFindReplaceEvents({[this](IHTMLElement* element) {
                                            if (element) ScrollElementIntoView(element);
                                          },
                                          [](IHTMLElement*) {}});
  return m_findEvents.get();
}

// ---- Set-up undo and redo ----

void TConsensusView::RegisterSetupUndoCommands() {
  using V = TConsensusView;
  static constexpr TCommandRow<V> kRows[] = {
      {cmd::kUndo, &V::OnEditUndoClick},
      {cmd::kRedo, &V::OnEditRedoClick},
  };
  RegisterCommandRows(*this, kRows);
}

void TConsensusView::UpdateSetupUndoCommands() {
  const bool setup = IsSettingUp();
  FollowUndoManager(*BallotPage, setup);
}

void TConsensusView::OnEditUndoClick() {
  BallotPage->Undo();
  OnUpdateCommands();
}

void TConsensusView::OnEditRedoClick() {
  BallotPage->Redo();
  OnUpdateCommands();
}

// ---- Navigation pictures ----

namespace {

// The bitmap resources of the program: page not visited, complete, visited.
constexpr const char* kNavigationPictureNames[] = {"10008", "10009", "10010"};

std::unique_ptr<vcl::TBitmap> LoadNavigationPicture(const char* name) {
  auto bitmap = std::make_unique<vcl::TBitmap>();
  const platform::ResourceBytes found = platform::FindResourceData("lv.exe", "BITMAP", name);
  if (found) {
    try {
      bitmap->LoadFromBytes(std::vector<std::uint8_t>(found.data, found.data + found.size));
    } catch (const vcl::EInvalidGraphic&) {
      // A damaged resource leaves the entry without a picture.
    }
  }
  bitmap->SetTransparent(true);
  return bitmap;
}

}  // namespace

const vcl::TBitmap* TConsensusView::NavigationPicture(ENavigationPicture picture) {
  std::unique_ptr<vcl::TBitmap>& slot = m_navigationPictures[picture];
  if (!slot) slot = LoadNavigationPicture(kNavigationPictureNames[picture]);
  return slot.get();
}

void TConsensusView::SetNavigationPicture(bool visited, bool complete, int page) {
  vcl::TImage* images[] = {imgGeneral, imgVoters, imgCandidates, imgCriteria};
  if (page < 0 || page >= 4 || !images[page]) return;
  const ENavigationPicture picture = complete ? npComplete : visited ? npVisited : npNotVisited;
  images[page]->Picture().SetGraphic(NavigationPicture(picture));
}
