// The controls and their parts as Qt's accessibility sees them. Every control's widget gets
// an interface from the factory installed at application start; Qt asks the factory only
// when a client (the desktop's accessibility bus, a test) asks for an interface, so nothing
// is built before. A part (an item of a bar, a node, a cell, a tab, a page element) is an
// interface of its own, made when first asked and kept, by its index, with the control's.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QMenu>
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/vcl/Accessibility.h"
#include "platform/vcl/QtPeer.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolWin.h"

namespace vcl::peer {

namespace {

QString ToQt(const std::u16string& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QAccessible::Role QtRole(TAccessibleRole role) {
  switch (role) {
    // clang-format off
    case arPane: return QAccessible::Pane;
    case arWindow: return QAccessible::Window;
    case arDialog: return QAccessible::Dialog;
    case arMenuBar: return QAccessible::MenuBar;
    case arMenuItem: return QAccessible::MenuItem;
    case arToolBar: return QAccessible::ToolBar;
    case arStatusBar: return QAccessible::StatusBar;
    case arPushButton: return QAccessible::Button;
    case arCheckBox: return QAccessible::CheckBox;
    case arRadioButton: return QAccessible::RadioButton;
    case arEdit: return QAccessible::EditableText;
    case arComboBox: return QAccessible::ComboBox;
    case arList: return QAccessible::List;
    case arListItem: return QAccessible::ListItem;
    case arTree: return QAccessible::Tree;
    case arTreeItem: return QAccessible::TreeItem;
    case arTable: return QAccessible::Table;
    case arCell: return QAccessible::Cell;
    case arColumnHeader: return QAccessible::ColumnHeader;
    case arPageTabList: return QAccessible::PageTabList;
    case arPageTab: return QAccessible::PageTab;
    case arLabel: return QAccessible::StaticText;
    case arStaticText: return QAccessible::StaticText;
    case arLink: return QAccessible::Link;
    case arDocument: return QAccessible::Document;
    case arGroup: return QAccessible::Grouping;
    case arScrollBar: return QAccessible::ScrollBar;
    case arSplitter: return QAccessible::Splitter;
    case arGraphic: return QAccessible::Graphic;
      // clang-format on
  }
  return QAccessible::Pane;
}

void AddStates(QAccessible::State& state, unsigned states) {
  if (states & asFocusable) state.focusable = true;
  if (states & asFocused) state.focused = true;
  if (states & asCheckable) state.checkable = true;
  if (states & asChecked) state.checked = true;
  if (states & asMixed) state.checkStateMixed = true;
  if (states & asDisabled) state.disabled = true;
  if (states & asSelectable) state.selectable = true;
  if (states & asSelected) state.selected = true;
  if (states & asExpandable) state.expandable = true;
  if (states & asExpanded) state.expanded = true;
  if ((states & asExpandable) && !(states & asExpanded)) state.collapsed = true;
  if (states & asReadOnly) state.readOnly = true;
  if (states & asInvisible) state.invisible = true;
  if (states & asPressed) state.pressed = true;
  if (states & asHasPopup) state.hasPopup = true;
  if (states & asMultiLine) state.multiLine = true;
  if (states & asDefault) state.defaultButton = true;
  if (states & asPassword) state.passwordEdit = true;
  if (states & asEditable) state.editable = true;
}

const QString& ExpandActionName() {
  static const QString name = QStringLiteral("expand or collapse");
  return name;
}

QStringList ActionNames(unsigned actions, unsigned states) {
  QStringList names;
  if (actions & aaPress) names << QAccessibleActionInterface::pressAction();
  if (actions & aaToggle) names << QAccessibleActionInterface::toggleAction();
  if (actions & aaExpand)
    names << ((states & asHasPopup) ? QAccessibleActionInterface::showMenuAction() : ExpandActionName());
  if (actions & aaFocus) names << QAccessibleActionInterface::setFocusAction();
  return names;
}

TAccessibleAction ActionByName(const QString& name) {
  if (name == QAccessibleActionInterface::pressAction()) return aaPress;
  if (name == QAccessibleActionInterface::toggleAction()) return aaToggle;
  if (name == QAccessibleActionInterface::showMenuAction() || name == ExpandActionName()) return aaExpand;
  if (name == QAccessibleActionInterface::setFocusAction()) return aaFocus;
  return aaNone;
}

// A rectangle of a control's client (96-dpi units) on the screen (pixels).
QRect OnScreen(const ControlPeer& peer, const TRect& units) {
  const QPoint topLeft =
      peer.mapToGlobal(QPoint(TControl::ScaleToPixels(units.Left), TControl::ScaleToPixels(units.Top)));
  return QRect(topLeft, QSize(TControl::ScaleToPixels(units.Width()), TControl::ScaleToPixels(units.Height())));
}

class ControlAccessible;

// One part of a control.
class PartAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  PartAccessible(ControlPeer& peer, int index) : m_peer(&peer), m_index(index) {}

  bool isValid() const override { return Parts() && m_index < Parts()->PartCount(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return m_peer ? m_peer->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return m_peer ? QAccessible::queryAccessibleInterface(m_peer.data()) : nullptr;
  }
  // A menu-bar item whose menu is open holds that menu: the menu is a window of its own,
  // which a client finds nowhere else.
  QAccessibleInterface* child(int index) const override {
    QWidget* menu = OpenMenu();
    return index == 0 && menu ? QAccessible::queryAccessibleInterface(menu) : nullptr;
  }
  int childCount() const override { return OpenMenu() ? 1 : 0; }
  int indexOfChild(const QAccessibleInterface* child) const override {
    QWidget* menu = OpenMenu();
    return menu && child && child->object() == menu ? 0 : -1;
  }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    const TAccessibleInfo info = Info();
    switch (t) {
      case QAccessible::Name: return ToQt(info.name);
      case QAccessible::Value: return ToQt(info.value);
      case QAccessible::Description: return ToQt(info.description);
      default: return {};
    }
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override { return m_peer ? OnScreen(*m_peer, Info().bounds) : QRect(); }
  QAccessible::Role role() const override { return QtRole(Info().role); }
  QAccessible::State state() const override {
    QAccessible::State state;
    AddStates(state, Info().states);
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }
  QStringList actionNames() const override {
    const TAccessibleInfo info = Info();
    return ActionNames(info.actions, info.states);
  }
  void doAction(const QString& name) override {
    if (IAccessibleParts* parts = Parts()) parts->DoPartAction(m_index, ActionByName(name));
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  IAccessibleParts* Parts() const;
  TAccessibleInfo Info() const {
    IAccessibleParts* parts = Parts();
    return parts && m_index < parts->PartCount() ? parts->Part(m_index) : TAccessibleInfo{};
  }
  // The menu a bar item opened is named after the item (QtMenus.cpp).
  QWidget* OpenMenu() const {
    auto* bar = m_peer ? dynamic_cast<TTBXToolbar*>(m_peer->Control()) : nullptr;
    if (!bar || !QApplication::activePopupWidget()) return nullptr;
    const TAccessibleInfo info = Info();
    if (info.componentName.empty() || !(info.states & asHasPopup)) return nullptr;
    const QString name = ToQt(info.componentName);
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* menu = qobject_cast<QMenu*>(window); menu && menu->isVisible() && menu->objectName() == name)
        return menu;
    return nullptr;
  }
  QPointer<ControlPeer> m_peer;
  int m_index;
};

// A control's widget: the control's description, its child widgets in reading order and
// then its parts.
class ControlAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit ControlAccessible(ControlPeer& peer) : QAccessibleWidget(&peer), m_peer(&peer) {}
  ~ControlAccessible() override {
    for (QAccessible::Id id : m_partIds)
      if (id) QAccessible::deleteAccessibleInterface(id);
  }

  bool isValid() const override { return QAccessibleWidget::isValid() && Control(); }
  QAccessible::Role role() const override {
    return Control() ? QtRole(DescribeControl(*Control()).role) : QAccessible::NoRole;
  }
  QString text(QAccessible::Text t) const override {
    if (!Control()) return {};
    const TAccessibleInfo info = DescribeControl(*Control());
    switch (t) {
      case QAccessible::Name: return ToQt(info.name);
      case QAccessible::Value: return ToQt(info.value);
      case QAccessible::Description: return info.description.empty() ? ToQt(Control()->Hint()) : ToQt(info.description);
      default: return QAccessibleWidget::text(t);
    }
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    if (Control()) AddStates(state, DescribeControl(*Control()).states);
    return state;
  }

  int childCount() const override { return static_cast<int>(Widgets().size()) + PartCount(); }
  QAccessibleInterface* child(int index) const override {
    const auto widgets = Widgets();
    if (index < 0) return nullptr;
    if (index < static_cast<int>(widgets.size())) return QAccessible::queryAccessibleInterface(widgets[index]);
    return Part(index - static_cast<int>(widgets.size()));
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child) return -1;
    const auto widgets = Widgets();
    if (QObject* object = child->object()) {
      auto at = std::find(widgets.begin(), widgets.end(), object);
      return at == widgets.end() ? -1 : static_cast<int>(at - widgets.begin());
    }
    const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
    auto at = std::find(m_partIds.begin(), m_partIds.end(), id);
    return at == m_partIds.end() ? -1 : static_cast<int>(widgets.size() + (at - m_partIds.begin()));
  }
  QAccessibleInterface* focusChild() const override {
    IAccessibleParts* parts = Parts();
    auto* windowed = dynamic_cast<TWinControl*>(Control());
    if (parts && windowed && windowed->Focused()) {
      const int focused = parts->FocusedPart();
      if (focused >= 0 && focused < parts->PartCount()) return Part(focused);
    }
    return QAccessibleWidget::focusChild();
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    for (int i = 0; i < childCount(); ++i)
      if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y)) return c;
    return nullptr;
  }

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface && Control() && DescribeControl(*Control()).role == arEdit)
      return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  QStringList actionNames() const override {
    if (!Control()) return {};
    const TAccessibleInfo info = DescribeControl(*Control());
    return ActionNames(info.actions, info.states);
  }
  void doAction(const QString& name) override {
    if (TControl* control = Control()) DoControlAction(*control, ActionByName(name));
  }

  // The text of an edit: what it holds and its caret, read only.
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override {
    auto* edit = dynamic_cast<TCustomEdit*>(Control());
    return edit ? edit->SelStart() : 0;
  }
  void setCursorPosition(int) override {}
  QString text(int start, int end) const override { return Value().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(Value().size()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return {};
  }

  // The interface of a part, made the first time it is asked for.
  QAccessibleInterface* Part(int index) const {
    if (index < 0 || index >= PartCount() || !m_peer) return nullptr;
    if (static_cast<int>(m_partIds.size()) <= index) m_partIds.resize(index + 1, 0);
    if (!m_partIds[index])
      m_partIds[index] = QAccessible::registerAccessibleInterface(new PartAccessible(*m_peer, index));
    return QAccessible::accessibleInterface(m_partIds[index]);
  }
  int WidgetCount() const { return static_cast<int>(Widgets().size()); }
  IAccessibleParts* Parts() const {
    TControl* control = Control();
    if (!control) return nullptr;
    if (auto* own = dynamic_cast<IAccessibleControl*>(control))
      if (IAccessibleParts* parts = own->AccessibleParts()) return parts;
    if (!m_libraryParts) m_libraryParts = MakeParts(*control);
    return m_libraryParts.get();
  }

 private:
  TControl* Control() const { return m_peer ? m_peer->Control() : nullptr; }
  int PartCount() const {
    IAccessibleParts* parts = Parts();
    return parts ? parts->PartCount() : 0;
  }
  QString Value() const { return Control() ? ToQt(DescribeControl(*Control()).value) : QString(); }
  // The shown child widgets (windows aside), in reading order: by lines from the top, each
  // line from the left; a widget starts a new line when it begins below the bottom of the
  // first widget of the line.
  std::vector<QWidget*> Widgets() const {
    std::vector<QWidget*> widgets;
    if (!m_peer) return widgets;
    for (QObject* object : m_peer->children())
      if (object->isWidgetType()) {
        auto* w = static_cast<QWidget*>(object);
        if (!w->isWindow() && w->isVisible()) widgets.push_back(w);
      }
    std::stable_sort(widgets.begin(), widgets.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    for (size_t start = 0; start < widgets.size();) {
      size_t end = start + 1;
      const int bottom = widgets[start]->geometry().bottom();
      while (end < widgets.size() && widgets[end]->y() < bottom) ++end;
      std::stable_sort(widgets.begin() + start, widgets.begin() + end,
                       [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
      start = end;
    }
    return widgets;
  }

  QPointer<ControlPeer> m_peer;
  mutable std::vector<QAccessible::Id> m_partIds;
  mutable std::unique_ptr<IAccessibleParts> m_libraryParts;
};

IAccessibleParts* PartAccessible::Parts() const {
  if (!m_peer) return nullptr;
  auto* owner = dynamic_cast<ControlAccessible*>(QAccessible::queryAccessibleInterface(m_peer.data()));
  return owner ? owner->Parts() : nullptr;
}

QAccessibleInterface* ControlFactory(const QString& /*className*/, QObject* object) {
  auto* peer = dynamic_cast<ControlPeer*>(object);
  return peer && peer->Control() ? new ControlAccessible(*peer) : nullptr;
}

}  // namespace

void InstallAccessibility() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(&ControlFactory);
}

}  // namespace vcl::peer

namespace vcl {

namespace {
TAccessibleEventSink& EventSink() {
  static TAccessibleEventSink sink;
  return sink;
}
}  // namespace

void SetAccessibleEventSinkForTesting(TAccessibleEventSink sink) { EventSink() = std::move(sink); }

bool AccessibilityActive() { return QAccessible::isActive() || EventSink(); }

void NotifyAccessible(TControl& control, TAccessibleEvent event, int part) {
  if (!AccessibilityActive() || !control.Peer()) return;
  auto* owner = dynamic_cast<peer::ControlAccessible*>(QAccessible::queryAccessibleInterface(control.Peer()));
  if (!owner) return;
  // The focus moving inside a control that has it is the focus on its part.
  if (event == aeFocus && part < 0)
    if (auto* windowed = dynamic_cast<TWinControl*>(&control); windowed && windowed->Focused())
      if (IAccessibleParts* parts = owner->Parts()) part = parts->FocusedPart();
  if (EventSink()) EventSink()(control, event, part);
  QAccessibleInterface* target = part >= 0 ? owner->Part(part) : owner;
  if (!target) return;
  switch (event) {
    case aeFocus: {
      QAccessibleEvent e(target, QAccessible::Focus);
      QAccessible::updateAccessibility(&e);
      break;
    }
    case aeValueChanged: {
      QAccessibleValueChangeEvent e(target, target->text(QAccessible::Value));
      QAccessible::updateAccessibility(&e);
      break;
    }
    case aeStateChanged: {
      QAccessible::State changed;
      changed.checked = changed.selected = changed.expanded = changed.collapsed = changed.disabled = true;
      QAccessibleStateChangeEvent e(target, changed);
      QAccessible::updateAccessibility(&e);
      break;
    }
    case aeNameChanged: {
      QAccessibleEvent e(target, QAccessible::NameChanged);
      QAccessible::updateAccessibility(&e);
      break;
    }
    case aeChildrenChanged: {
      QAccessibleEvent e(target, QAccessible::ObjectReorder);
      QAccessible::updateAccessibility(&e);
      break;
    }
  }
}

}  // namespace vcl
