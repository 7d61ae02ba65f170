/*
 * Implements a page control with its sheets, a tab set, a date field and a drop-down calendar.
 * Page control and sheets point at each other, and InsertPage, RemovePage and the destructors keep
 * both sides in step. A user's tab change goes through UserSelectTab, which fires the events,
 * while SetActivePage switches without asking. The date field changes its value through Store,
 * which applies the limits, and the calendar moves through Mark, which keeps day and month
 * together. The calendar hands its choice on as text through OnInput.
 */
#include "platform/vcl/ComCtrls.h"

#include <algorithm>
#include <cmath>

#include "platform/base/CalendarMath.h"
#include "platform/base/DateTime.h"
#include "platform/vcl/Accessibility.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/SystemFacts.h"
#include "platform/vcl/Themes.h"

namespace vcl {

namespace {
// The tab strip of a page control and of a tab set, Tahoma 8 at 96 dpi.
constexpr int kTabHeight = 20;
// Counted on both sides, so a tab is 12 pixels wider than its caption.
constexpr int kTabPadding = 6;
}  // namespace

// ---------------------------------------------------------------------------------------
// Tab sheets and page controls

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) { SetVisible(false); }

// RemovePage sees that the sheet is being destroyed and then leaves its parent alone.
TTabSheet::~TTabSheet() {
  if (m_pageControl) m_pageControl->RemovePage(this);
}

// Leaves the old control before joining the new one, so a sheet is in one list at most. Null only
// takes it off.
void TTabSheet::SetPageControl(TPageControl* pageControl) {
  if (pageControl == m_pageControl) return;
  if (m_pageControl) m_pageControl->RemovePage(this);
  if (pageControl) pageControl->InsertPage(this);
}

int TTabSheet::PageIndex() const {
  if (!m_pageControl) return -1;
  auto& pages = m_pageControl->m_pages;
  return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

// The index counts after the sheet has been taken out: moving A to 1 in A, B, C gives B, A, C.
// Values out of range are clamped to the ends.
void TTabSheet::SetPageIndex(int index) {
  if (!m_pageControl) return;
  auto& pages = m_pageControl->m_pages;
  pages.erase(std::find(pages.begin(), pages.end(), this));
  index = std::clamp(index, 0, static_cast<int>(pages.size()));
  pages.insert(pages.begin() + index, this);
  m_pageControl->Invalidate();
}

// Counts visible tabs only: with A, a hidden B and C, the sheet C has page index 2 but tab index
// 1. A hidden tab has -1.
int TTabSheet::TabIndex() const {
  if (!m_pageControl || !m_tabVisible) return -1;
  int index = 0;
  for (TTabSheet* p : m_pageControl->m_pages) {
    if (p == this) return index;
    if (p->m_tabVisible) ++index;
  }
  return -1;
}

// Hides or shows the tab alone; an active sheet stays active without its tab.
void TTabSheet::SetTabVisible(bool v) {
  m_tabVisible = v;
  if (m_pageControl) m_pageControl->Invalidate();
}

void TTabSheet::TextChanged() {
  if (m_pageControl) m_pageControl->Invalidate();
}

void TTabSheet::Paint() { ControlCanvas().FillRect(ClientRect()); }

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner) {
  SetTabStop(true);
  SetBounds(0, 0, 289, 193);
}

// Sheets may outlive the control, and their destructors must not call RemovePage on it then.
TPageControl::~TPageControl() {
  for (TTabSheet* p : m_pages) p->m_pageControl = nullptr;
}

void TPageControl::InsertPage(TTabSheet* page) {
  m_pages.push_back(page);
  // Set before SetActivePage below, which refuses a sheet that does not point back to this
  // control.
  page->m_pageControl = this;
  page->SetParent(this);
  page->SetAlign(alClient);
  page->SetVisible(false);
  if (!m_activePage) SetActivePage(page);
  Invalidate();
}

void TPageControl::RemovePage(TTabSheet* page) {
  auto it = std::find(m_pages.begin(), m_pages.end(), page);
  if (it == m_pages.end()) return;
  if (page == m_activePage) {
    // Looked up while the sheet is still in the list, as the search starts from its place. It can
    // wrap round to the sheet itself, and then no page stays active.
    TTabSheet* next = FindNextPage(page, true, true);
    // Cleared first so that SetActivePage neither hides the leaving sheet nor looks for the focus
    // in it.
    m_activePage = nullptr;
    if (next && next != page) SetActivePage(next);
  }
  // Searched again, because SetActivePage ran in between and the earlier iterator would not
  // survive a change to the list.
  m_pages.erase(std::find(m_pages.begin(), m_pages.end(), page));
  page->m_pageControl = nullptr;
  if (!page->Destroying()) page->SetParent(nullptr);
  Invalidate();
}

// Null leaves no sheet showing, and a sheet of another control is ignored. Neither OnChanging nor
// OnChange fires here.
void TPageControl::SetActivePage(TTabSheet* page) {
  if (page && page->m_pageControl != this) return;
  if (page == m_activePage) return;
  TCustomForm* form = GetParentForm(this);
  // The focus leaves a sheet that hides.
  if (form && m_activePage && form->ActiveControl() && m_activePage->ContainsControl(form->ActiveControl()))
    form->SetActiveControl(this->CanFocus() ? this : nullptr);
  // The new sheet appears before the old one hides, so the area is not bare in between.
  if (page) page->SetVisible(true);
  if (m_activePage) m_activePage->SetVisible(false);
  m_activePage = page;
  if (page) page->BringToFront();
  Invalidate();
  NotifyAccessible(*this, aeFocus);
}

void TPageControl::SetActivePageIndex(int index) {
  SetActivePage(index >= 0 && index < PageCount() ? m_pages[index] : nullptr);
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* current, bool forward, bool checkTabVisible) const {
  int n = PageCount();
  if (n == 0) return nullptr;
  auto it = std::find(m_pages.begin(), m_pages.end(), current);
  // For an unknown sheet the start is chosen so that the first step lands on the first page going
  // forward and on the last going back.
  int start = it == m_pages.end() ? (forward ? n - 1 : 0) : static_cast<int>(it - m_pages.begin());
  for (int step = 1; step <= n; ++step) {
    // Adding n again corrects a negative remainder: from 0 backwards among 3 pages, -1 becomes 2.
    // The last step comes back to the start, so a lone page finds itself.
    int i = ((start + (forward ? step : -step)) % n + n) % n;
    if (!checkTabVisible || m_pages[i]->TabVisible()) return m_pages[i];
  }
  return nullptr;
}

void TPageControl::SelectNextPage(bool forward, bool checkTabVisible) {
  TTabSheet* next = FindNextPage(m_activePage, forward, checkTabVisible);
  // Goes the user's way, so OnChanging can refuse the keyboard too.
  if (next && next != m_activePage) UserSelectTab(next->TabIndex());
}

TRect TPageControl::ClientRect() const {
  // The max calls keep the rectangle from turning inside out in a very small control. The default
  // 289 by 193 gives 4, 24, 285, 189.
  return {4, kTabHeight + 4, std::max(4, Width() - 4), std::max(kTabHeight + 4, Height() - 4)};
}

// Adds up the widths of the visible tabs before this one, in the control's own font. Past the last
// tab it returns an empty rectangle, which the loops in MouseDown and Paint take as their end; a
// real tab is at least the padding wide.
TRect TPageControl::TabRect(int tabIndex) {
  TCanvas& c = ControlCanvas();
  c.Font().Assign(Font());
  int x = 2, index = 0;
  for (TTabSheet* p : m_pages) {
    if (!p->TabVisible()) continue;
    int w = c.TextWidth(StripHotkey(p->Caption())) + 2 * kTabPadding;
    if (index == tabIndex) return {x, 2, x + w, kTabHeight + 2};
    x += w;
    ++index;
  }
  return {};
}

// True only when the page really changed. OnChanging comes before the switch and can forbid it,
// OnChange after it.
bool TPageControl::UserSelectTab(int tabIndex) {
  TTabSheet* target = nullptr;
  for (TTabSheet* p : m_pages)
    if (p->TabIndex() == tabIndex) target = p;
  if (!target || target == m_activePage) return false;
  bool allow = true;
  if (OnChanging) OnChanging(this, allow);
  if (!allow) return false;
  SetActivePage(target);
  if (OnChange) OnChange(this);
  return true;
}

void TPageControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TWinControl::MouseDown(Button, Shift, X, Y);
  if (Button != TMouseButton::mbLeft || Y >= kTabHeight + 2) return;
  for (int i = 0;; ++i) {
    TRect r = TabRect(i);
    if (r.Width() == 0) break;
    if (r.Contains({X, Y})) {
      UserSelectTab(i);
      break;
    }
  }
}

void TPageControl::KeyDown(WORD& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  // Setting Key to 0 marks it as used. The arrow keys below count only when the control itself has
  // the focus.
  if (Key == VK_TAB && (Shift & ssCtrl)) {
    SelectNextPage(!(Shift & ssShift));
    Key = 0;
  } else if ((Key == VK_RIGHT || Key == VK_LEFT) && Focused()) {
    SelectNextPage(Key == VK_RIGHT);
    Key = 0;
  }
}

void TPageControl::Dispatch(TMessage& Message) {
  auto shift = static_cast<TShiftState>(Message.LParam);
  // Ctrl+Tab can also arrive as a dialog key, and a result of 1 reports it as handled.
  if (Message.Msg == CM_DIALOGKEY && Message.WParam == VK_TAB && (shift & ssCtrl)) {
    SelectNextPage(!(shift & ssShift));
    Message.Result = 1;
    return;
  }
  TWinControl::Dispatch(Message);
}

void TPageControl::Paint() {
  TCanvas& c = ControlCanvas();
  c.FillRect(Rect(0, 0, Width(), Height()));
  TThemedState state = ThemeStateOf(*this);
  StyleServices().DrawElement(c, teTabPane, state & tsDisabled, Rect(0, kTabHeight + 2, Width(), Height()));
  int active = m_activePage ? m_activePage->TabIndex() : -1;
  for (int i = 0;; ++i) {
    TRect r = TabRect(i);
    if (r.Width() == 0) break;
    // The active tab grows over its neighbours and the pane's edge: 2, 2, 60, 22 is drawn as 0, 0,
    // 62, 23.
    if (i == active) r = {r.Left - 2, r.Top - 2, r.Right + 2, r.Bottom + 1};
    TThemedState tab = (state & tsDisabled) | (i == active ? tsChecked | (state & tsFocused) : tsNormal);
    StyleServices().DrawElement(c, teTab, tab, r);
    // A tab with a rectangle belongs to a visible sheet, so the search below finds one.
    TTabSheet* sheet = nullptr;
    for (TTabSheet* p : m_pages)
      if (p->TabIndex() == i) sheet = p;
    c.Brush().SetStyle(bsClear);
    c.TextOut(r.Left + kTabPadding, r.Top + 3, StripHotkey(sheet->Caption()));
  }
}

// ---------------------------------------------------------------------------------------
// Tab sets

TTabSet::TTabSet(TComponent* AOwner) : TCustomControl(AOwner), m_tabs(std::make_unique<TStringList>()) {
  SetBounds(0, 0, 185, 21);
  SetTabStop(true);
  // Keeps the index valid when the list shrinks: index 3 with two tabs left becomes 1, and an
  // empty list gives -1. OnChange of the tab set is not fired for this.
  m_tabs->OnChange = [this](TObject*) {
    if (m_tabIndex >= m_tabs->Count()) m_tabIndex = m_tabs->Count() - 1;
    Invalidate();
  };
}

// The hook captures this, so it is taken off before the list is destroyed.
TTabSet::~TTabSet() { m_tabs->OnChange = {}; }

// Accepts -1 for no tab and throws for other values outside the list. OnChange runs before the
// change and can refuse it; Click follows after it.
void TTabSet::SetTabIndex(int index) {
  if (index < -1 || index >= m_tabs->Count()) throw EListError(u"List index out of bounds");
  if (index == m_tabIndex) return;
  bool allow = true;
  if (OnChange) OnChange(this, index, allow);
  if (!allow) return;
  m_tabIndex = index;
  Invalidate();
  Click();
}

// Measures like TabRect, with an empty rectangle for an index without a tab.
TRect TTabSet::ItemRect(int index) {
  TCanvas& c = ControlCanvas();
  c.Font().Assign(Font());
  int x = 2;
  for (int i = 0; i < m_tabs->Count(); ++i) {
    int w = c.TextWidth(StripHotkey(m_tabs->Strings(i))) + 2 * kTabPadding;
    if (i == index) return {x, 0, x + w, Height()};
    x += w;
  }
  return {};
}

void TTabSet::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != TMouseButton::mbLeft) return;
  for (int i = 0; i < m_tabs->Count(); ++i)
    if (ItemRect(i).Contains({X, Y})) return SetTabIndex(i);
}

void TTabSet::Paint() {
  TCanvas& c = ControlCanvas();
  c.FillRect(Rect(0, 0, Width(), Height()));
  for (int i = 0; i < m_tabs->Count(); ++i) {
    TRect r = ItemRect(i);
    c.Brush().SetColor(i == m_tabIndex ? clWindow : clBtnFace);
    c.Pen().SetColor(clBtnShadow);
    c.Rectangle(r);
    c.Brush().SetStyle(bsClear);
    c.TextOut(r.Left + kTabPadding, r.Top + 3, StripHotkey(m_tabs->Strings(i)));
  }
}

// ---------------------------------------------------------------------------------------
// Dates

TDateTime TodayDate() {
  SYSTEMTIME now{};
  platform::GetLocalTime(&now);
  // The time is zeroed so that today is a whole number, which can be compared directly with the
  // other dates here.
  now.wHour = now.wMinute = now.wSecond = now.wMilliseconds = 0;
  DATE d = 0;
  platform::SystemTimeToVariantTime(&now, &d);
  return d;
}

std::u16string ShortDateText(TDateTime date) {
  SYSTEMTIME st{};
  std::u16string text;
  if (!platform::VariantTimeToSystemTime(std::floor(date), &st)) return {};
  if (!platform::GetDateFormat(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, text)) return {};
  return text;
}

TDateTimePicker::TDateTimePicker(TComponent* AOwner) : TWinControl(AOwner) {
  SetTabStop(true);
  SetColor(clWindow);
  SetBounds(0, 0, 186, kEditHeight);
  m_date = TodayDate();
}

void TDateTimePicker::Change() {
  if (OnChange) OnChange(this);
}

// Limits are applied before the comparison, so a date clamped back to the present one fires
// nothing. A limit of 0 means none, and date 0 passes unclamped when an empty date is allowed.
// With a maximum of 45000, the date 45010 is stored as 45000.
void TDateTimePicker::Store(TDateTime date, TDateTime time) {
  if (date != 0 || !m_allowEmpty) {
    if (m_minDate != 0 && date < m_minDate) date = m_minDate;
    if (m_maxDate != 0 && date > m_maxDate) date = m_maxDate;
  }
  if (date == m_date && time == m_time) return;
  m_date = date;
  m_time = time;
  Invalidate();
  Change();
}

void TDateTimePicker::SetDate(TDateTime date) { Store(std::floor(date), m_time); }
void TDateTimePicker::SetTime(TDateTime time) { Store(m_date, time - std::floor(time)); }
// The whole part is the day and the fraction the time: 45000.5 is noon of day 45000.
void TDateTimePicker::SetDateTime(TDateTime value) { Store(std::floor(value), value - std::floor(value)); }

std::u16string TDateTimePicker::Text() const {
  // Tested before the kind, so an empty field shows its empty text in time mode as well.
  if (m_allowEmpty && m_date == 0) return m_emptyText;
  if (m_kind == dtkTime) {
    SYSTEMTIME st{};
    std::u16string text;
    if (platform::VariantTimeToSystemTime(DateTime(), &st))
      platform::GetTimeFormat(LOCALE_USER_DEFAULT, 0, &st, nullptr, text);
    return text;
  }
  return ShortDateText(m_date);
}

// False means the text was refused and the date left alone: unreadable text, or empty text where a
// date is required. The time of day is kept.
bool TDateTimePicker::SetText(std::u16string_view text) {
  if (text.empty() || (m_allowEmpty && text == m_emptyText)) {
    if (!m_allowEmpty) return false;
    Store(0, m_time);
    return true;
  }
  DATE d = 0;
  if (platform::VarDateFromStr(text, LOCALE_USER_DEFAULT, VAR_DATEVALUEONLY, &d) != S_OK) return false;
  Store(std::floor(d), m_time);
  return true;
}

// Only records the state and tells the handler. The flag is set first, so a repeated call from the
// handler does nothing.
void TDateTimePicker::UserDropDown() {
  if (m_droppedDown) return;
  m_droppedDown = true;
  if (OnDropDown) OnDropDown(this);
}

void TDateTimePicker::CloseUp() {
  if (!m_droppedDown) return;
  m_droppedDown = false;
  if (OnCloseUp) OnCloseUp(this);
}

// The value is stored first, so OnChange comes before OnCloseUp.
void TDateTimePicker::UserChooseDate(TDateTime date) {
  Store(std::floor(date), m_time);
  CloseUp();
}

void TDateTimePicker::UserToday() { UserChooseDate(TodayDate()); }

// Where a date is required the value stays and the list just closes.
void TDateTimePicker::UserNone() {
  if (m_allowEmpty) Store(0, m_time);
  CloseUp();
}

void TDateTimePicker::KeyDown(WORD& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  // Alt+Down must be caught before the plain arrow below, which would change the date.
  if (Key == VK_F4 || (Key == VK_DOWN && (Shift & ssAlt))) {
    m_droppedDown ? CloseUp() : UserDropDown();
    Key = 0;
  } else if (!m_droppedDown && (Key == VK_UP || Key == VK_DOWN)) {
    // An empty date counts from today, so Up gives tomorrow and Down yesterday. The limits still
    // apply in Store.
    Store((m_date == 0 ? TodayDate() : m_date) + (Key == VK_UP ? 1 : -1), m_time);
    Key = 0;
  } else if (Key == VK_DELETE && m_allowEmpty) {
    Store(0, m_time);
  }
}

void TDateTimePicker::Paint() {
  TCanvas& c = ControlCanvas();
  TRect r = ClientRect();
  c.FillRect(r);
  StyleServices().DrawElement(c, teComboBox, ThemeStateOf(*this), r);
  c.Brush().SetStyle(bsClear);
  if (!Enabled() || (m_allowEmpty && m_date == 0)) c.Font().SetColor(clGrayText);
  c.TextOut(4, 3, Text());
}

TNxDatePopup::TNxDatePopup(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 151, 163);
  SetVisible(false);
  SetColor(clWindow);
  Mark(TodayDate());
}

TNxDatePopup::~TNxDatePopup() = default;

void TNxDatePopup::SetDate(TDateTime d) { Mark(d); }

// Sets the day and the first of its month together, so the month shown always holds the marked
// day. Day 45366, 15 March 2024, gives the month 45352.
void TNxDatePopup::Mark(TDateTime day) {
  namespace cal = platform::calendar;
  m_date = std::floor(day);
  const cal::CivilDate civil = cal::DateOfAutomationDay(static_cast<std::int64_t>(m_date));
  m_month = static_cast<TDateTime>(cal::AutomationDay(civil.year, civil.month, 1));
  Invalidate();
  TellMark();
}

void TNxDatePopup::Popup(int x, int y) {
  SetBounds(x, y, Width(), Height());
  // Set before TellMark, which says nothing while the calendar is closed.
  m_opened = true;
  SetVisible(true);
  TellMark();
}

void TNxDatePopup::ClosePopup() {
  // Remembered so that closing a closed calendar does not announce the focus again. OnDeactivate
  // is left to Deactivated.
  const bool was = m_opened;
  m_opened = false;
  SetVisible(false);
  // The reader's focus goes back to the field that kept the keys.
  if (was && AccessibilityActive())
    if (TWinControl* focused = FindControl(GetFocus()); focused && focused != this) NotifyAccessible(*focused, aeFocus);
}

void TNxDatePopup::Input(const std::u16string& text) {
  if (OnInput) OnInput(this, text);
}

// Does not close the calendar; that is up to whoever receives the text. Mark has already dropped
// any time of day.
void TNxDatePopup::UserChooseDate(TDateTime date) {
  Mark(date);
  Input(ShortDateText(m_date));
}

void TNxDatePopup::UserToday() { UserChooseDate(TodayDate()); }

void TNxDatePopup::UserNone() { Input(std::u16string()); }

// Counts in months since year 0, so years carry by division. From 31 January 2024 one month on is
// 24289, which is month 2 of 2024, and the day is cut to 29. A year out of range leaves the mark
// where it was.
void TNxDatePopup::TurnMonths(int months) {
  namespace cal = platform::calendar;
  const cal::CivilDate civil = cal::DateOfAutomationDay(static_cast<std::int64_t>(m_date));
  const int index = civil.year * 12 + (civil.month - 1) + months;
  const int year = index / 12, month = index % 12 + 1;
  if (year < 100 || year > 9999) return;  // the automation dates' years
  Mark(static_cast<TDateTime>(cal::AutomationDay(year, month, std::min(civil.day, cal::DaysInMonth(year, month)))));
}

// Takes keys passed on by the field that keeps the focus. False tells it that the key is its own,
// as while the calendar is closed.
bool TNxDatePopup::TakeKey(WORD key, TShiftState shift) {
  if (!m_opened) return false;
  // The number of months a page key turns: a year with Ctrl, else one month.
  const int year = (shift & ssCtrl) ? 12 : 1;
  switch (key) {
    case VK_PRIOR: TurnMonths(-year); return true;
    case VK_NEXT: TurnMonths(year); return true;
    case VK_LEFT: Mark(m_date - 1); return true;
    case VK_RIGHT: Mark(m_date + 1); return true;
    case VK_UP: Mark(m_date - 7); return true;
    case VK_DOWN: Mark(m_date + 7); return true;
    case VK_RETURN: UserChooseDate(m_date); return true;
    case VK_ESCAPE: Deactivated(); return true;
    default: return false;
  }
}

// Closes before it tells the handler, so a handler that calls back here finds the calendar closed
// and does not loop.
void TNxDatePopup::Deactivated() {
  if (!m_opened) return;
  ClosePopup();
  if (OnDeactivate) OnDeactivate(this);
}

namespace {
// The calendar: the month's name between the turn buttons, the days' names, then six weeks
// of seven days, Sunday first; the Today and None buttons at the bottom.
constexpr int kHeaderHeight = 20, kDayNamesHeight = 14, kGridTop = kHeaderHeight + kDayNamesHeight;
// Seven columns end at 2 + 7 * 21 = 149 and six rows at 34 + 6 * 16 = 130, which fits the default
// 151 by 163 with the buttons starting at 139.
constexpr int kCellWidth = 21, kCellHeight = 16, kGridLeft = 2, kTurnWidth = 14, kButtonsHeight = 24;

// The date of the grid's first cell: the Sunday on or before the first of the month.
TDateTime GridStart(TDateTime month) { return month - platform::calendar::DayOfWeek(static_cast<std::int64_t>(month)); }

// The date by a picture, or (without one) in the user's form the flags name.
std::u16string DateText(TDateTime date, const char16_t* picture, DWORD flags = 0) {
  SYSTEMTIME st{};
  std::u16string text;
  if (platform::VariantTimeToSystemTime(std::floor(date), &st))
    platform::GetDateFormat(LOCALE_USER_DEFAULT, flags, &st, picture, text);
  return text;
}
}  // namespace

TRect TNxDatePopup::TurnButtonRect(TCalendarTurn turn) const {
  static constexpr int kFromLeft[] = {3, 3 + kTurnWidth};
  const int index = static_cast<int>(turn);
  // The last two buttons mirror the first two: at a width of 151 the lefts are 3, 17, 120 and 134.
  const int left = index < 2 ? kFromLeft[index] : Width() - kFromLeft[3 - index] - kTurnWidth;
  return Bounds(left, 2, kTurnWidth, kHeaderHeight - 4);
}

TDateTime TNxDatePopup::DateAt(TPoint p) const {
  int column = (p.X - kGridLeft) / kCellWidth, row = (p.Y - kGridTop) / kCellHeight;
  // The left and top tests are needed because division rounds towards zero: X = 0 would give
  // column 0. The result 0 means no day.
  if (p.X < kGridLeft || p.Y < kGridTop || column > 6 || row > 5) return 0;
  return GridStart(m_month) + row * 7 + column;
}

void TNxDatePopup::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != TMouseButton::mbLeft) return;
  // Indexed by the turn's value, like kGlyphs and TurnButtonRect, so the order of all of them must
  // match the enumeration.
  static constexpr int kTurnMonths[] = {-12, -1, 1, 12};
  for (TCalendarTurn turn : {ctYearBack, ctMonthBack, ctMonthOn, ctYearOn})
    if (TurnButtonRect(turn).Contains({X, Y})) return TurnMonths(kTurnMonths[static_cast<int>(turn)]);
  // The whole strip counts, including the gaps around the drawn buttons: its left half is Today,
  // its right half None.
  if (Y >= Height() - kButtonsHeight) {
    if (X < Width() / 2)
      UserToday();
    else
      UserNone();
    return;
  }
  if (TDateTime day = DateAt({X, Y}); day != 0) UserChooseDate(day);
}

void TNxDatePopup::PaintHeader(TCanvas& c) {
  static constexpr const char16_t* kGlyphs[] = {u"\u00AB", u"\u2039", u"\u203A", u"\u00BB"};
  for (TCalendarTurn turn : {ctYearBack, ctMonthBack, ctMonthOn, ctYearOn}) {
    const TRect r = TurnButtonRect(turn);
    const char16_t* glyph = kGlyphs[static_cast<int>(turn)];
    c.TextOut(r.Left + (r.Width() - c.TextWidth(glyph)) / 2, r.Top, glyph);
  }
  const std::u16string title = DateText(m_month, u"MMMM yyyy");
  c.TextOut((Width() - c.TextWidth(title)) / 2, 3, title);
  TDateTime first = GridStart(m_month);
  for (int day = 0; day < 7; ++day) {
    // Formatting the grid's first seven dates gives the day names in the user's language, cut to
    // two characters.
    const std::u16string name = DateText(first + day, u"ddd").substr(0, 2);
    c.TextOut(kGridLeft + day * kCellWidth + (kCellWidth - c.TextWidth(name)) / 2, kHeaderHeight, name);
  }
  c.Pen().SetColor(clBtnShadow);
  c.MoveTo(4, kGridTop - 1);
  c.LineTo(Width() - 4, kGridTop - 1);
}

// The month's days in the window's text colour, the neighbours' in grey, the marked day
// highlighted.
void TNxDatePopup::PaintDays(TCanvas& c) {
  const TDateTime first = GridStart(m_month);
  // The 42 cells span far less than a year, so the month number alone tells the neighbours' days
  // apart.
  const int month = platform::calendar::DateOfAutomationDay(static_cast<std::int64_t>(m_month)).month;
  for (int cell = 0; cell < 42; ++cell) {
    const platform::calendar::CivilDate civil =
        platform::calendar::DateOfAutomationDay(static_cast<std::int64_t>(first + cell));
    TRect box = DayRect(cell);
    // Both sides are whole numbers, so the exact comparison is sound.
    bool chosen = first + cell == m_date;
    if (chosen) {
      c.Brush().SetColor(clHighlight);
      c.FillRect(box);
    }
    c.Brush().SetStyle(bsClear);
    c.Font().SetColor(chosen ? clHighlightText : civil.month == month ? clWindowText : clGrayText);
    std::string day = std::to_string(civil.day);
    c.TextOut(box.Left + 3, box.Top + 1, std::u16string(day.begin(), day.end()));
  }
  // Put back for the button captions that Paint draws next.
  c.Font().SetColor(clWindowText);
}

void TNxDatePopup::Paint() {
  TCanvas& c = ControlCanvas();
  TRect r = Rect(0, 0, Width(), Height());
  c.FillRect(r);
  c.Brush().SetColor(clBlack);
  c.FrameRect(r);
  c.Brush().SetStyle(bsClear);
  PaintHeader(c);
  PaintDays(c);
  for (auto [rect, caption] :
       {std::pair{TodayButtonRect(), &m_todayCaption}, std::pair{NoneButtonRect(), &m_noneCaption}}) {
    c.Brush().SetColor(clBtnFace);
    c.FillRect(rect);
    // Frame3D gets a copy, so the caption is placed by the full rectangle.
    TRect frame = rect;
    Frame3D(c, frame, clWhite, clBtnShadow);
    c.Brush().SetStyle(bsClear);
    c.TextOut(rect.Left + (rect.Width() - c.TextWidth(*caption)) / 2, rect.Top + 3, *caption);
  }
}

// The reverse of DateAt. For March 2024 the grid starts on 25 February, so the 15th is cell 19, in
// row 2 and column 5, at left 107 and top 66.
TRect TNxDatePopup::DayRect(int cell) {
  return Bounds(kGridLeft + (cell % 7) * kCellWidth, kGridTop + (cell / 7) * kCellHeight, kCellWidth, kCellHeight);
}

TRect TNxDatePopup::TodayButtonRect() const {
  const int top = Height() - kButtonsHeight;
  return {6, top, Width() / 2 - 3, top + 20};
}

TRect TNxDatePopup::NoneButtonRect() const {
  const int top = Height() - kButtonsHeight;
  return {Width() / 2 + 3, top, Width() - 6, top + 20};
}

// The calendar's parts: the 42 days of the grid, then the Today and None buttons.
class TNxDatePopup::Parts final : public IAccessibleParts {
 public:
  // Cells are 0 to 41, Today is 42 and None 43. Part, DoPartAction and TellMark all depend on this
  // numbering.
  static constexpr int kDays = 42, kToday = kDays, kNone = kDays + 1;
  explicit Parts(TNxDatePopup& popup) : m_popup(popup) {}
  int PartCount() const override { return kNone + 1; }
  // An index outside the parts returns an info with nothing filled in. The marked day stays
  // selected in a closed calendar, but has the focus only in an open one.
  TAccessibleInfo Part(int index) const override {
    TAccessibleInfo info;
    if (index == kToday || index == kNone) {
      info.role = arPushButton;
      info.name = PlainCaption(index == kToday ? m_popup.TodayCaption() : m_popup.NoneCaption());
      info.bounds = index == kToday ? m_popup.TodayButtonRect() : m_popup.NoneButtonRect();
      info.actions = aaPress;
      return info;
    }
    if (index < 0 || index >= kDays) return info;
    const TDateTime day = GridStart(m_popup.ShownMonth()) + index;
    info.role = arCell;
    info.name = DateText(day, nullptr, DATE_LONGDATE);
    info.bounds = DayRect(index);
    info.states = asSelectable | asFocusable;
    if (day == m_popup.Date()) info.states |= asSelected | (m_popup.Opened() ? asFocused : asNone);
    info.actions = aaPress;
    return info;
  }
  // No TableSize: the calendar offers no rows to read. A reader that reads a table by rows
  // speaks the whole row of each cell it moves to (the week, on opening and on every Up and
  // Down), where a calendar is heard as the one day marked. The days still tell their week
  // and weekday as cells.
  bool CellOf(int index, int& row, int& column) const override {
    if (index < 0 || index >= kDays) return false;
    row = index / 7;
    column = index % 7;
    return true;
  }
  // Pressing a part calls the same methods as a mouse click, so the same events follow.
  bool DoPartAction(int index, TAccessibleAction action) override {
    if (action != aaPress || index < 0 || index > kNone) return false;
    if (index == kToday)
      m_popup.UserToday();
    else if (index == kNone)
      m_popup.UserNone();
    else
      m_popup.UserChooseDate(GridStart(m_popup.ShownMonth()) + index);
    return true;
  }
  int FocusedPart() const override { return m_popup.Opened() ? MarkedPart() : -1; }
  // Lies within the grid, since the marked day is in the month shown: at most 6 cells before the
  // first and 30 days after it, so 36.
  int MarkedPart() const { return static_cast<int>(m_popup.Date() - GridStart(m_popup.ShownMonth())); }

 private:
  TNxDatePopup& m_popup;
};

void TNxDatePopup::DescribeAccessible(TAccessibleInfo& info) const {
  info.role = arTable;
  info.name = DateText(m_month, u"MMMM yyyy");
  // While it is open the calendar has the keys (its field hands them on), so its marked day
  // is the focus even when the field's window keeps the keyboard.
  if (m_opened)
    info.states |= asFocused;
  else
    info.states |= asInvisible;
}

// Made on the first request and kept, so later requests return the same object.
IAccessibleParts* TNxDatePopup::AccessibleParts() {
  if (!m_parts) m_parts = std::make_unique<Parts>(*this);
  return m_parts.get();
}

// Sends the same index as MarkedPart, and nothing when the calendar is closed or accessibility is
// not active.
void TNxDatePopup::TellMark() {
  if (!m_opened || !AccessibilityActive()) return;
  NotifyAccessible(*this, aeFocus, static_cast<int>(m_date - GridStart(m_month)));
}

}  // namespace vcl
