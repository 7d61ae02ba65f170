#include "lv/dialogs/HeaderFooterDialog.h"

#include <memory>

#include "core/document/Style.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/diagram/Flowhelpers.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/dialogs/StylePropertyDialog.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/AutoReset.h"
#include "platform/base/Utf.h"

using namespace vcl;

namespace {

constexpr int kSectionWidth = 150;
constexpr int kSectionTop = 104;

struct SField {
  TButton* THeaderFooterDialog::*button;
  const char16_t* name;
  const char16_t* caption;
  const char16_t* hint;
  const char16_t* code;
};
// clang-format off
constexpr SField kFields[] = {
    {&THeaderFooterDialog::btnTntPageNumber,  u"btnTntPageNumber",  u"#",    u"Page Number",     u"&[page]"},
    {&THeaderFooterDialog::btnTntNumPages,    u"btnTntNumPages",    u"##",   u"Number of Pages", u"&[pages]"},
    {&THeaderFooterDialog::btnTntDate,        u"btnTntDate",        u"Date", u"Date",            u"&[date]"},
    {&THeaderFooterDialog::btnTntTime,        u"btnTntTime",        u"Time", u"Time",            u"&[time]"},
    {&THeaderFooterDialog::btnTntProjectName, u"btnTntProjectName", u"Proj", u"Project Name",    u"&[project]"},
    {&THeaderFooterDialog::btnTntToolName,    u"btnTntToolName",    u"Tool", u"Tool Name",       u"&[tool]"},
    {&THeaderFooterDialog::btnTntName,        u"btnTntName",        u"Name", u"Name",            u"&[name]"},
};
// clang-format on

TAlignment AlignmentOf(const THeaderFooterDialog& d, const TRichEdit& section) {
  if (&section == d.reCenter) return taCenter;
  return &section == d.reRight ? taRightJustify : taLeftJustify;
}

// Leading and trailing spaces and control characters go.
std::u16string TrimmedPiece(const char16_t* marker, const std::string& rtf) {
  return groundwork::Trim((std::u16string(marker) + platform::FromUtf8(rtf)).c_str());
}

}  // namespace

THeaderFooterDialog::THeaderFooterDialog(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"HeaderFooterDialog");
  SetCaption(u"Header/Footer");
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(498);
  SetClientHeight(258);
  BuildSections();
  BuildFieldButtons();
  btnOk = MakeButton(this, this, u"btnOk", u"OK", 330, 222, mrOk, EButtonRole::Default);
  btnOk->OnClick = [this](TObject* s) { OnOkClick(s); };
  btnCancel = MakeButton(this, this, u"btnCancel", u"Cancel", 411, 222, mrCancel, EButtonRole::Cancel);
  btnHelp = MakeHelpButton(this, this, 12, 222, [this](TObject* s) { OnHelpClick(s); });
  int order = 0;
  for (TWinControl* c : std::initializer_list<TWinControl*>{reLeft, reCenter, reRight, btnOk, btnCancel, btnHelp})
    c->SetTabOrder(order++);
  SetActiveControl(reLeft);
}

void THeaderFooterDialog::BuildSections() {
  lblInstructions = MakeLabel(this, this, u"lblInstructions",
                              u"To format text: select the text, then choose the font button. To insert a page "
                              u"number, date, time, project, tool, or name: position the insertion point in the edit "
                              u"box then choose the appropriate button.",
                              12, 10);
  lblInstructions->SetAutoSize(false);
  lblInstructions->SetWordWrap(true);
  lblInstructions->SetBounds(12, 10, 474, 44);
  const struct {
    TRichEdit* THeaderFooterDialog::*edit;
    TLabel* THeaderFooterDialog::*label;
    const char16_t* name;
    const char16_t* labelName;
    const char16_t* caption;
  } sections[] = {
      {&THeaderFooterDialog::reLeft, &THeaderFooterDialog::lblLeft, u"reLeft", u"lblLeft", u"&Left section:"},
      {&THeaderFooterDialog::reCenter, &THeaderFooterDialog::lblCenter, u"reCenter", u"lblCenter", u"&Center section:"},
      {&THeaderFooterDialog::reRight, &THeaderFooterDialog::lblRight, u"reRight", u"lblRight", u"&Right section:"},
  };
  int left = 12;
  for (const auto& s : sections) {
    TRichEdit* edit = MakeControl<TRichEdit>(this, this, s.name, left, kSectionTop, kSectionWidth, 106);
    edit->SetScrollBars(ssVertical);
    edit->OnEnter = [this, edit](TObject*) { m_lastSection = edit; };
    edit->OnChange = [this, edit](TObject*) { Realign(*edit); };
    edit->OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
      if (key == VK_ESCAPE) SetModalResult(mrCancel);
    };
    this->*s.edit = edit;
    this->*s.label = MakeLabel(this, this, s.labelName, s.caption, left, kSectionTop - 18);
    (this->*s.label)->SetFocusControl(edit);
    left += kSectionWidth + 12;
  }
}

void THeaderFooterDialog::BuildFieldButtons() {
  constexpr int kTop = 58;
  btnTntFont = MakeControl<TButton>(this, this, u"btnTntFont", 12, kTop, 40, 22);
  btnTntFont->SetCaption(u"Font");
  btnTntFont->SetHint(u"Font");
  btnTntFont->SetShowHint(true);
  btnTntFont->OnClick = [this](TObject* s) { OnFontClick(s); };
  int left = 60;
  for (const SField& f : kFields) {
    auto* button = MakeControl<TButton>(this, this, f.name, left, kTop, 40, 22);
    button->SetCaption(f.caption);
    button->SetHint(f.hint);
    button->SetShowHint(true);
    button->SetTabStop(false);
    button->OnClick = [this](TObject* s) { OnFieldClick(s); };
    this->*f.button = button;
    left += 44;
  }
  btnTntFont->SetTabStop(false);
}

void THeaderFooterDialog::SetText(const std::u16string& text) {
  if (Caption() == LoadLvString(IDS_HEADER_CAPTION)) SetHelpContext(kHeaderHelpContext);
  if (Caption() == LoadLvString(IDS_FOOTER_CAPTION)) SetHelpContext(kFooterHelpContext);
  ApplyHelpButtonRule(*btnHelp);
  const THeaderFooterParts parts = SplitHeaderFooterText(text);
  const std::pair<TRichEdit*, const std::u16string*> sections[] = {
      {reLeft, &parts.left}, {reCenter, &parts.centre}, {reRight, &parts.right}};
  for (const auto& [edit, part] : sections) {
    SetEditTextOrRtf(platform::ToUtf8(*part), *edit);
    Realign(*edit);
  }
}

void THeaderFooterDialog::Realign(TRichEdit& section) {
  if (m_realigning) return;
  platform::AutoReset<bool> guard(m_realigning, true);
  const int start = section.SelStart(), length = section.SelLength();
  section.SetSelStart(0);
  section.SetSelLength(static_cast<int>(section.Text().size()) + 1);
  section.Paragraph().SetAlignment(AlignmentOf(*this, section));
  section.SetSelStart(start);
  section.SetSelLength(length);
}

void THeaderFooterDialog::OnOkClick(TObject*) {
  // An empty section still gives the RTF of an empty box.
  m_text = TrimmedPiece(u"&[l]", reLeft->RtfText()) + TrimmedPiece(u"&[c]", reCenter->RtfText()) +
           TrimmedPiece(u"&[r]", reRight->RtfText());
}

void THeaderFooterDialog::OnFieldClick(TObject* Sender) {
  if (!m_lastSection) return;
  for (const SField& f : kFields)
    if (this->*f.button == Sender) m_lastSection->SetSelText(f.code);
  SetActiveControl(m_lastSection);
}

void THeaderFooterDialog::OnFontClick(TObject*) {
  if (!m_lastSection) return;
  TTextAttributes& selection = m_lastSection->SelAttributes();
  std::unique_ptr<CStyle> style(new CStyle());
  style->SetColor(static_cast<COLORREF>(selection.Color()));
  style->SetFontName(selection.Name().c_str());
  style->SetFontSize(selection.Size());
  const TFontStyles styles = selection.Style();
  style->SetBold(styles & fsBold);
  style->SetItalic(styles & fsItalic);
  style->SetUnderline(styles & fsUnderline);
  style->SetStrikeThrough(styles & fsStrikeOut);
  TStylePropertyDialog dialog(this);
  dialog.SetStyle(style.get());
  dialog.Configure(1, 1, 1, 0);
  if (dialog.ShowModal() == mrOk) {
    selection.SetColor(static_cast<TColor>(style->GetColor()));
    selection.SetName(style->GetFontName());
    selection.SetSize(static_cast<int>(style->GetFontSize()));
    selection.SetStyle((style->GetBold() ? fsBold : 0u) | (style->GetItalic() ? fsItalic : 0u) |
                       (style->GetUnderline() ? fsUnderline : 0u) | (style->GetStrikeThrough() ? fsStrikeOut : 0u));
  }
  SetActiveControl(m_lastSection);
}

void THeaderFooterDialog::OnHelpClick(TObject*) { Application->HelpContext(HelpContext()); }

bool THeaderFooterDialog::CancelHelp(WORD, std::intptr_t, bool& CallHelp) {
  CallHelp = IsHelpRequestAllowed();
  return !CallHelp;
}
