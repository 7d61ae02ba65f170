#pragma once
// Page controls with their tab sheets, the tab set, and date pickers (the class library's
// and the suite's with Today and None buttons, with its pop-up calendar).

#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/StdCtrls.h"

namespace vcl {

class TPageControl;

class TTabSheet : public TWinControl {
 public:
  explicit TTabSheet(TComponent* AOwner);
  ~TTabSheet() override;
  TPageControl* PageControl() const { return m_pageControl; }
  // Moves the sheet into a page control (its last page), or out of it (null).
  void SetPageControl(TPageControl* pageControl);
  int PageIndex() const;
  void SetPageIndex(int index);
  // A sheet whose tab is hidden is left out of the tabs; code can still show it.
  bool TabVisible() const { return m_tabVisible; }
  void SetTabVisible(bool v);
  int ImageIndex() const { return m_imageIndex; }
  void SetImageIndex(int i) { m_imageIndex = i; }
  // The index among the visible tabs, or -1.
  int TabIndex() const;
  void Paint() override;

 protected:
  void TextChanged() override;

 private:
  friend class TPageControl;
  TPageControl* m_pageControl = nullptr;
  bool m_tabVisible = true;
  int m_imageIndex = -1;
};

using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;

class TPageControl : public TWinControl {
 public:
  explicit TPageControl(TComponent* AOwner);
  ~TPageControl() override;
  std::u16string WindowClassName() const override { return u"SysTabControl32"; }

  int PageCount() const { return static_cast<int>(m_pages.size()); }
  TTabSheet* Pages(int index) const { return m_pages.at(index); }
  // Setting the page in code fires neither OnChanging nor OnChange.
  TTabSheet* ActivePage() const { return m_activePage; }
  void SetActivePage(TTabSheet* page);
  int ActivePageIndex() const { return m_activePage ? m_activePage->PageIndex() : -1; }
  void SetActivePageIndex(int index);
  // The next or previous sheet with a visible tab, after `current`.
  TTabSheet* FindNextPage(TTabSheet* current, bool forward, bool checkTabVisible) const;
  void SelectNextPage(bool forward, bool checkTabVisible = true);
  // The page area inside the tabs and the border.
  TRect ClientRect() const override;
  // The tab of a visible sheet (by its tab index).
  TRect TabRect(int tabIndex);

  TTabChangingEvent OnChanging;
  TNotifyEvent OnChange;

  // The user chose a tab: OnChanging may refuse, then the page changes and OnChange.
  // True when it changed.
  bool UserSelectTab(int tabIndex);
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // Ctrl+Tab and Ctrl+Shift+Tab select the next and previous tab.
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void Paint() override;

 private:
  friend class TTabSheet;
  void InsertPage(TTabSheet* page);
  void RemovePage(TTabSheet* page);
  void PageLayout();
  std::vector<TTabSheet*> m_pages;
  TTabSheet* m_activePage = nullptr;
};

using TTntPageControl = TPageControl;
using TTntTabSheet = TTabSheet;

using TTabChangeEvent = std::function<void(TObject* Sender, int NewTab, bool& AllowChange)>;

// A row of tabs without pages (the Tabs unit's TTabSet).
class TTabSet : public TCustomControl {
 public:
  explicit TTabSet(TComponent* AOwner);
  ~TTabSet() override;
  TStrings& Tabs() { return *m_tabs; }
  // Setting the index asks OnChange (which may refuse), then clicks (OnClick).
  int TabIndex() const { return m_tabIndex; }
  void SetTabIndex(int index);
  TRect ItemRect(int index);
  TTabChangeEvent OnChange;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Paint() override;

 private:
  std::unique_ptr<TStringList> m_tabs;
  int m_tabIndex = -1;
};
using TTntTabSet = TTabSet;

using TDateTime = double;

enum class TDateTimeKind { dtkDate, dtkTime };
using enum TDateTimeKind;

// A date field with a drop-down calendar. Date 0 with AllowEmpty shows the empty text
// ("" unless set); the suite's picker adds the Today and None buttons.
class TDateTimePicker : public TWinControl {
 public:
  explicit TDateTimePicker(TComponent* AOwner);
  std::u16string WindowClassName() const override { return u"SysDateTimePick32"; }

  // The day (whole days since 30 December 1899) and the time of day; setting either in
  // code fires OnChange when it changes.
  TDateTime Date() const { return m_date; }
  void SetDate(TDateTime date);
  TDateTime Time() const { return m_time; }
  void SetTime(TDateTime time);
  TDateTime DateTime() const { return m_date + m_time; }
  void SetDateTime(TDateTime value);
  TDateTimeKind Kind() const { return m_kind; }
  void SetKind(TDateTimeKind k) { m_kind = k; Invalidate(); }
  // The date in the user's short date format, or the empty text for no date.
  std::u16string Text() const;
  // Reads a date of the user's locale (or "" for no date, when empty is allowed); OnChange
  // when the date changes. A text that is no date leaves the date and returns false.
  bool SetText(std::u16string_view text);
  TDateTime MinDate() const { return m_minDate; }
  void SetMinDate(TDateTime d) { m_minDate = d; }
  TDateTime MaxDate() const { return m_maxDate; }
  void SetMaxDate(TDateTime d) { m_maxDate = d; }
  bool ShowCheckbox() const { return m_showCheckbox; }
  void SetShowCheckbox(bool v) { m_showCheckbox = v; Invalidate(); }
  bool Checked() const { return m_checked; }
  void SetChecked(bool v) { m_checked = v; Invalidate(); }
  bool DroppedDown() const { return m_droppedDown; }

  // The suite's picker: no date allowed, its text, and the buttons of the calendar.
  bool AllowEmpty() const { return m_allowEmpty; }
  void SetAllowEmpty(bool v) { m_allowEmpty = v; }
  const std::u16string& EmptyText() const { return m_emptyText; }
  void SetEmptyText(std::u16string_view t) { m_emptyText = t; Invalidate(); }
  bool NoneButtonVisible() const { return m_noneVisible; }
  void SetNoneButtonVisible(bool v) { m_noneVisible = v; }
  bool TodayButtonVisible() const { return m_todayVisible; }
  void SetTodayButtonVisible(bool v) { m_todayVisible = v; }
  const std::u16string& NoneCaption() const { return m_noneCaption; }
  void SetNoneCaption(std::u16string_view t) { m_noneCaption = t; }
  const std::u16string& TodayCaption() const { return m_todayCaption; }
  void SetTodayCaption(std::u16string_view t) { m_todayCaption = t; }

  TNotifyEvent OnChange;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;

  // The user's actions: open the calendar, choose a day (the calendar closes), press Today
  // or None.
  void UserDropDown();
  void UserChooseDate(TDateTime date);
  void UserToday();
  void UserNone();
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void Paint() override;

 protected:
  virtual void Change();

 private:
  // Sets date and time, kept within MinDate and MaxDate; OnChange when they change.
  void Store(TDateTime date, TDateTime time);
  void CloseUp();
  TDateTime m_date = 0, m_time = 0;
  TDateTime m_minDate = 0, m_maxDate = 0;
  TDateTimeKind m_kind = dtkDate;
  bool m_showCheckbox = false, m_checked = true, m_droppedDown = false;
  bool m_allowEmpty = false, m_noneVisible = false, m_todayVisible = true;
  std::u16string m_emptyText;
  std::u16string m_noneCaption = u"None";
  std::u16string m_todayCaption = u"Today";
};

using TNxDatePicker = TDateTimePicker;

using TDateInputEvent = std::function<void(TObject* Sender, const std::u16string& Text)>;

// The suite's pop-up calendar on its own (151 x 163): a chosen day, Today or None hands
// its text (short date, or "" for None) to OnInput; losing the focus fires OnDeactivate.
class TNxDatePopup : public TCustomControl {
 public:
  explicit TNxDatePopup(TComponent* AOwner);
  TDateTime Date() const { return m_date; }
  void SetDate(TDateTime d) { m_date = d; Invalidate(); }
  const std::u16string& NoneCaption() const { return m_noneCaption; }
  void SetNoneCaption(std::u16string_view t) { m_noneCaption = t; }
  const std::u16string& TodayCaption() const { return m_todayCaption; }
  void SetTodayCaption(std::u16string_view t) { m_todayCaption = t; }
  bool Opened() const { return m_opened; }
  // Opens at a point of the screen (units).
  void Popup(int x, int y);
  void ClosePopup();

  TDateInputEvent OnInput;
  TNotifyEvent OnDeactivate;

  void UserChooseDate(TDateTime date);
  void UserToday();
  void UserNone();
  // The window system took the focus elsewhere.
  void Deactivated();
  // The day of the calendar's grid at a point (0: none); a click on a day chooses it, on
  // the buttons presses them.
  TDateTime DateAt(TPoint p) const;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Paint() override;

 private:
  void Input(const std::u16string& text);
  TDateTime m_date = 0;
  bool m_opened = false;
  std::u16string m_noneCaption = u"None";
  std::u16string m_todayCaption = u"Today";
};

// Today as a date (whole days), from the local clock.
TDateTime TodayDate();
// A date in the user's short date format ("" for an invalid one).
std::u16string ShortDateText(TDateTime date);

}  // namespace vcl
