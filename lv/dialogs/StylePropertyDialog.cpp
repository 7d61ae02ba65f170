/*
 * Edits the attributes of one style on four tab pages: font, paragraph, border and background.
 * SetStyle takes a snapshot of the style in which every attribute that its overlay mask marks as
 * mixed becomes a marker, and the Load methods turn a marker into an empty, unselected or
 * indeterminate control. OK runs the Write methods, which mostly skip a control still in that
 * state, so an attribute the user left mixed keeps its value. Configure adapts titles, pages and
 * panels to the kind of object. The Update methods keep controls that depend on another one
 * enabled or disabled, both while loading and after user changes.
 */
#include "lv/dialogs/StylePropertyDialog.h"

#include <string>

#include "core/document/Style.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/UnitConvert.h"
#include "lv/LvStrings.h"
#include "lv/diagram/Drawcombobox.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/viewbase/BorderPage.h"
#include "lv/viewbase/FontPage.h"
#include "lv/viewbase/FormatPages.h"
#include "lv/viewbase/UIUtil.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;

namespace {

// The page control keeps a margin of 6 on both sides: 407 - 12 = 395. It ends at 6 + 268 = 274,
// and the buttons start at 318 - 36 = 282.
constexpr int kClientWidth = 407, kClientHeight = 318, kPageWidth = 395, kPageHeight = 268;
constexpr char16_t kDisplayKey[] = u"\\General\\Display";

// The mixed markers of the attributes as loading takes them.
constexpr int kMixedNumber = -1, kMixedFlag = 2, kMixedChoice = 3, kMixedStyle = 8, kMixedMeasure = 99999;
// Colours use this value as their mixed marker. It has to differ from clNoColor, which is a
// definite choice of no fill or no shadow.
constexpr TColor kIndeterminate = static_cast<TColor>(CStyle::clIndeterminate);

// The spin boxes of the indents in each display unit.
struct TUnitRange {
  // The caption shown behind each indent box.
  const char16_t* suffix;
  double minimum, maximum, step;
};
// Indexed by the DisplayUnits setting, which is also cast to CMeasurementUnits, so the rows must
// keep that enum's order. The limits are the same length in each unit: 10 in = 25.4 cm = 254 mm =
// 14400 twips.
constexpr TUnitRange kUnitRanges[] = {
    {u" in", -10, 10, 0.25}, {u" cm", -25.4, 25.4, 1}, {u" mm", -254, 254, 10}, {u" tw", -14400, 14400, 360}};

// List items carry an enum value in their object slot. The pointer is just a number in disguise
// and must never be dereferenced or freed.
TObject* AsObject(int value) { return reinterpret_cast<TObject*>(static_cast<std::intptr_t>(value)); }
int AsValue(TObject* object) { return static_cast<int>(reinterpret_cast<std::intptr_t>(object)); }

// A drop-down list takes no typed text, so its item index is either a real choice or -1, which the
// dialog uses for "mixed".
TComboBox* MakeList(TComponent* owner, TWinControl* parent, const char16_t* name, int left, int top, int width,
                    std::initializer_list<std::pair<std::u16string, int>> items) {
  auto* list = MakeControl<TComboBox>(owner, parent, name, left, top, width, 21);
  list->SetStyle(csDropDownList);
  for (const auto& [text, value] : items) list->AddItem(text, AsObject(value));
  return list;
}

// The item holding the value, or none.
void SelectValue(TComboBox& list, int value) { list.SetItemIndex(list.Items().IndexOfObject(AsObject(value))); }
// Needs a selected item, so callers test ItemIndex() >= 0 first.
int SelectedValue(const TComboBox& list) { return AsValue(list.Items().Objects(list.ItemIndex())); }

// Equal limits of 0 and 0 are passed for the indents, whose real range depends on the display unit
// and is set by ApplyDisplayUnit.
TSpinEdit* MakeSpin(TComponent* owner, TWinControl* parent, const char16_t* name, int left, int top, double minimum,
                    double maximum, int precision) {
  auto* spin = MakeControl<TSpinEdit>(owner, parent, name, left, top, 70, 21);
  spin->SetPrecision(precision);
  spin->SetMin(minimum);
  spin->SetMax(maximum);
  return spin;
}

// The focus control is what the caption's accelerator key leads to; the labels of the colour
// pickers pass null.
TLabel* MakeCaption(TComponent* owner, TWinControl* parent, const char16_t* caption, int left, int top,
                    TWinControl* focus) {
  TLabel* label = MakeLabel(owner, parent, u"", caption, left, top);
  label->SetFocusControl(focus);
  return label;
}

// A band: a panel with its heading and a line beside it.
TPanel* MakeBand(TComponent* owner, TWinControl* parent, const char16_t* name, const char16_t* heading, int top,
                 int height) {
  TPanel* band = MakePanel(owner, parent, name, 0, top, kPageWidth - 8, height);
  TLabel* label = MakeLabel(owner, band, u"", heading, 8, 2);
  // The line starts 4 pixels after the heading and ends at 12 + 395 - 28 = 379 whatever the
  // heading's width, 8 pixels short of the band's right edge.
  auto* line = MakeControl<TBevel>(owner, band, u"", 12 + label->Width(), 9, kPageWidth - 28 - label->Width(), 2);
  line->SetShape(bsTopLine);
  return band;
}

// A small picture of a numbering choice: bullets, numbers or plain lines.
void DrawNumberingGlyph(TSpeedButton& button, CStyle::CNumbering numbering) {
  TBitmap& glyph = button.Glyph();
  glyph.SetSize(40, 34);
  TCanvas& canvas = glyph.Canvas();
  canvas.Brush().SetColor(clWhite);
  canvas.FillRect({0, 0, 40, 34});
  canvas.Brush().SetColor(clBlack);
  // The three rows lie at y = 6, 16 and 26. A bullet is a 3 x 3 square and a number a bar 2 wide
  // and 6 high; without either, the text line starts at 4 instead of 11 to fill the gap.
  for (int row = 0; row < 3; ++row) {
    const int y = 6 + row * 10;
    if (numbering == CStyle::numBullets) canvas.FillRect({4, y - 1, 7, y + 2});
    if (numbering == CStyle::numNumbers) canvas.FillRect({4, y - 3, 6, y + 3});
    canvas.FillRect({numbering == CStyle::numNone ? 4 : 11, y, 36, y + 1});
  }
}

TColor Shown(bool mixed, COLORREF color) { return mixed ? kIndeterminate : static_cast<TColor>(color); }

// Callers handle a null result, for when no registry service is found, by falling back to unit 0.
IRegistryService* Settings() { return servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid); }

}  // namespace

// The style's values as the controls take them: each attribute's value, or its mixed
// marker when its overlay-mask bit is set.
struct TStylePropertyDialog::TMixedValues {
  // The mask is set in the initializer list because every helper called in the body reads it
  // through Mixed. A marker must lie outside the real values of its attribute, or a mixed
  // attribute would show up as a definite one.
  explicit TMixedValues(const CStyle& s) : mask(s.GetOverlayMask()) {
    // An empty name is the mixed marker here; WriteFont skips an empty font box in the same way.
    fontName = Mixed(CStyle::mskFontName) ? std::u16string() : std::u16string(s.GetFontName());
    fontSize = Number(CStyle::mskFontSize, s.GetFontSize());
    color = Shown(Mixed(CStyle::mskColor), s.GetColor());
    bold = Flag(CStyle::mskBold, s.GetBold()), italic = Flag(CStyle::mskItalic, s.GetItalic());
    underline = Flag(CStyle::mskUnderline, s.GetUnderline());
    strikeOut = Flag(CStyle::mskStrikeThrough, s.GetStrikeThrough());
    borderColor = Shown(Mixed(CStyle::mskBorderColor), s.GetBorderColor());
    borderWidth = Number(CStyle::mskBorderWidth, s.GetBorderWidth());
    borderStyle = Choice(CStyle::mskBorderStyle, s.GetBorderStyle(), kMixedStyle);
    top = Flag(CStyle::mskBorderTop, s.GetBorderTop()), bottom = Flag(CStyle::mskBorderBottom, s.GetBorderBottom());
    left = Flag(CStyle::mskBorderLeft, s.GetBorderLeft()), right = Flag(CStyle::mskBorderRight, s.GetBorderRight());
    connector = Choice(CStyle::mskConnectorStyle, s.GetConnectorStyle(), kMixedFlag);
    arrowBegin = Choice(CStyle::mskArrowBegin, s.GetArrowBegin(), kMixedStyle);
    arrowBeginSize = Number(CStyle::mskArrowBeginSize, s.GetArrowBeginSize());
    arrowEnd = Choice(CStyle::mskArrowEnd, s.GetArrowEnd(), kMixedStyle);
    arrowEndSize = Number(CStyle::mskArrowEndSize, s.GetArrowEndSize());
    textAlign = Choice(CStyle::mskTextAlign, s.GetTextAlign(), kMixedChoice);
    verticalAlign = Choice(CStyle::mskVerticalAlign, s.GetVerticalAlign(), kMixedChoice);
    lineSpacing = Choice(CStyle::mskLineSpacing, s.GetLineSpacing(), kMixedChoice);
    numbering = Choice(CStyle::mskNumbering, s.GetNumbering(), kMixedChoice);
    indentLeft = Choice(CStyle::mskIndentLeft, s.GetIndentLeft(), kMixedMeasure);
    indentRight = Choice(CStyle::mskIndentRight, s.GetIndentRight(), kMixedMeasure);
    indentFirst = Choice(CStyle::mskIndentFirst, s.GetIndentFirst(), kMixedMeasure);
    spacingBefore = Choice(CStyle::mskSpacingBefore, s.GetSpacingBefore(), kMixedMeasure);
    spacingAfter = Choice(CStyle::mskSpacingAfter, s.GetSpacingAfter(), kMixedMeasure);
    background = Shown(Mixed(CStyle::mskBackgroundColor), s.GetBackgroundColor());
    patternColor = Shown(Mixed(CStyle::mskPatternColor), s.GetPatternColor());
    patternStyle = Choice(CStyle::mskPatternStyle, s.GetPatternStyle(), kMixedStyle);
    // The shadow flag and its colour share one bit; no shadow shows as "none".
    shadow = Mixed(CStyle::mskShadow) ? kIndeterminate
                                      : (s.GetShadow() ? static_cast<TColor>(s.GetShadowColor()) : clNoColor);
  }
  bool Mixed(uint32_t bit) const { return (mask & bit) != 0; }
  int Number(uint32_t bit, long value) const { return Mixed(bit) ? kMixedNumber : static_cast<int>(value); }
  int Flag(uint32_t bit, bool value) const { return Mixed(bit) ? kMixedFlag : (value ? 1 : 0); }
  // The caller supplies the marker because the ranges differ: 3 is enough for an alignment, while
  // a measure needs 99999, well beyond the 14400 twips that the indent boxes allow.
  int Choice(uint32_t bit, long value, int marker) const { return Mixed(bit) ? marker : static_cast<int>(value); }

  uint32_t mask;
  std::u16string fontName;
  int fontSize, bold, italic, underline, strikeOut;
  TColor color, borderColor, background, patternColor, shadow;
  int borderWidth, borderStyle, top, bottom, left, right, connector;
  int arrowBegin, arrowBeginSize, arrowEnd, arrowEndSize;
  int textAlign, verticalAlign, lineSpacing, numbering;
  int indentLeft, indentRight, indentFirst, spacingBefore, spacingAfter, patternStyle;
};

TStylePropertyDialog::TStylePropertyDialog(TComponent* owner) : TForm(owner) {
  SetName(u"StylePropertyDialog");
  SetCaption(u"Format");
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(kClientWidth);
  SetClientHeight(kClientHeight);
  pcPages = MakeControl<TPageControl>(this, this, u"pcPages", 6, 6, kPageWidth, kPageHeight);
  // The help context is stored on the sheet itself, so the dialog's help can follow the active
  // page, and Configure can replace it together with the title.
  const auto page = [this](const char16_t* name, const char16_t* caption, int help) {
    auto* sheet = new TTabSheet(this);
    sheet->SetName(name);
    sheet->SetPageControl(pcPages);
    sheet->SetCaption(caption);
    sheet->SetHelpContext(help);
    return sheet;
  };
  tsFont = page(u"tsFont", u"Font", kHelpFont);
  tsParagraph = page(u"tsParagraph", u"Paragraph", kHelpParagraph);
  tsBorder = page(u"tsBorder", u"Borders && Lines", kHelpBorder);
  tsBackground = page(u"tsBackground", u"Shading && Fill", kHelpBackground);
  fpFont = new TFontPage(this);
  fpFont->SetParent(tsFont);
  fpFont->SetBounds(4, 4, TFontPage::kWidth, TFontPage::kHeight);
  BuildParagraphPage();
  BuildBorderPage();
  BuildBackgroundPage();
  BuildButtons();
  pcPages->SetActivePage(tsFont);
  // Runs when the user changes the page. Selecting a page from code does not raise it, which is
  // why the constructor and Configure set the help context themselves.
  pcPages->OnChange = [this](TObject*) { SetHelpContext(pcPages->ActivePage()->HelpContext()); };
  SetHelpContext(kHelpFont);
}

// Defaulted here, where TMixedValues is a complete type, because destroying m_loaded has to delete
// one.
TStylePropertyDialog::~TStylePropertyDialog() = default;

void TStylePropertyDialog::BuildParagraphPage() {
  pnlIndentation = MakeBand(this, tsParagraph, u"pnlIndentation", u"Indentation", 4, 54);
  int left = 8;
  // Each tuple holds the address of the member to fill. A group is 128 wide: the box starts 36 in,
  // is 70 wide and so ends at 106, and the unit label follows at 108.
  for (auto [spin, name, caption] :
       {std::tuple{&seIndentLeft, u"seIndentLeft", u"&Left:"}, std::tuple{&seIndentRight, u"seIndentRight", u"&Right:"},
        std::tuple{&seIndentFirst, u"seIndentFirst", u"&First:"}}) {
    *spin = MakeSpin(this, pnlIndentation, name, left + 36, 24, 0, 0, 2);
    MakeCaption(this, pnlIndentation, caption, left, 28, *spin);
    // The unit labels start without text and are collected so that ApplyDisplayUnit can caption
    // all of them at once.
    lblIndentUnits.push_back(MakeLabel(this, pnlIndentation, u"", u"", left + 108, 28));
    left += 128;
  }
  pnlSpacing = MakeBand(this, tsParagraph, u"pnlSpacing", u"Spacing", 60, 54);
  // Spacing is edited in whole points from 0 to 36 whatever the display unit is, hence the fixed "
  // pt" label.
  seSpacingBefore = MakeSpin(this, pnlSpacing, u"seSpacingBefore", 52, 24, 0, 36, 0);
  MakeCaption(this, pnlSpacing, u"&Before:", 8, 28, seSpacingBefore);
  MakeLabel(this, pnlSpacing, u"", u" pt", 124, 28);
  seSpacingAfter = MakeSpin(this, pnlSpacing, u"seSpacingAfter", 184, 24, 0, 36, 0);
  MakeCaption(this, pnlSpacing, u"&After:", 146, 28, seSpacingAfter);
  MakeLabel(this, pnlSpacing, u"", u" pt", 256, 28);
  cbLineSpacing = MakeList(this, pnlSpacing, u"cbLineSpacing", 316, 24, 66,
                           {{LoadLvString(IDS_SPACING_SINGLE), CStyle::lspSingle},
                            {LoadLvString(IDS_SPACING_ONE_HALF), CStyle::lspOneAndHalf},
                            {LoadLvString(IDS_SPACING_DOUBLE), CStyle::lspDouble}});
  MakeCaption(this, pnlSpacing, u"Li&ne:", 286, 28, cbLineSpacing);
  pnlNumbering = MakeBand(this, tsParagraph, u"pnlNumbering", u"Bullets && Numbering", 116, 64);
  int glyphLeft = 8;
  // The buttons share a group, so at most one is down. Allowing all of them to be up gives a mixed
  // numbering a state of its own, which WriteParagraph then leaves alone.
  for (auto [button, name, numbering] : {std::tuple{&sbBullets, u"sbBullets", CStyle::numBullets},
                                         std::tuple{&sbNumbers, u"sbNumbers", CStyle::numNumbers},
                                         std::tuple{&sbNoNumbering, u"sbNoNumbering", CStyle::numNone}}) {
    *button = MakeControl<TSpeedButton>(this, pnlNumbering, name, glyphLeft, 20, 48, 40);
    (*button)->SetGroupIndex(1);
    (*button)->SetAllowAllUp(true);
    DrawNumberingGlyph(**button, numbering);
    glyphLeft += 56;
  }
  pnlAlignment = MakeBand(this, tsParagraph, u"pnlAlignment", u"Alignment ", 182, 54);
  cbHorizontal = MakeList(this, pnlAlignment, u"cbHorizontal", 76, 24, 90,
                          {{LoadLvString(IDS_ALIGN_LEFT), CStyle::txaLeft},
                           {LoadLvString(IDS_ALIGN_CENTER), CStyle::txaCenter},
                           {LoadLvString(IDS_ALIGN_RIGHT), CStyle::txaRight}});
  MakeCaption(this, pnlAlignment, u"&Horizontal:", 8, 28, cbHorizontal);
  cbVertical = MakeList(this, pnlAlignment, u"cbVertical", 252, 24, 90,
                        {{LoadLvString(IDS_VALIGN_TOP), CStyle::vtaTop},
                         {LoadLvString(IDS_VALIGN_MIDDLE), CStyle::vtaMiddle},
                         {LoadLvString(IDS_VALIGN_BOTTOM), CStyle::vtaBottom}});
  lblVertical = MakeCaption(this, pnlAlignment, u"&Vertical:", 196, 28, cbVertical);
}

void TStylePropertyDialog::BuildBorderPage() {
  TPanel* line = MakeBand(this, tsBorder, u"pnlLine", u"Line ", 4, 118);
  bpBorder = new TBorderPage(this);
  bpBorder->SetParent(line);
  bpBorder->SetBounds(8, 20, TBorderPage::kWidth, TBorderPage::kHeight);
  bpBorder->cbStyle->HandleNeeded();  // the list exists, so that "no selection" stays
  pnlConnector = MakeBand(this, tsBorder, u"pnlConnector", u"Connector ", 126, 110);
  // The two arrow rows: the head's list, then its size.
  const struct {
    TComboBox** arrow;
    TLabel** sizeLabel;
    TSpinEdit** size;
    const char16_t *name, *caption, *sizeName, *sizeCaption;
  } arrows[] = {
      {&cbArrowBegin, &lblArrowBeginSize, &seArrowBeginSize, u"cbArrowBegin", u"&Begin:", u"seArrowBeginSize",
       u"Be&gin size:"},
      {&cbArrowEnd, &lblArrowEndSize, &seArrowEndSize, u"cbArrowEnd", u"&End:", u"seArrowEndSize", u"E&nd size:"}};
  int top = 24;
  // The change handler captures the new list itself, not the table row, because the table is a
  // local that is gone when the event fires. The member pointers in the table are filled during
  // the loop, so each list must be created before its caption and handler use it.
  for (const auto& a : arrows) {
    *a.arrow =
        MakeList(this, pnlConnector, a.name, 60, top, 90,
                 {{u"None", CStyle::arrNone}, {u"Arrow", CStyle::arrFilledArrow}, {u"Circle", CStyle::arrEmptyCircle}});
    MakeCaption(this, pnlConnector, a.caption, 8, top + 4, *a.arrow);
    *a.size = MakeSpin(this, pnlConnector, a.sizeName, 250, top, 1, 5, 0);
    *a.sizeLabel = MakeCaption(this, pnlConnector, a.sizeCaption, 180, top + 4, *a.size);
    (*a.arrow)->OnChange = [this, arrow = *a.arrow](TObject*) { UpdateArrowSize(*arrow); };
    top += 28;
  }
  cbConnectorType = MakeList(this, pnlConnector, u"cbConnectorType", 60, 80, 90,
                             {{LoadLvString(IDS_CONNECTOR_STRAIGHT), CStyle::conStraight},
                              {LoadLvString(IDS_CONNECTOR_RIGHT_ANGLE), CStyle::conRightAngle}});
  lblConnectorType = MakeCaption(this, pnlConnector, u"T&ype:", 8, 84, cbConnectorType);
}

// Builds a colour combo with its drop-down menu and colour dialog. A null noneCaption leaves out
// the "none" entry. The seed names the snapshot field that holds the picker's starting colour.
TmbXPJustCombo* TStylePropertyDialog::MakeColorPicker(TWinControl* parent, const char16_t* stem,
                                                      const char16_t* noneCaption, int left, int top,
                                                      TColor TMixedValues::*seed) {
  const ENoLineItem none = noneCaption ? ENoLineItem::kWith : ENoLineItem::kWithout;
  // The seed is read when the callback runs, not now: no style is loaded yet, and black stands in
  // until there is one. All pickers share the second callback, so UpdateFillDependants must also
  // cope with a change of the pattern or shadow colour.
  auto drop = std::make_unique<TColorDropDown>(MakeColorDropDown(
      this, parent, none, [this, seed] { return m_loaded ? (*m_loaded).*seed : clBlack; },
      [this] { UpdateFillDependants(); }));
  // Unique names among the form's components: the drop-down names its parts alike.
  const std::u16string prefix = stem;
  drop->combo->SetName(u"cb" + prefix);
  drop->menu->SetName(u"pm" + prefix);
  drop->dialog->SetName(u"dlg" + prefix);
  drop->palette->SetName(u"tbi" + prefix + u"Palette");
  drop->moreColors->SetName(u"tbi" + prefix + u"More");
  if (drop->noLine) {
    drop->noLine->SetName(u"tbi" + prefix + u"None");
    drop->noLine->SetCaption(noneCaption);
    drop->combo->SetNoneCaption(noneCaption);
  }
  drop->combo->SetBounds(left, top, 120, 22);
  // Taken before the move, which leaves drop empty. The form keeps the drop-down in m_dropDowns,
  // and the caller gets a plain pointer to the combo.
  TmbXPJustCombo* combo = drop->combo;
  m_dropDowns.push_back(std::move(drop));
  return combo;
}

void TStylePropertyDialog::BuildBackgroundPage() {
  TPanel* fill = MakeBand(this, tsBackground, u"pnlFill", u"Fill ", 4, 56);
  cbFillColor = MakeColorPicker(fill, u"FillColor", u"No Fill", 100, 24, &TMixedValues::background);
  MakeCaption(this, fill, u"&Color:", 8, 28, nullptr);
  // The pattern has a panel of its own, so that Configure can hide it and UpdateFillDependants can
  // disable it without touching the fill colour above.
  pnlPattern = MakePanel(this, tsBackground, u"pnlPattern", 0, 62, kPageWidth - 8, 64);
  cbPattern = new TFillStyleComboBox(this);
  cbPattern->SetName(u"cbPattern");
  cbPattern->SetParent(pnlPattern);
  cbPattern->SetBounds(100, 6, 120, 22);
  cbPattern->SetSolidText(u"Solid");
  // The list has to exist before LoadBackground can leave it without a selection.
  cbPattern->HandleNeeded();
  cbPattern->OnChange = [this](TObject*) { UpdatePatternColor(); };
  MakeCaption(this, pnlPattern, u"&Pattern:", 8, 10, cbPattern);
  cbPatternColor = MakeColorPicker(pnlPattern, u"PatternColor", nullptr, 100, 34, &TMixedValues::patternColor);
  lblPatternColor = MakeCaption(this, pnlPattern, u"P&attern color:", 8, 38, nullptr);
  pnlShadow = MakeBand(this, tsBackground, u"pnlShadow", u"Shadow ", 130, 56);
  cbShadowColor = MakeColorPicker(pnlShadow, u"ShadowColor", u"No Shadow", 100, 24, &TMixedValues::shadow);
  MakeCaption(this, pnlShadow, u"Co&lor:", 8, 28, nullptr);
}

void TStylePropertyDialog::BuildButtons() {
  const int top = kClientHeight - 36;
  btnHelp = MakeHelpButton(this, this, 8, top, [this](TObject* s) { OnHelpClick(s); });
  // The click handler writes the controls into the style before the modal call returns mrOk.
  // Cancel has no handler, so it skips the Write methods altogether.
  btnOk = MakeButton(this, this, u"btnOk", u"OK", kClientWidth - 164, top, mrOk, EButtonRole::Default);
  btnOk->OnClick = [this](TObject* s) { OnOkClick(s); };
  btnCancel = MakeButton(this, this, u"btnCancel", u"Cancel", kClientWidth - 83, top, mrCancel, EButtonRole::Cancel);
}

// The pages, activePage and hidden arguments are bit masks. Apart from the border sides, panels
// are only ever hidden here and not shown again, so a second call on the same dialog can't bring
// them back.
void TStylePropertyDialog::Configure(int mode, int pages, int activePage, int hidden) {
  // Lines and borders share one page, as do fill and shading; the mode just picks titles and help
  // topics. Any other mode keeps the combined titles from the constructor.
  if (mode == sdmLines || mode == sdmBorders) {
    const bool lines = mode == sdmLines;
    tsBorder->SetCaption(LoadLvString(lines ? IDS_PAGE_LINES : IDS_PAGE_BORDERS));
    tsBorder->SetHelpContext(lines ? kHelpLines : kHelpBorders);
    tsBackground->SetCaption(LoadLvString(lines ? IDS_PAGE_FILL : IDS_PAGE_SHADING));
    tsBackground->SetHelpContext(lines ? kHelpFill : kHelpShading);
  }
  const std::pair<int, TTabSheet*> sheets[] = {
      {spFont, tsFont}, {spParagraph, tsParagraph}, {spBorder, tsBorder}, {spBackground, tsBackground}};
  for (const auto& [bit, sheet] : sheets) sheet->SetTabVisible((pages & bit) != 0);
  // If activePage has several bits, the first sheet in table order wins: font before paragraph,
  // border and background. Without a match no page is selected here.
  for (const auto& [bit, sheet] : sheets)
    if (activePage & bit) {
      pcPages->SetActivePage(sheet);
      break;
    }
  SetHelpContext(pcPages->ActivePage()->HelpContext());
  // The side buttons and their preview go together; the line colour, width and style stay
  // available.
  const bool sides = !(hidden & shBorderSides);
  for (TControl* control :
       std::initializer_list<TControl*>{bpBorder->btnTop, bpBorder->btnBottom, bpBorder->btnLeft, bpBorder->btnRight,
                                        bpBorder->btnNone, bpBorder->btnOutside, bpBorder->pnlPreview})
    control->SetVisible(sides);
  const std::pair<int, TControl*> hideable[] = {
      {shConnector, pnlConnector}, {shShadow, pnlShadow},     {shPattern, pnlPattern},
      {shVertical, cbVertical},    {shVertical, lblVertical}, {shAlignment, pnlAlignment},
      {shNumbering, pnlNumbering}, {shSpacing, pnlSpacing},   {shIndentation, pnlIndentation}};
  for (const auto& [bit, control] : hideable)
    if (hidden & bit) control->SetVisible(false);
  // The connector type is greyed out rather than hidden, so the arrow rows above it keep their
  // place in the panel.
  if (hidden & shConnectorType) {
    cbConnectorType->SetEnabled(false);
    lblConnectorType->SetEnabled(false);
  }
}

// Loading

void TStylePropertyDialog::SetStyle(CStyle* style) {
  // A null style leaves m_style as it was; if none was ever set, OnOkClick returns without
  // writing.
  if (!style) return;
  IRegistryService* settings = Settings();
  m_unit = settings ? ReadSettingInt(settings, kDisplayKey, u"DisplayUnits", 0) : 0;
  // The pointer is kept until OK, so the caller's style has to outlive the dialog's use of it.
  m_style = style;
  // LoadFont switches the sample on again after its last setter, so it isn't refreshed for each
  // half-loaded attribute.
  fpFont->SetSampleUpdates(false);
  // Has to come before the snapshot, which would otherwise pass the missing name on to the font
  // page.
  if (std::u16string(style->GetFontName()).empty()) style->SetFontName(kDefaultFontName);
  // Kept as a member, not a local, because the colour pickers read their seeds from it later.
  m_loaded = std::make_unique<TMixedValues>(*style);
  LoadFont(*m_loaded);
  LoadBorder(*m_loaded);
  LoadParagraph(*m_loaded);
  LoadBackground(*m_loaded);
}

void TStylePropertyDialog::LoadFont(const TMixedValues& v) {
  fpFont->SetFontName(v.fontName);
  fpFont->SetFontSize(v.fontSize);
  fpFont->SetFontColor(v.color);
  fpFont->SetBold(v.bold);
  fpFont->SetItalic(v.italic);
  fpFont->SetUnderline(v.underline);
  fpFont->SetStrikeOut(v.strikeOut);
  fpFont->SetSampleUpdates(true);
}

void TStylePropertyDialog::LoadBorder(const TMixedValues& v) {
  bpBorder->SetBorderColor(v.borderColor);
  bpBorder->SetBorderWidth(v.borderWidth);
  // No selection stands for a mixed style; WriteBorder then sees index -1 and leaves the attribute
  // alone.
  if (v.borderStyle == kMixedStyle)
    bpBorder->cbStyle->SetItemIndex(-1);
  else
    bpBorder->SetBorderStyle(v.borderStyle);
  bpBorder->SetBorders(v.top, v.bottom, v.left, v.right);
  SelectValue(*cbConnectorType, v.connector);
  SelectValue(*cbArrowBegin, v.arrowBegin);
  seArrowBeginSize->SetText(v.arrowBeginSize == kMixedNumber ? std::u16string()
                                                             : seArrowBeginSize->FormatValue(v.arrowBeginSize));
  // Selecting an item from code doesn't raise OnChange, so the size box is brought into line by
  // hand.
  UpdateArrowSize(*cbArrowBegin);
  SelectValue(*cbArrowEnd, v.arrowEnd);
  seArrowEndSize->SetText(v.arrowEndSize == kMixedNumber ? std::u16string()
                                                         : seArrowEndSize->FormatValue(v.arrowEndSize));
  UpdateArrowSize(*cbArrowEnd);
}

void TStylePropertyDialog::ApplyDisplayUnit() {
  // An unknown unit number leaves ranges, steps and captions as they are instead of reading past
  // the table.
  if (m_unit < 0 || m_unit >= static_cast<int>(std::size(kUnitRanges))) return;
  const TUnitRange& range = kUnitRanges[m_unit];
  for (TSpinEdit* spin : {seIndentLeft, seIndentRight, seIndentFirst}) {
    spin->SetMin(range.minimum);
    spin->SetMax(range.maximum);
    spin->SetIncrement(range.step);
  }
  for (TLabel* unit : lblIndentUnits) unit->SetCaption(range.suffix);
}

void TStylePropertyDialog::LoadParagraph(const TMixedValues& v) {
  SelectValue(*cbHorizontal, v.textAlign);
  SelectValue(*cbVertical, v.verticalAlign);
  SelectValue(*cbLineSpacing, v.lineSpacing);
  // Comes before the indents are filled in, so their texts never meet the limits of another unit.
  ApplyDisplayUnit();
  const CUnitConvert convert(CUnitConvert::Twips);
  const auto unit = static_cast<CUnitConvert::CMeasurementUnits>(m_unit);
  // Indents are stored in twips and shown in the display unit: 720 twips appear as 0.5 in inches
  // or 1.27 in centimetres. A mixed one leaves its box empty.
  for (auto [spin, twips] : {std::pair{seIndentLeft, v.indentLeft}, std::pair{seIndentRight, v.indentRight},
                             std::pair{seIndentFirst, v.indentFirst}})
    spin->SetText(twips == kMixedMeasure ? std::u16string() : spin->FormatValue(convert.BaseToUnit(twips, unit)));
  // A point is 20 twips, so 240 shows as 12. The integer division matches the boxes, which have no
  // decimals.
  for (auto [spin, twips] : {std::pair{seSpacingBefore, v.spacingBefore}, std::pair{seSpacingAfter, v.spacingAfter}})
    spin->SetText(twips == kMixedMeasure ? std::u16string() : spin->FormatValue(twips / 20));
  // A mixed numbering equals none of the three values, so all buttons come up.
  sbNoNumbering->SetDown(v.numbering == CStyle::numNone);
  sbBullets->SetDown(v.numbering == CStyle::numBullets);
  sbNumbers->SetDown(v.numbering == CStyle::numNumbers);
}

void TStylePropertyDialog::LoadBackground(const TMixedValues& v) {
  cbFillColor->SetSelectedColor(v.background);
  cbPatternColor->SetSelectedColor(v.patternColor);
  // Only values that stand for a real brush style are passed on. patNone and the mixed marker 8
  // both end without a selection, and WriteBackground then keeps the stored pattern.
  if (v.patternStyle == CStyle::patSolid || (v.patternStyle > CStyle::patNone && v.patternStyle < kMixedStyle))
    cbPattern->SetFillStyle(static_cast<TBrushStyle>(v.patternStyle));
  else
    cbPattern->SetItemIndex(-1);
  // Needs the fill colour and the pattern in place, as it reads both. The shadow colour follows it
  // because this call resets the shadow when there is no fill, which would replace the loaded one.
  UpdateFillDependants();
  cbShadowColor->SetSelectedColor(v.shadow);
}

// Dependants

void TStylePropertyDialog::UpdateArrowSize(TComboBox& arrow) {
  // A mixed arrow tells nothing about its size, so the size box keeps its present state.
  if (arrow.ItemIndex() < 0) return;
  const bool enable = SelectedValue(arrow) != CStyle::arrNone;
  // The address of the list tells which row it belongs to; any list other than cbArrowBegin is
  // taken as the end arrow.
  TSpinEdit* size = &arrow == cbArrowBegin ? seArrowBeginSize : seArrowEndSize;
  TLabel* label = &arrow == cbArrowBegin ? lblArrowBeginSize : lblArrowEndSize;
  size->SetEnabled(enable);
  label->SetEnabled(enable);
}

void TStylePropertyDialog::UpdateFillDependants() {
  // An indeterminate fill counts as a fill, so pattern and shadow stay editable for a mixed
  // selection.
  const bool fill = cbFillColor->SelectedColor() != clNoColor;
  EnableControlTree(pnlPattern, fill, true);
  EnableControlTree(pnlShadow, fill, true);
  // A shape without fill can't have a shadow in this dialog, so an earlier shadow choice is
  // dropped, not just greyed out.
  if (!fill) {
    cbShadowColor->SetSelectedColor(clNoColor);
    return;
  }
  // Runs after the panels have been switched, because it returns at once while pnlPattern is
  // disabled.
  UpdatePatternColor();
}

void TStylePropertyDialog::UpdatePatternColor() {
  if (!pnlPattern->Enabled()) return;
  // Only the first entry turns the pattern colour off. A mixed pattern has index -1 and so leaves
  // it available.
  const bool hatch = cbPattern->ItemIndex() != 0;
  lblPatternColor->SetEnabled(hatch);
  cbPatternColor->SetEnabled(hatch);
}

// Writing

void TStylePropertyDialog::OnOkClick(TObject*) {
  if (!m_style) return;
  IRegistryService* settings = Settings();
  m_unit = settings ? ReadSettingInt(settings, kDisplayKey, u"DisplayUnits", 0) : 0;
  // Comes before the Write methods, so that it can't wipe anything the setters may leave in the
  // mask.
  m_style->ClearMask();
  WriteFont();
  WriteBorder();
  WriteParagraph();
  WriteBackground();
}

void TStylePropertyDialog::WriteFont() {
  // Bold, italic, underline, strike-out and colour are read from the sample's font, which the page
  // keeps up to date; name and size come from their edit boxes.
  const TFont& sample = fpFont->pnlSample->Font();
  if (!fpFont->ebFont->Text().empty()) m_style->SetFontName(fpFont->ebFont->Text().c_str());
  // The size box's number: the sample takes only the sizes of its list, so a size typed
  // in (11, say) would otherwise fall back to the sample's.
  const int size = groundwork::BaseStrToInt(fpFont->ebSize->Text().c_str(), 0);
  // Text that is empty or not a number converts to 0 and leaves the size unchanged, which covers a
  // mixed size.
  if (size > 0 && sample.Size() > 0) m_style->SetFontSize(size);
  // One list covers bold and italic together, so both are written or neither is.
  if (fpFont->lbStyle->ItemIndex() >= 0) {
    m_style->SetBold((sample.Style() & fsBold) != 0);
    m_style->SetItalic((sample.Style() & fsItalic) != 0);
  }
  // A grayed box is the mixed state. The sample can't express it, so the box is asked before the
  // sample's flag is used.
  if (fpFont->xbUnderline->State() != cbGrayed) m_style->SetUnderline((sample.Style() & fsUnderline) != 0);
  if (fpFont->xbStrikeOut->State() != cbGrayed) m_style->SetStrikeThrough((sample.Style() & fsStrikeOut) != 0);
  if (sample.Color() != kIndeterminate) m_style->SetColor(static_cast<COLORREF>(sample.Color()));
}

void TStylePropertyDialog::WriteBorder() {
  const TColor color = bpBorder->GetBorderColor();
  if (color != kIndeterminate) m_style->SetBorderColor(static_cast<COLORREF>(color));
  if (bpBorder->cbWidth->ItemIndex() >= 0) m_style->SetBorderWidth(bpBorder->GetBorderWidth());
  if (bpBorder->cbStyle->ItemIndex() >= 0)
    m_style->SetBorderStyle(static_cast<CStyle::CBorderStyle>(bpBorder->GetBorderStyle()));
  // The order is top, bottom, left, right, the same as in SetBorders when loading. The value 2
  // means mixed and is skipped; 1 is on and anything else is off.
  int sides[4];
  bpBorder->GetBorders(sides[0], sides[1], sides[2], sides[3]);
  if (sides[0] != kMixedFlag) m_style->SetBorderTop(sides[0] == 1);
  if (sides[1] != kMixedFlag) m_style->SetBorderBottom(sides[1] == 1);
  if (sides[2] != kMixedFlag) m_style->SetBorderLeft(sides[2] == 1);
  if (sides[3] != kMixedFlag) m_style->SetBorderRight(sides[3] == 1);
  if (cbConnectorType->ItemIndex() >= 0)
    m_style->SetConnectorStyle(static_cast<CStyle::CConnectorStyle>(SelectedValue(*cbConnectorType)));
  // The size belongs to its arrow here: while the arrow is still mixed, neither is written.
  if (cbArrowBegin->ItemIndex() >= 0) {
    m_style->SetArrowBegin(static_cast<CStyle::CArrowStyle>(SelectedValue(*cbArrowBegin)));
    m_style->SetArrowBeginSize(static_cast<LONG>(seArrowBeginSize->Value()));
  }
  if (cbArrowEnd->ItemIndex() >= 0) {
    m_style->SetArrowEnd(static_cast<CStyle::CArrowStyle>(SelectedValue(*cbArrowEnd)));
    m_style->SetArrowEndSize(static_cast<LONG>(seArrowEndSize->Value()));
  }
}

void TStylePropertyDialog::WriteParagraph() {
  if (cbHorizontal->ItemIndex() >= 0)
    m_style->SetTextAlign(static_cast<CStyle::CTextAlign>(SelectedValue(*cbHorizontal)));
  if (cbVertical->ItemIndex() >= 0)
    m_style->SetVerticalAlign(static_cast<CStyle::CVerticalAlign>(SelectedValue(*cbVertical)));
  const CUnitConvert convert(CUnitConvert::Twips);
  const auto unit = static_cast<CUnitConvert::CMeasurementUnits>(m_unit);
  // The reverse of the conversion in LoadParagraph, with the same unit number: 0.5 in inches goes
  // back to 720 twips.
  const auto twips = [&](const TSpinEdit& spin) { return static_cast<LONG>(convert.UnitToBase(spin.Value(), unit)); };
  // An empty box means mixed and must be skipped, whereas a typed 0 is a real value and is
  // written.
  if (!seIndentLeft->Text().empty()) m_style->SetIndentLeft(twips(*seIndentLeft));
  if (!seIndentRight->Text().empty()) m_style->SetIndentRight(twips(*seIndentRight));
  if (!seIndentFirst->Text().empty()) m_style->SetIndentFirst(twips(*seIndentFirst));
  // Points back to twips: 12 becomes 240.
  if (!seSpacingBefore->Text().empty()) m_style->SetSpacingBefore(static_cast<LONG>(seSpacingBefore->Value() * 20));
  if (!seSpacingAfter->Text().empty()) m_style->SetSpacingAfter(static_cast<LONG>(seSpacingAfter->Value() * 20));
  if (cbLineSpacing->ItemIndex() >= 0)
    m_style->SetLineSpacing(static_cast<CStyle::CLineSpacing>(SelectedValue(*cbLineSpacing)));
  // If no button is down, no branch applies and the numbering stays as it is.
  if (sbNoNumbering->Down())
    m_style->SetNumbering(CStyle::numNone);
  else if (sbNumbers->Down())
    m_style->SetNumbering(CStyle::numNumbers);
  else if (sbBullets->Down())
    m_style->SetNumbering(CStyle::numBullets);
}

void TStylePropertyDialog::WriteBackground() {
  // No fill is a definite choice and is written like any colour; only the indeterminate value is
  // skipped.
  if (cbFillColor->SelectedColor() != kIndeterminate)
    m_style->SetBackgroundColor(static_cast<COLORREF>(cbFillColor->SelectedColor()));
  if (cbPattern->ItemIndex() >= 0) m_style->SetPatternStyle(static_cast<CStyle::CPatternStyle>(cbPattern->FillStyle()));
  if (cbPatternColor->SelectedColor() != kIndeterminate)
    m_style->SetPatternColor(static_cast<COLORREF>(cbPatternColor->SelectedColor()));
  // Splits the one picker back into flag and colour. For "No Shadow" the colour written is
  // clNoColor, which does no harm at the next load, as the snapshot ignores the shadow colour
  // while the flag is off.
  const TColor shadow = cbShadowColor->SelectedColor();
  if (shadow == kIndeterminate) return;
  m_style->SetShadow(shadow != clNoColor);
  m_style->SetShadowColor(static_cast<COLORREF>(shadow));
}

// Other events

void TStylePropertyDialog::DoShow() {
  TForm::DoShow();
  // Puts the focus on the first control of the visible page that can take it, in tab order.
  // CanFocus passes over what Configure has hidden or disabled.
  if (TTabSheet* page = pcPages->ActivePage()) {
    std::vector<TWinControl*> order;
    page->GetTabOrderList(order);
    for (TWinControl* control : order)
      if (control->CanFocus()) {
        SetActiveControl(control);
        break;
      }
  }
}

// Asks the active sheet rather than the form, so the topic fits the page and the titles chosen by
// Configure.
void TStylePropertyDialog::OnHelpClick(TObject*) { Application->HelpContext(pcPages->ActivePage()->HelpContext()); }

bool TStylePropertyDialog::CancelHelp(WORD, std::intptr_t, bool& callHelp) {
  // The two results are opposites: a request that isn't allowed clears callHelp and returns true,
  // so it counts as handled here.
  callHelp = IsHelpRequestAllowed();
  return !callHelp;
}
