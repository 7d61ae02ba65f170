#pragma once
// The new-from-template dialog of both editions. The desktop edition's state carries the
// template files found beforehand and the paths the user chose; its window needs no view
// model. The server edition's view model fetches the templates of one kind from the
// template repository, groups them by category, shows the chosen template's details and
// keeps the window's size and view style in the shared settings under
// "General\Windows\NewTemplate" ("Width" and "Height" in 96-dpi pixels, "ViewStyle"
// "Icon" or "List").
//
// Stored sizes are the settings file's and may be anything: NaN reads as the default and
// every size is held to [minimum, kMaxStoredWindowSize] before it is scaled to the screen.

#include <memory>
#include <string>
#include <vector>

#include "presenters/dialogs/TemplateCollectionViewModel.h"

class ITemplateProxy;
class IRegistryService;

namespace presenters {

class IMessageUIHandler;
class IScreenInfoProvider;

class CTraditionalNewTemplateDialogState {
 public:
  explicit CTraditionalNewTemplateDialogState(std::u16string templateType) : m_templateType(std::move(templateType)) {}
  // `templates` is the caller's and must outlive the state.
  CTraditionalNewTemplateDialogState(std::u16string templateType, std::u16string templateName,
                                     const std::vector<std::u16string>* templates, bool allowMultiSelect)
      : m_allowMultiSelect(allowMultiSelect),
        m_templateType(std::move(templateType)),
        m_templateName(std::move(templateName)),
        m_templates(templates) {}
  virtual ~CTraditionalNewTemplateDialogState() = default;

  const std::u16string& GetTemplateType() const { return m_templateType; }
  const std::u16string& GetTemplateName() const { return m_templateName; }
  // Null when the state was built from the type alone.
  const std::vector<std::u16string>* GetTemplates() const { return m_templates; }
  const std::vector<std::u16string>& GetSelectedTemplates() const { return m_selectedTemplates; }
  void AddSelectedTemplate(const std::u16string& path) { m_selectedTemplates.push_back(path); }
  bool GetAllowMultiSelect() const { return m_allowMultiSelect; }
  void SetAllowMultiSelect(bool allow) { m_allowMultiSelect = allow; }

 private:
  bool m_allowMultiSelect = false;
  std::u16string m_templateType;
  std::u16string m_templateName;
  std::vector<std::u16string> m_selectedTemplates;
  const std::vector<std::u16string>* m_templates = nullptr;  // not owned
};

class CTessarinNewTemplateDialogState : public CTraditionalNewTemplateDialogState {
 public:
  // Borrows the proxy, the store and the screen; the creator frees the proxy after the state.
  CTessarinNewTemplateDialogState(std::u16string dashboardUrl, std::u16string templateType, ITemplateProxy* proxy,
                                  IRegistryService* settings, IScreenInfoProvider* screen)
      : CTraditionalNewTemplateDialogState(std::move(templateType)),
        m_proxy(proxy),
        m_settings(settings),
        m_screen(screen),
        m_dashboardUrl(std::move(dashboardUrl)) {}

  ITemplateProxy* GetTemplateProxy() const { return m_proxy; }
  const std::u16string& GetDashboardUrl() const { return m_dashboardUrl; }
  IRegistryService* GetRegistryService() const { return m_settings; }
  IScreenInfoProvider* GetScreenInfoProvider() const { return m_screen; }
  IMessageUIHandler* GetMessageUIHandler() const { return m_messageHandler; }
  void SetMessageUIHandler(IMessageUIHandler* handler) { m_messageHandler = handler; }
  // The chosen template's id; empty until the user commits.
  const std::u16string& GetSelectedTemplate() const { return m_selectedTemplate; }
  void SetSelectedTemplate(const std::u16string& id) { m_selectedTemplate = id; }

 private:
  ITemplateProxy* m_proxy;
  IRegistryService* m_settings;
  IScreenInfoProvider* m_screen;
  IMessageUIHandler* m_messageHandler = nullptr;
  std::u16string m_dashboardUrl;
  std::u16string m_selectedTemplate;
};

enum ENewTemplateDialogViewStyle : int { ntvsList = 0, ntvsLargeIcons = 1 };

// Implemented by the server edition's dialog window.
class INewTemplateDialog {
 public:
  virtual void SetTemplates(const TemplateList& templates) = 0;
  virtual void SetCategories(const CategoryList& categories) = 0;
  virtual void SetSelectedCategory(CCategoryInfoViewModel* category) = 0;
  virtual void SetSelectedTemplate(CTemplateInfoViewModel* model) = 0;
  virtual void SetCreated(const std::u16string& text) = 0;
  virtual void SetCreatedBy(const std::u16string& text) = 0;
  virtual void SetDescription(const std::u16string& text) = 0;
  virtual void SetOkEnabled(bool enabled) = 0;
  virtual void SetCategoriesVisible(bool visible) = 0;
  virtual void SetViewStyle(ENewTemplateDialogViewStyle style) = 0;
  virtual void SetSize(int minimumWidth, int minimumHeight, int width, int height) = 0;
  // The list gives way to an error panel that shows the message.
  virtual void ShowError(const std::u16string& message) = 0;
  // Ends the dialog with OK.
  virtual void CloseDialog() = 0;

 protected:
  ~INewTemplateDialog() = default;
};

inline constexpr int kNewTemplateMinimumWidth = 593;
inline constexpr int kNewTemplateMinimumHeight = 412;
// The largest stored window size taken (96-dpi pixels); larger ones are held to it.
inline constexpr double kMaxStoredWindowSize = 32767;

class CTessarinNewTemplateDialogViewModel {
 public:
  // Reads the view settings; the state is borrowed and outlives the view model.
  explicit CTessarinNewTemplateDialogViewModel(CTessarinNewTemplateDialogState* state);
  // Stores the view settings.
  ~CTessarinNewTemplateDialogViewModel();
  CTessarinNewTemplateDialogViewModel(const CTessarinNewTemplateDialogViewModel&) = delete;
  CTessarinNewTemplateDialogViewModel& operator=(const CTessarinNewTemplateDialogViewModel&) = delete;

  // The window hands itself over when shown: the templates are fetched then.
  void SetBinding(INewTemplateDialog* dialog);
  void SetSelectedCategory(CCategoryInfoViewModel* category);
  // Null when no row is selected.
  void SetSelectedTemplate(CTemplateInfoViewModel* model);
  void SetViewStyle(ENewTemplateDialogViewStyle style);
  // The window's size in pixels when it closes.
  void SetSize(int width, int height);
  // Stores the selected template's id in the state and closes the dialog; nothing without one.
  void Commit();

  // The message of a reply without templates of the type (29004 for a type not known).
  static int GetNoTemplateFoundErrorCode(const std::u16string& templateType);

 private:
  void InitializeViewSettings();
  void SaveViewSettings();
  // 0, or the id of the message that replaces the list.
  int InitializeTemplateCollection();
  void SetTemplates(CTemplateInfoViewModel* selected, const TemplateList* templates);

  CTessarinNewTemplateDialogState* m_state;                    // not owned
  std::unique_ptr<CTemplateCollectionViewModel> m_collection;  // null until templates were loaded
  CTemplateInfoViewModel* m_selectedTemplate = nullptr;        // not owned
  CCategoryInfoViewModel* m_selectedCategory = nullptr;        // not owned
  INewTemplateDialog* m_dialog = nullptr;                      // not owned
  ENewTemplateDialogViewStyle m_viewStyle = ntvsList;
  int m_minimumHeight = 0;
  int m_minimumWidth = 0;
  int m_height = 0;
  int m_width = 0;
};

}  // namespace presenters
