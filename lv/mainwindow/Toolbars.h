#pragma once
// The main window's toolbars and their items: the Standard toolbar and the eight tool
// toolbars carry buttons over the command table's actions, the shape, connector and
// control items whose tags are the kinds to insert, and the boxes (quick format, font,
// size, zoom, metric, slide) and colour buttons that trade values with the views through
// the command router: a box stores the chosen value under its command id and runs the
// command; the view stores its state under the same id and the idle pass copies it back.
// Also which toolbars the active view shows, the saved toolbar positions and the
// full-screen mode of slide shows. The toolbars' pictures are drawn here, once per window.
// User-interface thread only.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lv/viewbase/MainWindowHost.h"
#include "platform/vcl/Controls.h"
#include "servicehub/ViewService.h"

namespace vcl {
class TAction;
class TBasicActionLink;
class TImageList;
class TMenuItem;
class TTBXColorPalette;
class TTBXComboBoxItem;
class TTBXSubmenuItem;
class TTBXToolbar;
class TTBXToolPalette;
}  // namespace vcl
class TMainForm;

// The Quick Format box's text between choices.
inline constexpr char16_t kApplyFormatText[] = u"(Apply a format)";
// The zoom a typed text may ask for, in percent.
inline constexpr int kMinTypedZoom = 10, kMaxTypedZoom = 400;
// The font size a typed text that is no number gives.
inline constexpr int kDefaultFontSize = 8;

// Whether the options ask for the toolbars of inactive tools to be hidden.
enum class EInactiveToolbars { kShow, kHide };
// The font size lists: the start-up's short list or the full one.
enum class EFontSizes { kShort, kFull };

class CMainToolbars {
 public:
  // Fills the window's toolbars (made already) and adds the Standard toolbar; the
  // window's command table must exist for the buttons to have their actions.
  explicit CMainToolbars(TMainForm& window);
  ~CMainToolbars();
  CMainToolbars(const CMainToolbars&) = delete;
  CMainToolbars& operator=(const CMainToolbars&) = delete;

  // The idle pass's copy of the router's values into the boxes.
  void UpdateBoxes();
  // The Quick Format box gets the active view's style names (no style of type 2).
  void RefreshStyleList();
  void FillFontLists(EFontSizes sizes);

  void ApplyToolbarVisibility(EInactiveToolbars inactive);
  // Positions under "\General\Toolbars\<toolbar>" of the shared settings; nothing without them.
  void LoadToolbarPositions();
  void SaveToolbarPositions();
  void SetFullScreenMode(EScreenMode mode);
  EScreenMode ScreenMode() const { return m_screenMode; }

  vcl::TTBXToolbar* tlbStandard = nullptr;
  // The Go To button's menu of the project's own views.
  vcl::TTBXSubmenuItem* tbiGoTo = nullptr;
  vcl::TImageList* imlToolbars = nullptr;  // owned by the window
  vcl::TTBXComboBoxItem *cbZoom = nullptr, *cbSlidesZoom = nullptr;
  vcl::TTBXComboBoxItem *cbStyleName = nullptr, *cbFontName = nullptr, *cbFontSize = nullptr;
  vcl::TTBXComboBoxItem *cbSelectedMetric = nullptr, *cbSlidesSelectPage = nullptr;
  vcl::TTBXSubmenuItem *tbiFlowInsertConnector = nullptr, *tbiVsmInsertConnector = nullptr;
  vcl::TMenuItem* miMetricVariables = nullptr;
  vcl::TTBXToolPalette* tbpFormatShowBorder = nullptr;

  // The handlers the items are wired to (public for the window's own callers and tests).
  void OnShapeItemClick(vcl::TObject* sender, int command);
  void OnConnectorItemClick(vcl::TObject* sender, int command);
  void OnControlItemClick(vcl::TObject* sender);
  void OnShapeItemUpdate(vcl::TAction& action, int command, const std::vector<vcl::TMenuItem*>& items);
  void OnZoomAcceptText(std::u16string& text, bool& accept);
  void OnZoomClick(vcl::TTBXComboBoxItem& combo);
  void OnStandardToolbarVisibleChanged();

 private:
  struct ColorButton;
  void BuildStandard();
  void BuildGoTo();
  void BuildFormatting();
  void BuildColorButton(ColorButton& button, int command, const char16_t* action, const char16_t* defaultName,
                        const char16_t* defaultCaption, vcl::TColor defaultColor, int image);
  void BuildInsertGroups();
  void BuildBrainstormNew();
  void BuildSlides();
  void WireBoxes();
  vcl::TTBXComboBoxItem* MakeCombo(vcl::TTBXToolbar* bar, const char16_t* name, int width, const char16_t* action);
  void ApplyNamedBox(vcl::TTBXComboBoxItem& combo, int command, const char16_t* action);
  void ApplyZoomText(std::u16string_view text);
  vcl::TTBXComboBoxItem* VisibleZoomBox() const;
  void OnColorChange(ColorButton& button);
  void OnColorDefaultClick(ColorButton& button);
  void OnColorUpdate(ColorButton& button);
  void OnListBoxClick(vcl::TTBXComboBoxItem& combo, int command, const char16_t* action);
  void OnListBoxUpdate(vcl::TTBXComboBoxItem& combo, int command);
  void OnYVariablesUpdate();
  void RunAction(const char16_t* name);
  void EnterFullScreen();
  void LeaveFullScreen();

  TMainForm& m_window;
  EScreenMode m_screenMode = EScreenMode::kNormal;
  struct Remembered {
    std::array<bool, 12> visible{};  // the toolbars, the two panels and the status bar
    int windowState = 0;
    int childState = 0;
  } m_remembered;
  struct ColorButton {
    int command = 0;
    vcl::TTBXSubmenuItem* button = nullptr;
    vcl::TMenuItem* defaultItem = nullptr;
    vcl::TTBXColorPalette* palette = nullptr;
    vcl::TColor defaultColor = 0;
    vcl::TAction* action = nullptr;
  };
  ColorButton m_fontColor, m_lineColor, m_fillColor;
  std::vector<vcl::TMenuItem*> m_flowShapes, m_vsmShapes, m_slideShapes;  // owned by the window
  // The boxes' ties to their commands (MakeCombo).
  std::vector<std::unique_ptr<vcl::TBasicActionLink>> m_boxLinks;
};
