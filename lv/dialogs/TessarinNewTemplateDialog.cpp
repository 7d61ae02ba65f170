/*
 * Builds the "New" window in code and shuttles between its controls and its view model. The
 * constructor makes the controls and then the view model, but the two are joined only at the first
 * show, when SetBinding hands over the window and the view model can start calling the Set
 * methods. User events go the other way, through the On handlers into the view model. FDriven
 * separates the two directions: while it is set, the list's and the box's change events are not
 * passed back. List items and category entries carry borrowed view model pointers, and selections
 * are matched by those pointers.
 */
#include "lv/dialogs/TessarinNewTemplateDialog.h"

#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/dialogs/TemplateListParts.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/AutoReset.h"
#include "platform/vcl/SystemFacts.h"

using namespace vcl;
using presenters::CCategoryInfoViewModel;
using presenters::CTemplateInfoViewModel;

namespace {

constexpr int kTopHeight = 32, kDetailsHeight = 120, kButtonsHeight = 40;

// A template picture: a rounded tile in the kind's colour with the kind's letter.
void DrawKindImage(TBitmap& bitmap, int size, int index) {
  struct TKind {
    TColor color;
    const char16_t* letter;
  };
  // The position in this table is the image index that ImageOfType returns, so the two tables must
  // change together. Entry 0, the grey question mark, is the picture for types ImageOfType does
  // not know.
  static constexpr TKind kKinds[TTessarinNewTemplateDialog::kImageCount] = {
      {clGray, u"?"},  {clNavy, u"M"},   {clRed, u"B"},  {clPurple, u"I"},
      {clGreen, u"P"}, {clMaroon, u"S"}, {clLime, u"F"}, {clBlue, u"V"}};
  bitmap.SetSize(size, size);
  TCanvas& canvas = bitmap.Canvas();
  // The corners outside the rounded tile keep this fuchsia, so no kind may use it as its tile
  // colour.
  canvas.Brush().SetColor(clFuchsia);
  canvas.FillRect({0, 0, size, size});
  canvas.Brush().SetColor(kKinds[index].color);
  canvas.Pen().SetColor(clBlack);
  canvas.RoundRect(1, 1, size - 1, size - 1, size / 4, size / 4);
  // Entry 6 is the lime tile, too bright for a white letter.
  canvas.Font().SetColor(index == 6 ? clBlack : clWhite);
  canvas.Font().SetSize(size / 2);
  // Without the clear brush TextOut would paint a box of the brush colour behind the letter.
  canvas.Brush().SetStyle(bsClear);
  const int width = canvas.TextWidth(kKinds[index].letter), height = canvas.TextHeight(kKinds[index].letter);
  // Centres the letter: at size 32 a letter 10 wide starts at (32 - 10) / 2 = 11.
  canvas.TextOut((size - width) / 2, (size - height) / 2, kKinds[index].letter);
}

}  // namespace

// The order matters: the images must exist before BuildList dereferences them, and the controls
// before the view model can be bound to them. The message handler is registered before the view
// model is made over the state, so it is in place from the view model's first moment. Nothing is
// bound here; that waits for OnFormShow.
TTessarinNewTemplateDialog::TTessarinNewTemplateDialog(TComponent* AOwner,
                                                       presenters::CTessarinNewTemplateDialogState* state)
    : TForm(AOwner), FState(state) {
  SetName(u"TessarinNewTemplateDialog");
  SetCaption(u"New");
  SetBorderStyle(bsSizeable);
  SetPosition(poMainFormCenter);
  SetClientWidth(kMinWidth);
  SetClientHeight(kMinHeight);
  SetConstraints({kMinWidth, kMinHeight, 0, 0});
  BuildImages();
  BuildButtons();
  BuildDetails();
  BuildTop();
  BuildList();
  OnShow = [this](TObject* s) { OnFormShow(s); };
  FState->SetMessageUIHandler(this);
  FViewModel = std::make_unique<presenters::CTessarinNewTemplateDialogViewModel>(FState);
  // A width of -1 fits the column to its widest item. The fit holds only for the items present, so
  // SetTemplates asks for it again.
  lvTemplates->Column(0)->SetWidth(-1);
}

// The teardown runs in a fixed order. The selection handler goes first, so that emptying the list
// cannot call a view model that is gone. The size is handed over while the view model still
// exists, and the handler is taken off the state last, because the state outlives this window and
// would otherwise keep a dangling pointer.
TTessarinNewTemplateDialog::~TTessarinNewTemplateDialog() {
  lvTemplates->OnSelectItem = nullptr;
  // The outer size, not the client size, to match the SetBounds in SetSize.
  FViewModel->SetSize(Width(), Height());
  FViewModel.reset();
  FState->SetMessageUIHandler(nullptr);
}

void TTessarinNewTemplateDialog::BuildImages() {
  FLargeImages = std::make_unique<TImageList>(nullptr);
  FSmallImages = std::make_unique<TImageList>(nullptr);
  FillTemplateImages(*FLargeImages, *FSmallImages, kImageCount, DrawKindImage);
}

void TTessarinNewTemplateDialog::BuildTop() {
  pnlTop = MakePanel(this, this, u"pnlTop", 0, 0, kMinWidth, kTopHeight);
  pnlTop->SetAlign(alTop);
  // One click handler serves both buttons; OnViewStyleClick reads the style from the Tag of the
  // button pressed.
  const TViewStyleButtons buttons =
      MakeViewStyleButtons(this, pnlTop, kMinWidth, presenters::ntvsLargeIcons, presenters::ntvsList,
                           [this](TObject* s) { OnViewStyleClick(s); });
  btnLargeIcons = buttons.largeIcons;
  btnList = buttons.list;
}

void TTessarinNewTemplateDialog::BuildList() {
  const TTemplateListBand band = MakeTemplateListBand(this, kMinWidth, kTopHeight, *FLargeImages, *FSmallImages);
  pnlList = band.list;
  pnlCategories = band.categories;
  cbCategories = band.categoryBox;
  lvTemplates = band.templates;
  // Sorting means an entry's position says nothing about its place in the category list, which is
  // why each entry carries its category pointer.
  cbCategories->SetSorted(true);
  cbCategories->SetDropDownCount(16);
  cbCategories->OnChange = [this](TObject* s) { OnCategoryChange(s); };
  lvTemplates->SetShowColumnHeaders(false);
  // The list view orders the items by caption, so templates too are found by pointer and not by
  // index.
  lvTemplates->SetSortType(stText);
  lvTemplates->SetViewStyle(vsIcon);
  lvTemplates->OnSelectItem = [this](TObject* s, TListItem* item, bool selected) { OnSelectItem(s, item, selected); };
  lvTemplates->OnDblClick = [this](TObject* s) { OnListDblClick(s); };
  // OnDblClick brings no coordinates, so the press before it is remembered for the hit test in
  // OnListDblClick.
  lvTemplates->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) { FLastPress = {x, y}; };

  // Lies over the place of the list and stays hidden until ShowError swaps the two.
  pnlError = MakeHintPanel(this, this, u"pnlError", kIconError, u"", 8, kTopHeight + 8, kMinWidth - 16, 64);
  pnlError->SetAnchors(akLeft | akTop | akRight);
  pnlError->SetVisible(false);
  // The label is made inside MakeHintPanel and fetched by name, so this string has to follow both
  // the panel's name and the helper's naming.
  lblError = dynamic_cast<TLabel*>(FindComponent(u"pnlErrorText"));
}

void TTessarinNewTemplateDialog::BuildDetails() {
  gbDetails = MakeControl<TGroupBox>(this, this, u"gbDetails", 8, 0, kMinWidth - 16, kDetailsHeight);
  gbDetails->SetAlign(alBottom);
  gbDetails->SetCaption(u"Details");
  MakeLabel(this, gbDetails, u"lblCreated", u"Created:", 12, 22);
  MakeLabel(this, gbDetails, u"lblCreatedBy", u"Created by:", 12, 44);
  MakeLabel(this, gbDetails, u"lblDescription", u"Description:", 12, 66);
  lblCreatedValue = MakeLabel(this, gbDetails, u"lblCreatedValue", u"<created>", 96, 22);
  lblCreatedByValue = MakeLabel(this, gbDetails, u"lblCreatedByValue", u"<created by>", 96, 44);
  // The width leaves the same 12 pixels at the right as the labels have at the left: the box is
  // 587 - 16 = 571 wide, the memo 571 - 108 = 463, and 96 + 463 = 559.
  mmDescription = MakeControl<TMemo>(this, gbDetails, u"mmDescription", 96, 64, kMinWidth - 16 - 108, 48);
  mmDescription->SetAnchors(akLeft | akTop | akRight | akBottom);
  mmDescription->SetReadOnly(true);
  // A description longer than the box scrolls instead of being cut at the bottom.
  mmDescription->SetScrollBars(ssVertical);
  // Without border and in the face colour the read-only memo looks like part of the group box,
  // while its text can still be selected and scrolled.
  mmDescription->SetBorderStyle(TBorderStyle::bsNone);
  mmDescription->SetColor(clBtnFace);
  mmDescription->Lines().SetText(u"<description>");
}

void TTessarinNewTemplateDialog::BuildButtons() {
  pnlButtons = MakePanel(this, this, u"pnlButtons", 0, kMinHeight - kButtonsHeight, kMinWidth, kButtonsHeight);
  pnlButtons->SetAlign(alBottom);
  btnOk = MakeButton(this, pnlButtons, u"btnOk", u"OK", kMinWidth - 178, 8, mrOk, EButtonRole::Default);
  btnOk->OnClick = [this](TObject* s) { OnOkClick(s); };
  btnCancel = MakeButton(this, pnlButtons, u"btnCancel", u"Cancel", kMinWidth - 97, 8, mrCancel, EButtonRole::Cancel);
  pbGripper = MakeControl<TPaintBox>(this, pnlButtons, u"pbGripper", kMinWidth - 16, kButtonsHeight - 16, 16, 16);
  pbGripper->OnPaint = [this](TObject* s) { OnGripperPaint(s); };
  // Anchored to the lower right corner, the three keep their distance from it as the window is
  // resized.
  for (TControl* control :
       {static_cast<TControl*>(btnOk), static_cast<TControl*>(btnCancel), static_cast<TControl*>(pbGripper)})
    control->SetAnchors(akRight | akBottom);
}

int TTessarinNewTemplateDialog::ImageOfType(int type) {
  // Indexed by template type, giving the position in kKinds: type 0 gives 4, the green P, and
  // types 4, 5 and 6 share 3, the purple I. Type 9 or -1 is out of range and gives 0.
  static constexpr int kImages[] = {4, 1, 7, 6, 3, 3, 3, 2, 5};
  return type >= 0 && type < static_cast<int>(std::size(kImages)) ? kImages[type] : 0;
}

// ---------------------------------------------------------------------------------------
// What the view model shows

void TTessarinNewTemplateDialog::SetTemplates(const presenters::TemplateList& templates) {
  // Emptying and filling the list can raise selection events. The guard keeps them from the view
  // model and puts the former value back on every way out.
  const platform::AutoReset driven(FDriven, true);
  TListItems& items = lvTemplates->Items();
  items.BeginUpdate();
  items.Clear();
  for (CTemplateInfoViewModel* model : templates) {
    TListItem* item = items.Add();
    item->SetCaption(model->GetName());
    // Borrowed: the models must live as long as their items, since the selection and double click
    // handlers read them back from here.
    item->SetData(model);
    item->SetImageIndex(ImageOfType(model->GetType()));
  }
  items.EndUpdate();
  lvTemplates->Column(0)->SetWidth(-1);
}

void TTessarinNewTemplateDialog::SetCategories(const presenters::CategoryList& categories) {
  const platform::AutoReset driven(FDriven, true);
  TStrings& items = cbCategories->Items();
  items.Clear();
  // The object slot only transports the pointer. These are not TObjects, so they must be cast back
  // to CCategoryInfoViewModel before use.
  for (CCategoryInfoViewModel* category : categories)
    items.AddObject(category->GetName(), reinterpret_cast<TObject*>(category));
}

// A category that is not in the box leaves the current choice as it is, unlike
// SetSelectedTemplate, which clears the selection.
void TTessarinNewTemplateDialog::SetSelectedCategory(CCategoryInfoViewModel* category) {
  const platform::AutoReset driven(FDriven, true);
  TStrings& items = cbCategories->Items();
  for (int i = 0; i < items.Count(); ++i)
    if (items.Objects(i) == reinterpret_cast<TObject*>(category)) return cbCategories->SetItemIndex(i);
}

// A null or unlisted model clears the selection.
void TTessarinNewTemplateDialog::SetSelectedTemplate(CTemplateInfoViewModel* model) {
  const platform::AutoReset driven(FDriven, true);
  TListItems& items = lvTemplates->Items();
  for (int i = 0; i < items.Count(); ++i)
    if (model && items.Item(i)->Data() == model) {
      lvTemplates->SetSelected(items.Item(i));
      // Selection and focus are separate in a list view; with the focus moved too, the arrow keys
      // go on from this item.
      items.Item(i)->SetFocused(true);
      lvTemplates->MakeVisible(items.Item(i));
      return;
    }
  lvTemplates->SetSelected(nullptr);
}

void TTessarinNewTemplateDialog::SetCreated(const std::u16string& text) { lblCreatedValue->SetCaption(text); }
void TTessarinNewTemplateDialog::SetCreatedBy(const std::u16string& text) { lblCreatedByValue->SetCaption(text); }
void TTessarinNewTemplateDialog::SetDescription(const std::u16string& text) { mmDescription->Lines().SetText(text); }
void TTessarinNewTemplateDialog::SetOkEnabled(bool enabled) { btnOk->SetEnabled(enabled); }
void TTessarinNewTemplateDialog::SetCategoriesVisible(bool visible) { pnlCategories->SetVisible(visible); }

// Any style but the two with a button is ignored. The list style uses the report view, whose
// single column without headers reads as a plain list.
void TTessarinNewTemplateDialog::SetViewStyle(presenters::ENewTemplateDialogViewStyle style) {
  if (style != presenters::ntvsList && style != presenters::ntvsLargeIcons) return;
  const bool icons = style == presenters::ntvsLargeIcons;
  lvTemplates->SetViewStyle(icons ? vsIcon : vsReport);
  (icons ? btnLargeIcons : btnList)->SetDown(true);
}

void TTessarinNewTemplateDialog::SetSize(int minimumWidth, int minimumHeight, int width, int height) {
  // The new minimum has to come before the bounds, which are held to the constraints in force.
  // With the constructor's 587 still set, a requested width of 500 would end up as 587.
  SetConstraints({minimumWidth, minimumHeight, 0, 0});
  SetBounds(Left(), Top(), width, height);
}

// Nothing in this class brings the list back afterwards, so an error stays for the rest of the
// dialog's life.
void TTessarinNewTemplateDialog::ShowError(const std::u16string& message) {
  pnlList->SetVisible(false);
  lblError->SetCaption(message);
  pnlError->SetVisible(true);
}

void TTessarinNewTemplateDialog::CloseDialog() { SetModalResult(mrOk); }

// Under the product's caption, as every message of the program; the answer's numbers are
// the message box's.
presenters::EDialogAnswer TTessarinNewTemplateDialog::ShowMessage(const char16_t*, const char16_t* message,
                                                                  presenters::EMessageButtons buttons) {
  return static_cast<presenters::EDialogAnswer>(ShowProductMessageBox(message, mikError, buttons));
}

// ---------------------------------------------------------------------------------------
// What the user does

void TTessarinNewTemplateDialog::OnFormShow(TObject*) {
  // OnShow fires at each showing, but the view model is bound only once.
  if (!FBound) {
    FBound = true;
    FViewModel->SetBinding(this);
  }
  // Asked after the binding, which may have hidden the list through ShowError. Focusing a control
  // that cannot take it raises an exception.
  if (pnlList->Visible() && lvTemplates->Visible() && lvTemplates->Enabled() && lvTemplates->CanFocus())
    lvTemplates->SetFocus();
}

void TTessarinNewTemplateDialog::OnCategoryChange(TObject*) {
  const int index = cbCategories->ItemIndex();
  if (FDriven || index < 0) return;
  FViewModel->SetSelectedCategory(reinterpret_cast<CCategoryInfoViewModel*>(cbCategories->Items().Objects(index)));
}

void TTessarinNewTemplateDialog::OnSelectItem(TObject*, TListItem* Item, bool Selected) {
  if (FDriven) return;
  // Deselecting counts as a change too and is passed on as null.
  FViewModel->SetSelectedTemplate(Selected && Item ? static_cast<CTemplateInfoViewModel*>(Item->Data()) : nullptr);
}

void TTessarinNewTemplateDialog::OnListDblClick(TObject*) {
  // Only a double click on an item counts; one on the empty part of the list finds nothing and
  // must not commit the template selected earlier.
  TListItem* item = lvTemplates->GetItemAt(FLastPress.X, FLastPress.Y);
  if (!item || !item->Data()) return;
  // Set explicitly, so that Commit works on the item under the pointer whatever the selection
  // events have reported.
  FViewModel->SetSelectedTemplate(static_cast<CTemplateInfoViewModel*>(item->Data()));
  FViewModel->Commit();
}

void TTessarinNewTemplateDialog::OnOkClick(TObject*) { FViewModel->Commit(); }

void TTessarinNewTemplateDialog::OnViewStyleClick(TObject* Sender) {
  if (auto* button = dynamic_cast<TSpeedButton*>(Sender))
    FViewModel->SetViewStyle(static_cast<presenters::ENewTemplateDialogViewStyle>(button->Tag()));
}

void TTessarinNewTemplateDialog::OnGripperPaint(TObject*) {
  DrawSizeGrip(pbGripper->Canvas(), 0, 0, pbGripper->Width(), pbGripper->Height());
}
