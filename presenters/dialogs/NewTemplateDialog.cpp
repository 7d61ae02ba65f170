/*
 * Connects a template reply to the window that shows it. The constructor loads size and view
 * style, SetBinding pushes them to the window and then fetches the templates, the user's choices
 * come back through the setters, and Commit leaves the chosen id in the shared state. Failures
 * travel as message ids, with 0 meaning there is nothing to show. The models that SetBinding
 * selects come from m_collection, which therefore has to stay in place while they are in use.
 */
#include "presenters/dialogs/NewTemplateDialog.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "dashlink/Proxies.h"
#include "platform/base/Saturate.h"
#include "presenters/PresentersStrings.h"
#include "presenters/application/UICallbacks.h"
#include "servicehub/RegistryService.h"

namespace presenters {

namespace {

constexpr char16_t kWindowKey[] = u"General\\Windows\\NewTemplate";
constexpr char16_t kIconStyle[] = u"Icon";
constexpr char16_t kListStyle[] = u"List";

struct TypeMessage {
  const char16_t* type;
  int message;
};

// clang-format off
constexpr std::array<TypeMessage, 10> kNoTemplateMessages{{
    {u"Project", 29004},
    {u"Value Stream Map", 29005},
    {u"Process Map", 29006},
    {u"Brainstorm\\Idea Map", 29007},
    {u"Brainstorm\\CT Tree", 29008},
    {u"Brainstorm\\Fishbone", 29009},
    {u"Form", 29010},
    {u"Form\\Analysis Capture", 29011},
    {u"Ballot", 29012},
    {u"Presentation", 29013},
}};
// clang-format on

// The failed replies that have a message of their own; 0 for the others.
int TemplateRequestErrorMessage(double code) {
  if (code == kDashEmptyReply) return 29001;
  if (code == kDashAuthorizationFailed) return 29002;
  if (code == kDashUnexpectedReply) return 29003;
  return 0;
}

// A stored size in 96-dpi pixels: NaN is the default; held to [minimum, kMaxStoredWindowSize].
double StoredSize(IRegistryService* settings, const char16_t* item, int minimum) {
  const double stored = settings->GetNumeric(kWindowKey, item, minimum);
  // NaN has to be caught before the clamp: its comparisons are all false, so std::clamp would hand
  // it back unchanged. For the width, a stored 100 becomes 593 and a stored 5000000 becomes 32767.
  if (std::isnan(stored)) return minimum;
  return std::clamp(stored, static_cast<double>(minimum), kMaxStoredWindowSize);
}

}  // namespace

CTessarinNewTemplateDialogViewModel::CTessarinNewTemplateDialogViewModel(CTessarinNewTemplateDialogState* state)
    : m_state(state) {
  InitializeViewSettings();
}

// The settings are written however the dialog ended, with or without a Commit. The state is still
// read here, so it must be alive.
CTessarinNewTemplateDialogViewModel::~CTessarinNewTemplateDialogViewModel() { SaveViewSettings(); }

void CTessarinNewTemplateDialogViewModel::InitializeViewSettings() {
  // The 96.0 keeps the division in floating point: 120 dpi gives 1.25 rather than 1. At 144 dpi
  // the scale is 1.5, so a stored width of 600 becomes 900 pixels.
  const double scale = m_state->GetScreenInfoProvider()->GetPixelsPerInch() / 96.0;
  IRegistryService* settings = m_state->GetRegistryService();
  // The named object lives until the function returns, so it spans all the reads below.
  const CSettingsUpdate update(settings);
  m_width = platform::TruncatedInt(StoredSize(settings, u"Width", kNewTemplateMinimumWidth) * scale);
  m_height = platform::TruncatedInt(StoredSize(settings, u"Height", kNewTemplateMinimumHeight) * scale);
  m_minimumWidth = platform::TruncatedInt(kNewTemplateMinimumWidth * scale);
  m_minimumHeight = platform::TruncatedInt(kNewTemplateMinimumHeight * scale);
  const std::u16string style = settings->GetString(kWindowKey, u"ViewStyle", kListStyle);
  // Any stored text other than exactly "Icon" selects the list.
  m_viewStyle = style == kIconStyle ? ntvsLargeIcons : ntvsList;
}

void CTessarinNewTemplateDialogViewModel::SaveViewSettings() {
  // The inverse of the scale used when loading: at 144 dpi a width of 900 pixels is stored as 600.
  const double factor = 96.0 / m_state->GetScreenInfoProvider()->GetPixelsPerInch();
  IRegistryService* settings = m_state->GetRegistryService();
  const CSettingsUpdate update(settings);
  settings->SetNumeric(kWindowKey, u"Width", m_width * factor);
  settings->SetNumeric(kWindowKey, u"Height", m_height * factor);
  settings->SetString(kWindowKey, u"ViewStyle", m_viewStyle == ntvsLargeIcons ? kIconStyle : kListStyle);
}

void CTessarinNewTemplateDialogViewModel::SetBinding(INewTemplateDialog* dialog) {
  m_dialog = dialog;
  // Size and view style are set before the fetch, so the window has them even when no templates
  // arrive.
  m_dialog->SetSize(m_minimumWidth, m_minimumHeight, m_width, m_height);
  m_dialog->SetViewStyle(m_viewStyle);
  if (const int message = InitializeTemplateCollection()) {
    m_dialog->ShowError(LoadPresentersString(message));
    m_dialog->SetCreated(u"");
    m_dialog->SetCreatedBy(u"");
    m_dialog->SetDescription(u"");
    m_dialog->SetOkEnabled(false);
    return;
  }
  // A failure without a message of its own leaves the dialog as it is: empty, OK disabled.
  if (!m_collection) return;
  const CategoryList& categories = m_collection->GetCategories();
  // With exactly two categories the category list is hidden and never filled; for any other count
  // it is filled before it is shown.
  if (categories.size() == 2) {
    m_dialog->SetCategoriesVisible(false);
  } else {
    m_dialog->SetCategories(categories);
    m_dialog->SetCategoriesVisible(true);
  }
  // Assigned before the window is told, so a window that reports this selection back through
  // SetSelectedCategory meets the early return there and the list is not filled twice.
  m_selectedCategory = m_collection->GetDefaultCategory();
  const TemplateList* templates = m_collection->GetTemplatesForCategory(m_selectedCategory->GetId());
  CTemplateInfoViewModel* selected = m_collection->GetDefaultTemplateForCategory(m_selectedCategory->GetId());
  if (templates && !templates->empty() && selected) {
    m_dialog->SetSelectedCategory(m_selectedCategory);
    SetTemplates(selected, templates);
  }
}

// A result of 0 does not by itself mean success: a missing response and a failure without its own
// message return it too. SetBinding tells these apart by whether m_collection was set.
int CTessarinNewTemplateDialogViewModel::InitializeTemplateCollection() {
  std::unique_ptr<ITemplateResponse> response(m_state->GetTemplateProxy()->GetTemplates(
      m_state->GetDashboardUrl().c_str(), m_state->GetTemplateType().c_str()));
  if (!response) return 0;
  if (!response->GetSucceeded()) return TemplateRequestErrorMessage(response->GetErrorCode());
  std::vector<CTemplateInfo*> records;
  response->GetTemplateMetadata(records);
  // The reply hands out bare pointers; wrapping them here takes ownership, which then moves into
  // the collection. An empty reply never creates one.
  std::vector<std::unique_ptr<CTemplateInfo>> owned(records.begin(), records.end());
  if (owned.empty()) return GetNoTemplateFoundErrorCode(m_state->GetTemplateType());
  m_collection = std::make_unique<CTemplateCollectionViewModel>(std::move(owned));
  return 0;
}

int CTessarinNewTemplateDialogViewModel::GetNoTemplateFoundErrorCode(const std::u16string& templateType) {
  for (const TypeMessage& entry : kNoTemplateMessages)
    if (templateType == entry.type) return entry.message;
  // The fallback is the table's first row, so "Project" must stay first. The match covers the
  // whole text and its case: "Form\Analysis Capture" gives 29011 and not the 29010 of "Form",
  // while "form" ends up here with 29004.
  return kNoTemplateMessages.front().message;
}

void CTessarinNewTemplateDialogViewModel::SetSelectedCategory(CCategoryInfoViewModel* category) {
  // Choosing the current category again keeps the selected template instead of going back to the
  // category's default.
  if (category == m_selectedCategory || !m_collection || !category) return;
  m_selectedCategory = category;
  SetTemplates(m_collection->GetDefaultTemplateForCategory(category->GetId()),
               m_collection->GetTemplatesForCategory(category->GetId()));
}

void CTessarinNewTemplateDialogViewModel::SetTemplates(CTemplateInfoViewModel* selected,
                                                       const TemplateList* templates) {
  // The window takes a reference, so a category without a list needs an empty one to point at.
  static const TemplateList kNone;
  if (m_dialog) {
    // The list goes first so that the selected row is already in it when the selection is set.
    m_dialog->SetTemplates(templates ? *templates : kNone);
    m_dialog->SetSelectedTemplate(selected);
  }
  SetSelectedTemplate(selected);
}

void CTessarinNewTemplateDialogViewModel::SetSelectedTemplate(CTemplateInfoViewModel* model) {
  // The selection starts as null, so a first call with null leaves the detail texts and the OK
  // button untouched.
  if (model == m_selectedTemplate) return;
  m_selectedTemplate = model;
  if (!m_dialog) return;
  m_dialog->SetCreated(model ? model->GetCreated() : u"");
  m_dialog->SetCreatedBy(model ? model->GetCreatedBy() : u"");
  m_dialog->SetDescription(model ? model->GetDescription() : u"");
  // OK follows the selection, matching Commit, which does nothing without a selected template.
  m_dialog->SetOkEnabled(model != nullptr);
}

void CTessarinNewTemplateDialogViewModel::SetViewStyle(ENewTemplateDialogViewStyle style) {
  if (style == m_viewStyle) return;
  m_viewStyle = style;
  if (m_dialog) m_dialog->SetViewStyle(style);
}

void CTessarinNewTemplateDialogViewModel::SetSize(int width, int height) {
  // Only the remembered size changes; the window is not called. A call with 500 by 800 keeps 593
  // by 800.
  m_width = std::max(width, kNewTemplateMinimumWidth);
  m_height = std::max(height, kNewTemplateMinimumHeight);
}

void CTessarinNewTemplateDialogViewModel::Commit() {
  if (!m_selectedTemplate) return;
  // The id is stored before the window closes, so the state already holds the answer when the
  // dialog ends.
  m_state->SetSelectedTemplate(m_selectedTemplate->GetId());
  if (m_dialog) m_dialog->CloseDialog();
}

}  // namespace presenters
