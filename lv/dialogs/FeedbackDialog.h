#pragma once
// The feedback dialog: the user's suggestion, with optional name, organization and contact,
// posted to the feedback server with a few facts about the program and the screen, and the
// context the main window gives (the active tool). Only a server's 200 closes the dialog
// with OK; every failure shows the numbered failure message and keeps what was typed, so it
// can be sent again. Escape in the memo closes it without sending. The link opens the support
// page in the desktop's browser. Nothing typed is logged or stored. User-interface thread only.

#include <string>

#include "platform/vcl/Forms.h"

namespace vcl {
class TButton;
class TEdit;
class TImage;
class TLabel;
class TMemo;
class TPanel;
}  // namespace vcl
class TVersionData;

// Where feedback goes, the support page and the address named when sending fails; the
// shared settings may name another server under kFeedbackSettingsKey.
inline constexpr char16_t kFeedbackAddress[] = u"https://feedback.lumivane.app/submit";
inline constexpr char16_t kSupportAddress[] = u"https://www.lumivane.app/support/";
inline constexpr char16_t kFeedbackMailAddress[] = u"feedback@lumivane.app";
inline constexpr char16_t kFeedbackSettingsKey[] = u"General\\Feedback";
inline constexpr char16_t kFeedbackSettingsValue[] = u"Address";
inline constexpr int kFeedbackMaxLength = 16384, kContactMaxLength = 200;

class TFeedbackDialog : public vcl::TForm {
 public:
  explicit TFeedbackDialog(vcl::TComponent* owner);

  // Kept in lower case; sent as the request's context.
  void SetContext(const std::u16string& context);
  const std::u16string& Context() const { return m_context; }

  vcl::TLabel* lblInstructions = nullptr;
  vcl::TMemo* mleFeedback = nullptr;
  vcl::TLabel* lblOptional = nullptr;
  vcl::TLabel *lblName = nullptr, *lblOrganization = nullptr, *lblContact = nullptr;
  vcl::TEdit *ebName = nullptr, *ebOrganization = nullptr, *ebContact = nullptr;
  vcl::TPanel* pnlSupportHint = nullptr;
  vcl::TLabel* lblTechSupport = nullptr;
  vcl::TButton* btnOk = nullptr;
  vcl::TButton* btnClose = nullptr;
  TVersionData* vdInfo = nullptr;

 private:
  void CreateControls();
  void CreateSupportHint();
  void OnSendClick();
  void OnMemoKeyDown(WORD& key);
  std::string FeedbackServer() const;

  std::u16string m_context;
};
