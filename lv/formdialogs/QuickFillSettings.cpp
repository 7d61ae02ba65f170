#include "lv/formdialogs/QuickFillSettings.h"

#include <algorithm>

#include "core/forms/DataSrcNames.h"
#include "core/forms/FormCtrlDataValidation.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/diagram/FormIdle.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/formdialogs/FormDialogFrame.h"
#include "lv/formdialogs/SharedDataDialog.h"
#include "lv/viewbase/ShellUtil.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/Utf.h"
#include "platform/vcl/SystemFacts.h"

using namespace vcl;
using Map = CHtmlElementProperties;

namespace {

constexpr int kPanelTop = 40, kPanelWidth = 420, kPanelHeight = 200, kHintHeight = 64, kLongHintHeight = 110;
constexpr int kInformationIcon = 104;
constexpr char16_t kItemEnd = u';';

// Storage form to the user's number form; a text that is no number stays as it is.
std::u16string Converted(const std::u16string& text, EFormCtrlDataType type, bool toUser) {
  if (type == eCtrlDataTypeText) return text;
  std::u16string out;
  const bool done = toUser ? groundwork::RawToUser(text.c_str(), out) : groundwork::UserToRaw(text.c_str(), out);
  return done ? out : text;
}

}  // namespace

TQuickFillPage::TQuickFillPage(TComponent* owner, TTabSheet* page) : tsQuickFill(page), m_owner(owner) {
  cbQuickFill = MakeControl<TComboBox>(owner, page, u"cbQuickFill", 80, 8, 200, 21);
  cbQuickFill->SetStyle(csDropDownList);
  MakeLabel(owner, page, u"lblQuickFill", u"&Options:", 8, 12)->SetFocusControl(cbQuickFill);
  pnlQuickFillNone = MakeOptionPanel(u"pnlQuickFillNone", "IDT_QUICKFILL_HINT", kLongHintHeight);
  pnlQuickFillColumn = MakeOptionPanel(u"pnlQuickFillColumn", "IDT_QUICKFILL_COLUMN_HINT", kHintHeight);
  imgQuickFillColumnPreview = MakeControl<TImage>(owner, pnlQuickFillColumn, u"imgQuickFillColumnPreview", 8, 4, 200,
                                                  kPanelHeight - kHintHeight - 12);
  pnlQuickFillDataSrc = MakeOptionPanel(u"pnlQuickFillDataSrc", "IDT_QUICKFILL_DATASRC_HINT", kHintHeight);
  ebQuickFillDataSrc = MakeControl<TEdit>(owner, pnlQuickFillDataSrc, u"ebQuickFillDataSrc", 8, 8, 280, 21);
  ebQuickFillDataSrc->SetReadOnly(true);
  btnQuickFillDataSrc = MakeControl<TButton>(owner, pnlQuickFillDataSrc, u"btnQuickFillDataSrc", 296, 6, 110, 25);
  btnQuickFillDataSrc->SetCaption(u"Data &Source...");
  btnQuickFillDataSrc->OnClick = [this](TObject*) { OnQuickFillDataSrcClick(); };
  pnlQuickFillCustom = MakeOptionPanel(u"pnlQuickFillCustom", "IDT_QUICKFILL_CUSTOM_HINT", kHintHeight);
  BuildCustomPanel();
  frmIdle = new TFormIdle(owner);
  frmIdle->SetName(u"frmIdle");
  frmIdle->OnIdle = [this](TObject*) { UpdateListButtons(); };
  cbQuickFill->OnChange = [this](TObject*) { Update(m_store); };
}

TQuickFillPage::~TQuickFillPage() {
  cbQuickFill->OnChange = nullptr;
  frmIdle->OnIdle = nullptr;
}

// A panel of one option with its hint box (the icon and the read-only rich text) below.
TPanel* TQuickFillPage::MakeOptionPanel(const char16_t* name, const char* hintResource, int hintHeight) {
  TPanel* panel = MakePanel(m_owner, tsQuickFill, name, 4, kPanelTop, kPanelWidth, kPanelHeight);
  TPanel* hint = MakePanel(m_owner, panel, (std::u16string(name) + u"Hint").c_str(), 4, kPanelHeight - hintHeight - 4,
                           kPanelWidth - 8, hintHeight);
  hint->SetColor(clInfoBk);
  auto* icon = MakeControl<TImage>(m_owner, hint, (std::u16string(name) + u"Icon").c_str(), 6, 6, 16, 16);
  icon->Picture().SetGraphic(SystemIcon(kInformationIcon));
  auto* text = MakeControl<TRichEdit>(m_owner, hint, (std::u16string(name) + u"Text").c_str(), 28, 4, kPanelWidth - 44,
                                      hintHeight - 8);
  text->SetReadOnly(true);
  text->SetBorderStyle(TBorderStyle::bsNone);
  text->SetColor(clInfoBk);
  SetEditTextOrRtf(platform::ToUtf8(LoadTextResource(hintResource, "TEXT")), *text);
  return panel;
}

void TQuickFillPage::BuildCustomPanel() {
  mmQuickFillCustomList =
      MakeControl<TRichEdit>(m_owner, pnlQuickFillCustom, u"mmQuickFillCustomList", 8, 22, 280, kPanelHeight - 96);
  mmQuickFillCustomList->SetPlainText(true);
  mmQuickFillCustomList->SetWordWrap(false);
  mmQuickFillCustomList->SetScrollBars(ssBoth);
  mmQuickFillCustomList->OnKeyPress = [this](TObject*, char16_t& key) {
    if (key != 27) return;
    if (auto* form = dynamic_cast<TCustomForm*>(m_owner)) form->SetModalResult(mrCancel);
  };
  MakeLabel(m_owner, pnlQuickFillCustom, u"lblCustomList", u"&Custom list items:", 8, 4)
      ->SetFocusControl(mmQuickFillCustomList);
  const struct {
    const char16_t *name, *hint, *glyph;
  } buttons[] = {{u"btnCustomQFUp", u"Move Up", u"\u25B2"},
                 {u"btnCustomQFDown", u"Move Down", u"\u25BC"},
                 {u"btnCustomQFDelete", u"Delete", u"X"}};
  TBitBtn** made[] = {&btnCustomQFUp, &btnCustomQFDown, &btnCustomQFDelete};
  for (int i = 0; i < 3; ++i) {
    auto* button = MakeControl<TBitBtn>(m_owner, pnlQuickFillCustom, buttons[i].name, 296, 22 + 30 * i, 25, 25);
    button->SetCaption(buttons[i].glyph);
    button->SetHint(buttons[i].hint);
    button->SetShowHint(true);
    button->SetTag(i);
    button->OnClick = [this](TObject* s) { OnCustomQFBtnClick(s); };
    *made[i] = button;
  }
}

void TQuickFillPage::SetOptions(const CHtmlElementProperties* context) {
  m_options = {CFormTextBoxProxy::eQuickFillNone};
  if (context && Map::HasProperty(*context, u"repeatrowindex"))
    m_options.push_back(CFormTextBoxProxy::eQuickFillColumn);
  m_options.push_back(CFormTextBoxProxy::eQuickFillSource);
  m_options.push_back(CFormTextBoxProxy::eQuickFillCustom);
  cbQuickFill->Items().Clear();
  const unsigned int texts[] = {IDS_QUICKFILL_NONE, IDS_QUICKFILL_COLUMN, IDS_QUICKFILL_SOURCE, IDS_QUICKFILL_CUSTOM};
  for (EOption option : m_options) cbQuickFill->Items().Add(LoadLvString(texts[option]));
  cbQuickFill->SetItemIndex(0);
}

CFormTextBoxProxy::EQuickFillOption TQuickFillPage::Option() const {
  const int index = cbQuickFill->ItemIndex();
  return index >= 0 && index < static_cast<int>(m_options.size()) ? m_options[index]
                                                                  : CFormTextBoxProxy::eQuickFillNone;
}

CQuickFillSetting ParseQuickFillSetting(const std::u16string& stored) {
  CQuickFillSetting setting;
  const size_t colon = stored.find(u':');
  const std::u16string word = stored.substr(0, colon);
  const std::u16string rest = colon == std::u16string::npos ? u"" : stored.substr(colon + 1);
  if (word == u"column") setting.option = CFormTextBoxProxy::eQuickFillColumn;
  if (word == u"source") {
    setting.option = CFormTextBoxProxy::eQuickFillSource;
    setting.path = rest;
  }
  if (word == u"custom") {
    setting.option = CFormTextBoxProxy::eQuickFillCustom;
    for (size_t start = 0, end; start < rest.size(); start = end + 1) {
      end = std::min(rest.find(kItemEnd, start), rest.size());
      setting.items.push_back(rest.substr(start, end - start));
    }
  }
  return setting;
}

void TQuickFillPage::Read(const std::u16string& stored, EFormCtrlDataType type) {
  if (m_options.empty()) SetOptions(nullptr);
  const CQuickFillSetting setting = ParseQuickFillSetting(stored);
  if (setting.option == CFormTextBoxProxy::eQuickFillSource) m_path = setting.path;
  if (setting.option == CFormTextBoxProxy::eQuickFillCustom) {
    std::u16string text;
    for (const std::u16string& item : setting.items) text += Converted(item, type, /*toUser=*/true) + u"\r";
    mmQuickFillCustomList->SetText(text);
  }
  const auto found = std::find(m_options.begin(), m_options.end(), setting.option);
  cbQuickFill->SetItemIndex(found == m_options.end() ? 0 : static_cast<int>(found - m_options.begin()));
}

void TQuickFillPage::Update(CDataStore* store) {
  m_store = store;
  const EOption option = Option();
  pnlQuickFillNone->SetVisible(option == CFormTextBoxProxy::eQuickFillNone);
  pnlQuickFillColumn->SetVisible(option == CFormTextBoxProxy::eQuickFillColumn);
  pnlQuickFillDataSrc->SetVisible(option == CFormTextBoxProxy::eQuickFillSource);
  pnlQuickFillCustom->SetVisible(option == CFormTextBoxProxy::eQuickFillCustom);
  if (option == CFormTextBoxProxy::eQuickFillSource)
    ebQuickFillDataSrc->SetText(m_path.empty() ? u"" : DataSrcToUIPathName(m_path.c_str(), store));
}

void TQuickFillPage::OnQuickFillDataSrcClick() {
  CHtmlElementProperties map;
  Map::SetProperty(map, u"datasrc", m_path.c_str());
  const EFormCtrlDataType type = DataType ? DataType() : eCtrlDataTypeText;
  const auto dialog = std::make_unique<TSharedDataDialog>(m_owner);
  dialog->SetCaption(LoadLvString(IDS_SELECT_DATA_SOURCE));
  dialog->SetModes(cmSingleValue, fmSingleValues, 0, 0);
  dialog->SetValueKind(type == eCtrlDataTypeInteger ? vkInteger : type == eCtrlDataTypeDecimal ? vkNumeric : vkAny);
  dialog->Setup(&map, u"datasrc", kDataSourceHelpContext);
  if (dialog->ShowModal() == mrOk) m_path = Map::GetProperty(map, u"datasrc");
  Update(m_store);
}

// The paragraphs of the list; the empty one after the last line break is no line.
std::vector<std::u16string> TQuickFillPage::CustomLines() const {
  std::vector<std::u16string> lines;
  TStrings& shown = mmQuickFillCustomList->Lines();
  for (int i = 0; i < shown.Count(); ++i) lines.push_back(shown.Strings(i));
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  if (lines.size() == 1 && lines.back().empty()) lines.clear();
  return lines;
}

// Positions are the control's own: each line's length plus its break.
int TQuickFillPage::CurrentLine() const {
  const std::vector<std::u16string> lines = CustomLines();
  const rtf::RichText& text = mmQuickFillCustomList->Editor().Text();
  const int caret = mmQuickFillCustomList->SelStart();
  for (size_t i = 0; i < lines.size(); ++i) {
    const int start = static_cast<int>(text.PositionOf(i));
    if (caret >= start && caret <= start + static_cast<int>(lines[i].size())) return static_cast<int>(i);
  }
  return -1;
}

void TQuickFillPage::SetCurrentLine(int line) {
  if (line >= 0)
    mmQuickFillCustomList->SetSelStart(
        static_cast<int>(mmQuickFillCustomList->Editor().Text().PositionOf(static_cast<size_t>(line))));
  mmQuickFillCustomList->SetSelLength(0);
  if (mmQuickFillCustomList->CanFocus()) mmQuickFillCustomList->SetFocus();
}

void TQuickFillPage::OnCustomQFBtnClick(TObject* Sender) {
  const auto* button = dynamic_cast<TComponent*>(Sender);
  const int line = CurrentLine();
  std::vector<std::u16string> lines = CustomLines();
  if (!button || line < 0) return;
  int current = line;
  if (button->Tag() == kMoveUp && line > 0) current = line - 1;
  if (button->Tag() == kMoveDown && line + 1 < static_cast<int>(lines.size())) current = line + 1;
  if (button->Tag() == kDelete) {
    lines.erase(lines.begin() + line);
    current = std::min(line, static_cast<int>(lines.size()) - 1);
  } else {
    std::swap(lines[line], lines[current]);
  }
  std::u16string text;
  for (const std::u16string& item : lines) text += item + u"\r";
  mmQuickFillCustomList->SetText(text);
  SetCurrentLine(current);
}

void TQuickFillPage::UpdateListButtons() {
  const int line = CurrentLine();
  const int count = static_cast<int>(CustomLines().size());
  btnCustomQFUp->SetEnabled(line > 0);
  btnCustomQFDown->SetEnabled(line >= 0 && line + 1 < count);
  btnCustomQFDelete->SetEnabled(line >= 0 && count > 0);
}

void TQuickFillPage::Refuse(TPageControl* pages, TWinControl* control, const std::u16string& message) {
  ShowDialogProblem(pages, tsQuickFill, control, message);
}

bool TQuickFillPage::Check(TPageControl* pages, EFormCtrlDataType type, const CFormCtrlDataValidation& validation) {
  const EOption option = Option();
  if (option == CFormTextBoxProxy::eQuickFillSource && m_path.empty()) {
    Refuse(pages, btnQuickFillDataSrc, LoadLvString(IDS_QUICKFILL_NEEDS_SOURCE));
    return false;
  }
  if (option != CFormTextBoxProxy::eQuickFillCustom) return true;
  const std::vector<std::u16string> lines = CustomLines();
  const rtf::RichText& shown = mmQuickFillCustomList->Editor().Text();
  for (size_t i = 0; i < lines.size(); ++i) {
    const size_t semicolon = lines[i].find(kItemEnd);
    if (semicolon == std::u16string::npos) continue;
    mmQuickFillCustomList->SetSelStart(shown.PositionOf(i) + static_cast<int>(semicolon));
    mmQuickFillCustomList->SetSelLength(1);
    std::u16string message = LoadLvString(IDS_QUICKFILL_NOT_ALLOWED);
    groundwork::StringReplace(message, u"%s", u";");
    Refuse(pages, mmQuickFillCustomList, message);
    return false;
  }
  bool anyItem = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::u16string item = groundwork::Trim(lines[i].c_str());
    anyItem = anyItem || !item.empty();
    std::u16string message;
    if (type == eCtrlDataTypeText || item.empty() || validation.Validate(item.c_str(), message, true)) continue;
    mmQuickFillCustomList->SetSelStart(static_cast<int>(shown.PositionOf(i)));
    mmQuickFillCustomList->SetSelLength(static_cast<int>(lines[i].size()));
    Refuse(pages, mmQuickFillCustomList, message);
    return false;
  }
  if (type != eCtrlDataTypeText || anyItem) return true;
  Refuse(pages, mmQuickFillCustomList, LoadLvString(IDS_QUICKFILL_NEEDS_LIST));
  return false;
}

void TQuickFillPage::Write(CFormTextBoxProxy& proxy, EFormCtrlDataType type) const {
  const EOption option = Option();
  proxy.SetQuickFillOption(option);
  if (option == CFormTextBoxProxy::eQuickFillSource) proxy.SetQuickFillDataSrc(m_path.c_str());
  if (option != CFormTextBoxProxy::eQuickFillCustom) return;
  std::vector<std::u16string> items;
  for (const std::u16string& line : CustomLines()) {
    const std::u16string item = groundwork::Trim(line.c_str());
    if (!item.empty()) items.push_back(Converted(item, type, /*toUser=*/false));
  }
  proxy.SetQuickFillCustomList(items);
}
