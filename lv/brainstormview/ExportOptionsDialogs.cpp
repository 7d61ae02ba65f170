/*
 * Builds the two export option dialogs in code and moves their choices between the controls and
 * the document's property map. Each dialog's constructor stacks its rows from the top down,
 * passing pixel positions to the shared Add functions, and ends by giving SetOptions a table that
 * ties each key to its box and default. Setup and OnOkClick both walk that table, so a box without
 * a row in it is neither loaded nor stored. Setup has to run between construction and OK, because
 * it supplies the document that OK writes to. Which indented boxes are enabled is worked out again
 * on idle from the ticks, not in click handlers.
 */
#include "lv/brainstormview/ExportOptionsDialogs.h"

#include <algorithm>

#include "core/brainstorm/BrainstormDocument.h"
#include "core/document/PropertyMap.h"
#include "groundwork/NumberUtil.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/viewbase/DialogBuild.h"

using namespace vcl;

namespace {

constexpr int kClientWidth = 340;
constexpr int kBoxLeft = 16, kIndent = 18, kBoxWidth = 310, kBoxHeight = 17, kLineHeight = 22;

// The captions of the kind-dependent boxes by brainstorm kind: 0 CT tree, 1 idea map,
// 2 fishbone.
constexpr LvStringId kDiagramCollapsed[] = {IDS_BS_EXPAND_DIAGRAM_INPUTS, IDS_BS_EXPAND_DIAGRAM_IDEAS,
                                            IDS_BS_EXPAND_DIAGRAM_CAUSES};
constexpr LvStringId kAffinityCollapsed[] = {IDS_BS_EXPAND_AFFINITY_INPUTS, IDS_BS_EXPAND_AFFINITY_IDEAS,
                                             IDS_BS_EXPAND_AFFINITY_CAUSES};
constexpr LvStringId kCommentsCollapsed[] = {IDS_BS_INCLUDE_COMMENTS_INPUTS, IDS_BS_INCLUDE_COMMENTS_IDEAS,
                                             IDS_BS_INCLUDE_COMMENTS_CAUSES};

// Other kinds keep the form's caption.
void SetKindCaption(TCheckBox& box, const LvStringId (&ids)[3], int brainstormType) {
  // The range check also keeps the index inside the three-entry caption arrays.
  if (brainstormType >= 0 && brainstormType < 3) box.SetCaption(LoadLvString(ids[brainstormType]));
}

TLabel* MakeSectionLabel(TForm* form, const char16_t* name, const std::u16string& caption, int top) {
  TLabel* label = MakeLabel(form, form, name, caption, 8, top);
  label->Font().SetStyle(fsBold);
  return label;
}

}  // namespace

TExportOptionsDialog::TExportOptionsDialog(TComponent* owner, const char16_t* keyPrefix, THelpContexts help)
    : TForm(owner), m_prefix(keyPrefix), m_help(help) {
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  // Only the width is fixed here; AddButtons sets the height once the last row is known.
  SetClientWidth(kClientWidth);
}

TCheckBox* TExportOptionsDialog::AddBox(const char16_t* name, const char16_t* caption, int top, bool indented) {
  const int left = indented ? kBoxLeft + kIndent : kBoxLeft;
  // An indented box gives up in width what it gains on the left: it starts at 34 and is 292 wide,
  // so it ends at 326 like a full box at 16 with 310.
  auto* box = MakeControl<TCheckBox>(this, this, name, left, top, kBoxWidth - (left - kBoxLeft), kBoxHeight);
  box->SetCaption(caption);
  return box;
}

int TExportOptionsDialog::AddDiagramBoxes(int top, const char16_t* entireCaption, const char16_t* eachCaption) {
  xbAffinityOverview = AddBox(u"xbAffinityOverview", u"Diagram c&ollapsed to affinities", top);
  xbEntireDiagram = AddBox(u"xbEntireDiagram", entireCaption, top + kLineHeight);
  xbDiagramCollapsed =
      AddBox(u"xbDiagramCollapsed", u"E&xpand all collapsed affinities and ideas", top + 2 * kLineHeight, true);
  xbEachAffinity = AddBox(u"xbEachAffinity", eachCaption, top + 3 * kLineHeight);
  xbAffinityCollapsed =
      AddBox(u"xbAffinityCollapsed", u"Expand all &collapsed affinities and ideas", top + 4 * kLineHeight, true);
  // Five rows of 22 give 110, which the caller adds to its own top to place whatever comes next.
  return 5 * kLineHeight;
}

void TExportOptionsDialog::AddLayoutList(int top) {
  lblOptions = MakeSectionLabel(this, u"lblOptions", u"Options", top);
  lblLayoutType = MakeLabel(this, this, u"lblLayoutType", u"&Layout type:", kBoxLeft, top + 26);
  cbLayoutType = MakeControl<TComboBox>(this, this, u"cbLayoutType", 110, top + 22, 150, 21);
  cbLayoutType->SetStyle(csDropDownList);
  // The item order must match EExportLayout, because the item index itself is stored and is
  // compared with elBullets.
  for (LvStringId id : {IDS_BS_LAYOUT_FISHBONE, IDS_BS_LAYOUT_TREE, IDS_BS_LAYOUT_BULLETS})
    cbLayoutType->Items().Add(LoadLvString(id));
  cbLayoutType->OnChange = [this](TObject* s) { OnLayoutTypeChange(s); };
  // A label cannot take the focus, so its Alt+L shortcut is passed on to the list.
  lblLayoutType->SetFocusControl(cbLayoutType);
}

void TExportOptionsDialog::AddButtons(int top, bool helpShown) {
  btnOk = MakeButton(this, this, u"btnOk", u"OK", kClientWidth - 246, top, mrOk, EButtonRole::Default);
  btnOk->OnClick = [this](TObject* s) { OnOkClick(s); };
  btnCancel = MakeButton(this, this, u"btnCancel", u"Cancel", kClientWidth - 165, top, mrCancel, EButtonRole::Cancel);
  // mrNone keeps the dialog open when Help is pressed, while the results of the other two buttons
  // close it.
  btnHelp = MakeButton(this, this, u"btnHelp", u"Help", kClientWidth - 84, top, mrNone);
  btnHelp->OnClick = [this](TObject* s) { OnHelpClick(s); };
  const bool shown = IsDialogHelpAvailable(helpShown ? ENoConfiguration::kHelpAvailable : ENoConfiguration::kNoHelp);
  btnHelp->SetEnabled(shown);
  btnHelp->SetVisible(shown);
  SetClientHeight(top + 35);
  // The events object is created here, so a dialog may assign aeIdle->OnIdle only after it has
  // called AddButtons.
  aeIdle = New<TApplicationEvents>(this);
  aeIdle->OnHelp = [this](WORD command, std::intptr_t data, bool& callHelp) {
    return CancelHelp(command, data, callHelp);
  };
}

// The table holds plain box pointers, so the boxes must already exist; the constructors therefore
// call this last.
void TExportOptionsDialog::SetOptions(std::vector<TOption> options, const TCheckBox* layoutAfter) {
  m_options = std::move(options);
  m_layoutAfter = layoutAfter;
}

// The prefix ends in a backslash, so "TitlePage" in the Word dialog becomes
// "\Export\Word\TitlePage".
std::u16string TExportOptionsDialog::Key(const char16_t* name) const { return m_prefix + name; }

void TExportOptionsDialog::ReadOption(const TOption& option) {
  CPropertyMap& map = *m_doc->GetPropertyMap();
  const std::u16string key = Key(option.key);
  // A missing key gets its default first, so the box is then set from the map in either case.
  if (!map.Contains(key.c_str(), false)) map.SetValue(key.c_str(), option.fallback);
  option.box->SetChecked(groundwork::BaseStrToInt(map.FindValue(key.c_str()), 0) != 0);
}

// A layout type outside the list, the view's or a stored one, offers "Bullets".
void TExportOptionsDialog::ReadLayoutType(int layoutType) {
  CPropertyMap& map = *m_doc->GetPropertyMap();
  const std::u16string key = Key(u"LayoutType");
  const auto inList = [](int type) { return type >= elFishbone && type <= elBullets ? type : elBullets; };
  if (!map.Contains(key.c_str(), false))
    map.SetValue(key.c_str(), groundwork::BaseIntToStr(inList(layoutType), 10).c_str());
  // A stored value is limited again here, since only a missing key went through the limit above. A
  // stored 7 shows as item 2 but stays 7 in the map until OK overwrites it.
  cbLayoutType->SetItemIndex(inList(groundwork::BaseStrToInt(map.FindValue(key.c_str()), 0)));
}

void TExportOptionsDialog::Setup(CBrainstormDocument* document, int layoutType, int brainstormType) {
  if (document) {
    m_doc = document;
    for (const TOption& option : m_options) {
      ReadOption(option);
      // The layout type is read exactly once: here, or after the loop when no box is named. A box
      // passed as layoutAfter must therefore also be in the table, or the list would get no
      // selection.
      if (option.box == m_layoutAfter) ReadLayoutType(layoutType);
    }
    if (!m_layoutAfter) ReadLayoutType(layoutType);
  }
  SetKindCaptions(brainstormType);
  SetHelpContext(brainstormType == 0 ? m_help.ctTree : brainstormType == 1 ? m_help.ideaMap : m_help.other);
  // Runs after the ticks are loaded, so the indented boxes are right before the first idle event.
  UpdateIndentedBoxes();
}

void TExportOptionsDialog::OnOkClick(TObject*) {
  if (!m_doc) return;
  CPropertyMap& map = *m_doc->GetPropertyMap();
  // Disabled boxes are stored too, so an indented box keeps its tick while the box above it is
  // off.
  for (const TOption& option : m_options) map.SetValue(Key(option.key).c_str(), option.box->Checked() ? u"1" : u"0");
  map.SetValue(Key(u"LayoutType").c_str(), groundwork::BaseIntToStr(cbLayoutType->ItemIndex(), 10).c_str());
}

void TExportOptionsDialog::OnLayoutTypeChange(TObject*) {
  // The section is cleared only at the moment Bullets is chosen: the user can tick it again, and
  // going back to another layout does not restore it.
  if (cbLayoutType->ItemIndex() == elBullets) OnBulletsChosen();
}

void TExportOptionsDialog::OnHelpClick(TObject*) { Application->HelpCommand(HELP_CONTEXT, HelpContext()); }

bool TExportOptionsDialog::CancelHelp(WORD, std::intptr_t, bool& callHelp) {
  callHelp = IsHelpRequestAllowed();
  // True tells the caller that the request is dealt with, so a refused request stops here and an
  // allowed one goes on to the help system.
  return !callHelp;
}

void TExportOptionsDialog::UpdateIndentedBoxes() {
  xbDiagramCollapsed->SetEnabled(xbEntireDiagram->Checked());
  xbAffinityCollapsed->SetEnabled(xbEachAffinity->Checked());
}

TExportToWordDialog::TExportToWordDialog(TComponent* owner)
    : TExportOptionsDialog(owner, u"\\Export\\Word\\", {1702, 1909, 1802}) {
  SetName(u"ExportToWordDialog");
  SetCaption(u"Word Export Options");
  lblPages = MakeSectionLabel(this, u"lblPages", u"Pages", 8);
  xbTitlePage = AddBox(u"xbTitlePage", u"&Title page", 30);
  const int top = 30 + kLineHeight;
  // With top at 52 and a height of 110, the comments box lands at 162.
  const int height = AddDiagramBoxes(top, u"Entire &diagram on a single page", u"Each &affinity as a separate picture");
  xbComments = AddBox(u"xbComments", u"Co&mments page", top + height);
  xbCommentsCollapsed =
      AddBox(u"xbCommentsCollapsed", u"Include all colla&psed affinities and ideas", top + height + kLineHeight, true);
  const int options = top + height + 2 * kLineHeight + 8;
  AddLayoutList(options);
  AddButtons(options + 62, /*helpShown=*/false);
  aeIdle->OnIdle = [this](TObject* s, bool& done) { OnFormIdle(s, done); };
  // clang-format off
  SetOptions({{u"TitlePage",         xbTitlePage,         u"1"},
              {u"AffinityOverview",  xbAffinityOverview,  u"0"},
              {u"EntireDiagram",     xbEntireDiagram,     u"1"},
              {u"DiagramCollapsed",  xbDiagramCollapsed,  u"0"},
              {u"EachAffinity",      xbEachAffinity,      u"0"},
              {u"AffinityCollapsed", xbAffinityCollapsed, u"0"},
              {u"Comments",          xbComments,          u"0"},
              {u"CommentsCollapsed", xbCommentsCollapsed, u"0"}},
             nullptr);
  // clang-format on
}

void TExportToWordDialog::OnFormIdle(TObject*, bool&) {
  UpdateIndentedBoxes();
  // The base class knows only the two diagram pairs, so the comments pair is handled here.
  xbCommentsCollapsed->SetEnabled(xbComments->Checked());
}

void TExportToWordDialog::OnBulletsChosen() { xbEachAffinity->SetChecked(false); }

void TExportToWordDialog::SetKindCaptions(int brainstormType) {
  SetKindCaption(*xbDiagramCollapsed, kDiagramCollapsed, brainstormType);
  SetKindCaption(*xbAffinityCollapsed, kAffinityCollapsed, brainstormType);
  SetKindCaption(*xbCommentsCollapsed, kCommentsCollapsed, brainstormType);
  // Setup calls this after reading the options and then updates only the diagram pairs, so the
  // comments pair gets its first state here.
  xbCommentsCollapsed->SetEnabled(xbComments->Checked());
}

TExportToPowerPointDialog::TExportToPowerPointDialog(TComponent* owner)
    : TExportOptionsDialog(owner, u"\\Export\\PowerPoint\\", {1701, 1908, 1801}) {
  SetName(u"ExportToPowerPointDialog");
  SetCaption(u"PowerPoint Export Options");
  lblSlides = MakeSectionLabel(this, u"lblSlides", u"Slides ", 8);
  xbCQTitleSlide = AddBox(u"xbCQTitleSlide", u"&Title slide", 30);
  const int top = 30 + kLineHeight;
  const int height = AddDiagramBoxes(top, u"Entire &diagram on a single slide", u"Each &affinity on a separate slide");
  const int options = top + height + 8;
  AddLayoutList(options);
  // The notes box belongs to the Options section, below the layout list, whose bottom edge is 43
  // under the section's top.
  xbNotes = AddBox(u"xbNotes", u"Create speaker &notes from comments", options + 54);
  AddButtons(options + 54 + kLineHeight + 14, /*helpShown=*/true);
  aeIdle->OnIdle = [this](TObject* s, bool& done) { OnIdle(s, done); };
  // clang-format off
  SetOptions({{u"TitleSlide",        xbCQTitleSlide,      u"1"},
              {u"AffinityOverview",  xbAffinityOverview,  u"0"},
              {u"EntireDiagram",     xbEntireDiagram,     u"1"},
              {u"DiagramCollapsed",  xbDiagramCollapsed,  u"0"},
              {u"EachAffinity",      xbEachAffinity,      u"0"},
              {u"AffinityCollapsed", xbAffinityCollapsed, u"0"},
              {u"Notes",             xbNotes,             u"0"}},
             xbAffinityCollapsed);
  // clang-format on
}

void TExportToPowerPointDialog::OnIdle(TObject*, bool&) { UpdateIndentedBoxes(); }

// The opposite choice to the Word dialog, which clears the box for single affinities. The indented
// box below is disabled at the next idle event.
void TExportToPowerPointDialog::OnBulletsChosen() { xbEntireDiagram->SetChecked(false); }

void TExportToPowerPointDialog::SetKindCaptions(int brainstormType) {
  SetKindCaption(*xbDiagramCollapsed, kDiagramCollapsed, brainstormType);
  SetKindCaption(*xbAffinityCollapsed, kAffinityCollapsed, brainstormType);
}
