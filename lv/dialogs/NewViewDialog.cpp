#include "lv/dialogs/NewViewDialog.h"

#include <algorithm>
#include <utility>

#include "core/document/DocumentProperties.h"
#include "groundwork/FileUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/dialogs/CreatedDate.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/dialogs/TemplateListParts.h"
#include "lv/viewbase/ShellUtil.h"
#include "presenters/dialogs/NewTemplateDialog.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/TemplateService.h"

using namespace vcl;

namespace {

constexpr int kTopHeight = 32, kDetailsHeight = 132, kButtonsHeight = 40;
constexpr int kImageCount = 11;

ITemplateService* AvailableTemplateService() {
  auto* service = servicehub::FindService<ITemplateService>(servicehub::kTemplateServiceGuid);
  return service && service->IsAvailable() ? service : nullptr;
}

IRegistryService* Settings() { return servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid); }

ETemplateOrigin OriginOf(ITemplateService::ETemplateLocation location) {
  switch (location) {
    case ITemplateService::ePersonalTemplates: return toPersonal;
    case ITemplateService::eWorkgroupTemplates:
    case ITemplateService::eLocalWorkgroupTemplates: return toWorkgroup;
    default: return toStandard;
  }
}

const char16_t* OriginName(ETemplateOrigin origin) {
  switch (origin) {
    case toPersonal: return u"Personal";
    case toWorkgroup: return u"Workgroup";
    default: return u"Standard";
  }
}

std::u16string WithoutExtension(const std::u16string& fileName) {
  const std::u16string ext = groundwork::ExtractFileExt(fileName);
  return fileName.substr(0, fileName.size() - ext.size());
}

// A template picture: a page with a coloured band per kind; the overlays (images 2 and 3)
// are small corner marks for personal and workgroup templates.
void DrawTemplateImage(TBitmap& bitmap, int size, int index) {
  static constexpr TColor kBands[kImageCount] = {clGray,   clNone, clNone,   clNone,  clNavy, clPurple,
                                                 clYellow, clRed,  clMaroon, clGreen, clBlue};
  bitmap.SetSize(size, size);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush().SetColor(clFuchsia);
  canvas.FillRect({0, 0, size, size});
  const int mark = size / 3;
  if (index == 2 || index == 3) {
    canvas.Brush().SetColor(index == 2 ? clLime : clYellow);
    canvas.Pen().SetColor(clBlack);
    canvas.Ellipse(0, size - mark, mark, size);
    return;
  }
  const int inset = size / 8;
  canvas.Brush().SetColor(clWhite);
  canvas.Pen().SetColor(clGray);
  canvas.Rectangle(inset, 0, size - inset, size);
  canvas.Brush().SetColor(kBands[index] == clNone ? clSilver : kBands[index]);
  canvas.FillRect({inset + 1, 1, size - inset - 1, size / 4 + 1});
}

}  // namespace

TNewViewDialog::TNewViewDialog(TComponent* AOwner, presenters::CTraditionalNewTemplateDialogState* state)
    : TForm(AOwner), FState(state) {
  SetName(u"NewViewDialog");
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
  SetHelpContext(kHelpContext);
  ApplyHelpButtonRule(*btnHelp);
  // The buttons come first in the tab order; the dialog opens on the list, so that Return
  // is OK's and typed letters look for a template.
  SetActiveControl(lvTemplates);
  OnShow = [this](TObject* s) { OnFormShow(s); };
  aeIdle = new TApplicationEvents(this);
  aeIdle->OnIdle = [this](TObject* s, bool& done) { OnIdle(s, done); };
}

TNewViewDialog::~TNewViewDialog() {
  lvTemplates->OnSelectItem = nullptr;
  aeIdle->OnIdle = nullptr;
  if (IRegistryService* settings = Settings()) {
    const CSettingsUpdate update(settings);
    settings->SetNumeric(kSettingsKey, u"Width", Width());
    settings->SetNumeric(kSettingsKey, u"Height", Height());
    settings->SetString(kSettingsKey, u"ViewStyle", lvTemplates->ViewStyle() == vsIcon ? u"Icon" : u"List");
  }
}

void TNewViewDialog::BuildImages() {
  FLargeImages = std::make_unique<TImageList>(nullptr);
  FSmallImages = std::make_unique<TImageList>(nullptr);
  FillTemplateImages(*FLargeImages, *FSmallImages, kImageCount, DrawTemplateImage);
}

void TNewViewDialog::BuildTop() {
  pnlTop = MakePanel(this, this, u"pnlTop", 0, 0, kMinWidth, kTopHeight);
  pnlTop->SetAlign(alTop);
  const TViewStyleButtons buttons =
      MakeViewStyleButtons(this, pnlTop, kMinWidth, 1, 2, [this](TObject* s) { OnViewStyleClick(s); });
  btnLargeIcons = buttons.largeIcons;
  btnList = buttons.list;

  const TTemplateListBand band = MakeTemplateListBand(this, kMinWidth, kTopHeight, *FLargeImages, *FSmallImages);
  pnlList = band.list;
  pnlCategories = band.categories;
  cbCategories = band.categoryBox;
  lvTemplates = band.templates;
  cbCategories->OnChange = [this](TObject* s) { OnCategoriesChange(s); };
  pnlCategories->SetVisible(false);
  lvTemplates->SetOverlay(1, 2);
  lvTemplates->SetOverlay(2, 3);
  lvTemplates->SetViewStyle(vsReport);
  lvTemplates->SetSortType(stText);
  lvTemplates->OnDblClick = [this](TObject* s) { OnListDblClick(s); };
}

void TNewViewDialog::BuildDetails() {
  gbDetails = MakeControl<TGroupBox>(this, this, u"gbDetails", 8, 0, kMinWidth - 16, kDetailsHeight);
  gbDetails->SetAlign(alBottom);
  gbDetails->SetCaption(u"Details");
  lblOpenFolder = MakeLabel(this, gbDetails, u"lblOpenFolder", u"Open folder containing template", 12, 20);
  lblOpenFolder->Font().SetColor(clBlue);
  lblOpenFolder->OnClick = [this](TObject* s) { OnLinkClick(s); };
  lblOpenFolder->OnMouseEnter = [this](TObject*) {
    if (!lblOpenFolder->Enabled()) return;
    lblOpenFolder->Font().SetStyle(fsUnderline);
    lblOpenFolder->SetCursor(crHandPoint);
  };
  lblOpenFolder->OnMouseLeave = [this](TObject*) {
    lblOpenFolder->Font().SetStyle(0);
    lblOpenFolder->SetCursor(crDefault);
  };
  TLabel** values[] = {&lblCreatedValue, &lblCreatedByValue, &lblLocationValue};
  const char16_t* captions[] = {u"Created:", u"Created by:", u"Location:"};
  const char16_t* names[] = {u"lblCreatedValue", u"lblCreatedByValue", u"lblLocationValue"};
  const char16_t* initial[] = {u"<created here>", u"<created by here>", u"<location here>"};
  for (int row = 0; row < 3; ++row) {
    MakeLabel(this, gbDetails, (std::u16string(names[row]) + u"Caption").c_str(), captions[row], 12, 42 + row * 20);
    *values[row] = MakeLabel(this, gbDetails, names[row], initial[row], 88, 42 + row * 20);
  }
  MakeLabel(this, gbDetails, u"lblDescription", u"Description:", 260, 42);
  mmDescription = MakeControl<TMemo>(this, gbDetails, u"mmDescription", 340, 40, kMinWidth - 16 - 352, 80);
  mmDescription->SetAnchors(akLeft | akTop | akRight | akBottom);
  mmDescription->SetReadOnly(true);
  // A description longer than the box scrolls instead of being cut at the bottom.
  mmDescription->SetScrollBars(ssVertical);
  mmDescription->Lines().SetText(u"<description>");
}

void TNewViewDialog::BuildButtons() {
  pnlButtons = MakePanel(this, this, u"pnlButtons", 0, kMinHeight - kButtonsHeight, kMinWidth, kButtonsHeight);
  pnlButtons->SetAlign(alBottom);
  btnOk = MakeButton(this, pnlButtons, u"btnOk", u"OK", kMinWidth - 256, 8, mrOk, EButtonRole::Default);
  btnHelp = MakeButton(this, pnlButtons, u"btnHelp", u"Help", kMinWidth - 174, 8, mrNone);
  btnCancel = MakeButton(this, pnlButtons, u"btnCancel", u"Cancel", kMinWidth - 92, 8, mrCancel, EButtonRole::Cancel);
  for (TButton* button : {btnOk, btnHelp, btnCancel}) button->SetAnchors(akRight | akBottom);
  btnOk->SetEnabled(false);
  btnOk->OnClick = [this](TObject* s) { OnOkClick(s); };
  btnHelp->SetVisible(false);
  btnHelp->SetEnabled(false);
  btnHelp->OnClick = [this](TObject* s) { OnHelpClick(s); };
}

void TNewViewDialog::Setup() {
  if (IRegistryService* settings = Settings()) {
    const CSettingsUpdate update(settings);
    const int width = ReadSettingInt(settings, kSettingsKey, u"Width", kMinWidth);
    const int height = ReadSettingInt(settings, kSettingsKey, u"Height", kMinHeight);
    SetConstraints({kMinWidth, kMinHeight, 0, 0});
    SetBounds(Left(), Top(), width, height);
    const bool icons = std::u16string(settings->GetString(kSettingsKey, u"ViewStyle", u"List")) == u"Icon";
    SetViewStyleOf(icons ? *btnLargeIcons : *btnList);
    (icons ? btnLargeIcons : btnList)->SetDown(true);
  }
  lvTemplates->SetMultiSelect(FState && FState->GetAllowMultiSelect());
}

int TNewViewDialog::ImageIndexOfKey(const std::u16string& key) {
  static constexpr std::pair<const char16_t*, int> kKinds[] = {
      {u"Process Map", 4},  {u"Ballot", 5}, {u"Brainstorm", 6},        {u"Project", 7},
      {u"Presentation", 8}, {u"Form", 9},   {u"Value Stream Map", 10},
  };
  for (const auto& [name, image] : kKinds)
    if (key.find(name) != std::u16string::npos) return image;
  return 0;
}

std::u16string TNewViewDialog::NormalizeCategories(const std::u16string& text, std::vector<std::u16string>* parts) {
  std::vector<std::u16string> tokens;
  groundwork::Split(text.c_str(), tokens, u";", /*skipEmpty=*/false);
  std::u16string normalized;
  for (const std::u16string& token : tokens) {
    const std::u16string part = groundwork::Trim(token.c_str());
    if (part.empty()) continue;
    if (parts) parts->push_back(part);
    normalized += u";" + part;
  }
  return normalized.empty() ? normalized : normalized + u";";
}

std::unique_ptr<CListNodeData> TNewViewDialog::ReadTemplate(const std::u16string& path) {
  auto record = std::make_unique<CListNodeData>();
  record->path = path;
  record->fileName = groundwork::ExtractFileName(path);
  CDocumentProperties summary;
  if (summary.Open(path.c_str())) {
    record->created = summary.GetCreated();
    record->createdBy = summary.GetCreatedBy();
    record->description = summary.GetDescription();
    record->templateKey = summary.GetTemplateKey();
    record->categories = summary.GetCategory();
  }
  if (ITemplateService* service = AvailableTemplateService())
    record->location = OriginOf(service->FindTemplateLocation(path.c_str()));
  if (!record->categories.empty()) AddCategoriesOf(record->categories);
  record->categories = NormalizeCategories(record->categories, nullptr);
  return record;
}

void TNewViewDialog::AddCategoriesOf(const std::u16string& text) {
  std::vector<std::u16string> parts;
  NormalizeCategories(text, &parts);
  for (std::u16string& part : parts)
    if (std::find(FCategories.begin(), FCategories.end(), part) == FCategories.end())
      FCategories.push_back(std::move(part));
}

void TNewViewDialog::AddItem(CListNodeData& record) {
  TListItem* item = lvTemplates->Items().Add();
  item->SetCaption(WithoutExtension(record.fileName));
  item->SetData(&record);
  item->SetOverlayIndex(record.location);
  item->SetImageIndex(ImageIndexOfKey(record.templateKey));
  if (lvTemplates->GroupView()) item->SetGroupID(record.location);
}

void TNewViewDialog::OnFormShow(TObject*) {
  if (!AvailableTemplateService() || !FState || !FState->GetTemplates()) return;
  lvTemplates->SetGroupView(true);
  for (auto [header, id] : {std::pair{u"Personal", 1}, std::pair{u"Workgroup", 2}, std::pair{u"Standard", 0}}) {
    TListGroup* group = lvTemplates->AddGroup();
    group->SetHeader(header);
    group->SetGroupID(id);
    group->SetHeaderAlign(taLeftJustify);
  }
  lvTemplates->Items().BeginUpdate();
  for (const std::u16string& path : *FState->GetTemplates()) {
    FRecords.push_back(ReadTemplate(path));
    AddItem(*FRecords.back());
  }
  lvTemplates->Items().EndUpdate();
  lvTemplates->Column(0)->SetWidth(-1);
  if (!FCategories.empty()) FillCategoryList();
  if (lvTemplates->Items().Count() == 0) {
    ShowDetails(nullptr);
    return;
  }
  lvTemplates->Items().Item(0)->SetFocused(true);
  // The first template is chosen before the dialog takes any key, so that keys typed while
  // it opens (Down, Return) act on the list as it will stay, with OK ready for Return.
  lvTemplates->OnSelectItem = [this](TObject* s, TListItem* item, bool selected) { OnSelectItem(s, item, selected); };
  SelectFirstByOrigin();
  btnOk->SetEnabled(lvTemplates->SelCount() > 0);
}

void TNewViewDialog::FillCategoryList() {
  TStrings& items = cbCategories->Items();
  items.Clear();
  items.AddObject(u"All", reinterpret_cast<TObject*>(std::intptr_t{kTagAll}));
  items.AddObject(u"Uncategorized", reinterpret_cast<TObject*>(std::intptr_t{kTagUncategorized}));
  for (const std::u16string& name : FCategories) items.Add(name);
  cbCategories->SetItemIndex(0);
  pnlCategories->SetVisible(true);
}

void TNewViewDialog::OnIdle(TObject*, bool&) {
  const bool any = lvTemplates->SelCount() > 0;
  btnOk->SetEnabled(any);
  lblOpenFolder->SetEnabled(any);
}

void TNewViewDialog::SelectFirstByOrigin() {
  TListItems& items = lvTemplates->Items();
  for (int i = 0; i < items.Count(); ++i) items.Item(i)->SetSelected(false);
  for (ETemplateOrigin origin : {toPersonal, toWorkgroup, toStandard})
    for (int i = 0; i < items.Count(); ++i)
      if (static_cast<CListNodeData*>(items.Item(i)->Data())->location == origin) {
        items.Item(i)->SetSelected(true);
        items.Item(i)->SetFocused(true);
        lvTemplates->MakeVisible(items.Item(i));
        return;
      }
}

void TNewViewDialog::ShowDetails(const CListNodeData* record) {
  if (!record) {
    for (TLabel* label : {lblCreatedValue, lblCreatedByValue, lblLocationValue}) label->SetCaption(u"");
    mmDescription->Lines().SetText(u"");
    return;
  }
  lblCreatedByValue->SetCaption(record->createdBy);
  lblCreatedValue->SetCaption(FormatCreatedDate(record->created, ETimeShown::Hidden));
  lblLocationValue->SetCaption(OriginName(record->location));
  mmDescription->Lines().SetText(record->description);
}

void TNewViewDialog::OnSelectItem(TObject*, TListItem* Item, bool Selected) {
  ShowDetails(Selected && Item ? static_cast<const CListNodeData*>(Item->Data()) : nullptr);
  btnOk->SetEnabled(true);  // the next idle pass corrects it
}

void TNewViewDialog::OnCategoriesChange(TObject*) {
  const int index = cbCategories->ItemIndex();
  if (index < 0) return;
  const std::u16string framed = u";" + cbCategories->Items().Strings(index) + u";";
  lvTemplates->Items().BeginUpdate();
  lvTemplates->Items().Clear();
  for (const auto& record : FRecords) {
    const bool listed = index == 0   ? true
                        : index == 1 ? record->categories.empty()
                                     : record->categories.find(framed) != std::u16string::npos;
    if (listed) AddItem(*record);
  }
  lvTemplates->Items().EndUpdate();
  lvTemplates->Column(0)->SetWidth(-1);
  if (lvTemplates->Items().Count() > 0) lvTemplates->Items().Item(0)->SetSelected(true);
}

void TNewViewDialog::SetViewStyleOf(TSpeedButton& button) {
  lvTemplates->SetViewStyle(button.Tag() == 1 ? vsIcon : vsReport);
}

void TNewViewDialog::OnViewStyleClick(TObject* Sender) {
  if (auto* button = dynamic_cast<TSpeedButton*>(Sender)) SetViewStyleOf(*button);
}

CListNodeData* TNewViewDialog::SelectedRecord() const {
  TListItem* item = lvTemplates->Selected();
  return item ? static_cast<CListNodeData*>(item->Data()) : nullptr;
}

void TNewViewDialog::OnOkClick(TObject*) {
  if (!SelectedRecord() || !FState) return;
  TListItems& items = lvTemplates->Items();
  for (int i = 0; i < items.Count(); ++i)
    if (items.Item(i)->Selected())
      FState->AddSelectedTemplate(static_cast<CListNodeData*>(items.Item(i)->Data())->path);
}

void TNewViewDialog::OnListDblClick(TObject*) {
  TListItem* item = lvTemplates->ItemFocused();
  if (!item || !item->Selected()) item = lvTemplates->Selected();
  if (!item || !FState) return;
  FState->AddSelectedTemplate(static_cast<CListNodeData*>(item->Data())->path);
  SetModalResult(mrOk);
}

void TNewViewDialog::OnLinkClick(TObject*) {
  const CListNodeData* record = SelectedRecord();
  if (!record) return;
  std::u16string folder = groundwork::ExtractFilePath(record->path);
  if (ITemplateService* service = AvailableTemplateService();
      service && folder == service->GetTemplateFolder(ITemplateService::eLocalWorkgroupTemplates))
    folder = service->GetTemplateFolder(ITemplateService::eWorkgroupTemplates);
  ShellExecuteFile(folder, u"", 1, u"open");
}

void TNewViewDialog::OnHelpClick(TObject*) { Application->HelpContext(HelpContext()); }

bool TNewViewDialog::CancelHelp(WORD, std::intptr_t, bool& CallHelp) {
  CallHelp = IsHelpRequestAllowed();
  return !CallHelp;
}
