// The standard dialogs shown for real: Qt's own (not the desktop's) file, colour and
// folder dialogs, so that the dialog's panel of program controls and its events run
// through our objects. OK goes through the dialog's PressOk, which may keep it open.

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/vcl/Dialogs.h"

namespace vcl {

namespace {

QString Q(std::u16string_view text) { return QString::fromUtf16(text.data(), qsizetype(text.size())); }
std::u16string U(const QString& text) { return text.toStdU16String(); }

QString Mnemonic(std::u16string_view caption) { return Q(caption); }

QStringList PatternList(QString patterns) {
  patterns.replace(';', ' ').replace(',', ' ');
  return patterns.split(' ', Qt::SkipEmptyParts);
}

// Whether the text in parentheses is a list of file patterns ("*.htm", "*.htm; *.html").
bool IsPatternList(const QString& text) {
  const QStringList patterns = PatternList(text);
  return !patterns.isEmpty() &&
         std::all_of(patterns.begin(), patterns.end(), [](const QString& p) { return p.contains('*'); });
}

// Qt's name filter, "description (patterns)". A description that names patterns of its own
// ("Web Page (*.htm)") gives them up for the filter's whole list, which Qt shows once
// after it: Qt shows the whole filter as it is given, and reads the patterns from it.
QString NameFilter(QString description, const QString& patterns) {
  const qsizetype open = description.lastIndexOf('(');
  if (description.endsWith(')') && open >= 0 && IsPatternList(description.mid(open + 1, description.size() - open - 2)))
    description = description.left(open).trimmed();
  return description + " (" + PatternList(patterns).join(' ') + ")";
}

// The lists of the file dialog without the projects' lock files.
class WithoutLockFiles : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (!files) return true;
    const QModelIndex index = files->index(row, 0, parent);
    if (files->isDir(index)) return true;
    const std::string folder = files->filePath(parent).toStdString() + "/";
    return !IsLockFileOfDialogs(folder, files->fileName(index).toStdString());
  }
};

// Qt's file dialog with our panel below its own controls.
class FileDialog : public QFileDialog {
 public:
  FileDialog(TOpenDialog& dialog, bool save) : m_dialog(dialog) {
    setOption(QFileDialog::DontUseNativeDialog);
    setProxyModel(new WithoutLockFiles(this));
    setOption(QFileDialog::DontConfirmOverwrite);  // PressOk asks
    setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    setFileMode(save ? QFileDialog::AnyFile
                     : (dialog.Options & ofAllowMultiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile));
    setWindowTitle(Q(dialog.Title));
    QStringList filters;
    for (const auto& [text, patterns] : dialog.FilterPairs()) filters << NameFilter(Q(text), Q(patterns));
    if (!filters.isEmpty()) {
      setNameFilters(filters);
      if (dialog.FilterIndex >= 1 && dialog.FilterIndex <= filters.size())
        selectNameFilter(filters[dialog.FilterIndex - 1]);
    }
    if (!dialog.Folder().empty()) setDirectory(Q(dialog.Folder()));
    selectFile(Q(dialog.GetInputFileName()));
    if (!dialog.ButtonText(kFileDialogOk).empty())
      setLabelText(QFileDialog::Accept, Q(dialog.ButtonText(kFileDialogOk)));
    if (!dialog.ButtonText(kFileDialogCancel).empty())
      setLabelText(QFileDialog::Reject, Q(dialog.ButtonText(kFileDialogCancel)));
    connect(this, &QFileDialog::filterSelected, this, [this, filters](const QString& filter) {
      m_dialog.SetInputFileName(U(Typed()));
      m_dialog.ChooseType(int(filters.indexOf(filter)) + 1);
      Refresh();
    });
    connect(this, &QFileDialog::directoryEntered, this, [this](const QString& folder) {
      if (U(folder) + u"/" != m_dialog.Folder()) m_dialog.SetFolder(U(folder));
    });
    BuildPanel();
    ShowWholeColumns();
  }

  void accept() override {
    m_dialog.SetInputFileName(U(Typed()));
    if (U(directory().absolutePath()) + u"/" != m_dialog.Folder()) m_dialog.SetFolder(U(directory().absolutePath()));
    Collect();
    if (m_dialog.PressOk()) {
      QDialog::accept();
      return;
    }
    // A folder typed and accepted is entered, as the desktop's dialogs do: the dialog
    // object moved there and cleared the name, the list and the field follow it.
    if (U(directory().absolutePath()) + u"/" != m_dialog.Folder()) {
      setDirectory(Q(m_dialog.Folder()));
      if (auto* edit = findChild<QLineEdit*>("fileNameEdit")) edit->setText(Q(m_dialog.GetInputFileName()));
    }
    Refresh();
  }

 private:
  QString Typed() const {
    auto* edit = findChild<QLineEdit*>("fileNameEdit");
    return edit ? edit->text() : QString();
  }

  // The details list names each file by its whole name, size, type and date: the name
  // takes the room left, the others their contents' width, in a dialog large enough for
  // all four.
  void ShowWholeColumns() {
    setViewMode(QFileDialog::Detail);
    if (auto* files = findChild<QTreeView*>("treeView")) {
      QHeaderView* header = files->header();
      header->setStretchLastSection(false);
      header->setSectionResizeMode(QHeaderView::ResizeToContents);
      header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    resize(std::max(width(), kWidth), std::max(height(), kHeight));
  }
  static constexpr int kWidth = 780, kHeight = 480;

  void BuildPanel() {
    TFileDialogControls& controls = m_dialog.Controls();
    if (controls.Order().empty()) return;
    auto* layout = qobject_cast<QGridLayout*>(this->layout());
    if (!layout) return;
    m_panel = new QWidget(this);
    auto* column = new QVBoxLayout(m_panel);
    column->setContentsMargins(0, 0, 0, 0);
    for (int id : controls.Order()) {
      const auto* control = controls.Find(id);
      switch (control->kind) {
        case TFileDialogControls::Kind::Group: {
          auto* label = new QLabel(m_panel);
          m_labels[id] = label;
          column->addWidget(label);
          break;
        }
        case TFileDialogControls::Kind::RadioList: {
          auto* group = new QButtonGroup(m_panel);
          for (const auto& item : control->items) {
            auto* radio = new QRadioButton(m_panel);
            group->addButton(radio, item.id);
            column->addWidget(radio);
            m_items[{id, item.id}] = radio;
          }
          break;
        }
        case TFileDialogControls::Kind::CheckButton: {
          auto* check = new QCheckBox(m_panel);
          m_checks[id] = check;
          column->addWidget(check);
          break;
        }
      }
    }
    layout->addWidget(m_panel, layout->rowCount(), 0, 1, layout->columnCount());
    Refresh();
  }

  // Shows the state of the controls.
  void Refresh() {
    TFileDialogControls& controls = m_dialog.Controls();
    for (auto& [id, label] : m_labels) {
      label->setText(Mnemonic(controls.Label(id)));
      label->setVisible(controls.State(id) & kControlVisible);
      label->setEnabled(controls.State(id) & kControlEnabled);
    }
    for (auto& [key, radio] : m_items) {
      int list = controls.State(key.first), item = controls.ItemState(key.first, key.second);
      radio->setText(Mnemonic(controls.ItemLabel(key.first, key.second)));
      radio->setVisible((list & kControlVisible) && (item & kControlVisible));
      radio->setEnabled((list & kControlEnabled) && (item & kControlEnabled));
      radio->setChecked(controls.SelectedItem(key.first) == key.second);
    }
    for (auto& [id, check] : m_checks) {
      check->setText(Mnemonic(controls.Label(id)));
      check->setVisible(controls.State(id) & kControlVisible);
      check->setEnabled(controls.State(id) & kControlEnabled);
      check->setChecked(controls.Checked(id));
    }
  }

  // Takes what the user set in the panel.
  void Collect() {
    TFileDialogControls& controls = m_dialog.Controls();
    for (auto& [key, radio] : m_items)
      if (radio->isChecked()) controls.SetSelectedItem(key.first, key.second);
    for (auto& [id, check] : m_checks) controls.SetChecked(id, check->isChecked());
  }

  TOpenDialog& m_dialog;
  QWidget* m_panel = nullptr;
  std::map<int, QLabel*> m_labels;
  std::map<std::pair<int, int>, QRadioButton*> m_items;
  std::map<int, QCheckBox*> m_checks;
};

}  // namespace

bool RunFileDialog(TOpenDialog& dialog, bool save) {
  FileDialog qt(dialog, save);
  return qt.exec() == QDialog::Accepted;
}

bool RunColorDialog(TColorDialog& dialog) {
  COLORREF rgb = ColorToRGB(dialog.Color);
  QColorDialog qt(QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF)));
  qt.setOption(QColorDialog::DontUseNativeDialog);
  if (qt.exec() != QDialog::Accepted) return false;
  QColor chosen = qt.selectedColor();
  dialog.Color = TColor(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16));
  return true;
}

bool RunFolderDialog(TFolderDialog& dialog) {
  QFileDialog qt;
  qt.setOption(QFileDialog::DontUseNativeDialog);
  qt.setFileMode(QFileDialog::Directory);
  qt.setOption(QFileDialog::ShowDirsOnly);
  qt.setWindowTitle(Q(dialog.Title));
  if (!dialog.InitialFolder.empty()) qt.setDirectory(Q(dialog.InitialFolder));
  while (qt.exec() == QDialog::Accepted) {
    QStringList chosen = qt.selectedFiles();
    dialog.Select(chosen.isEmpty() ? std::u16string() : U(chosen.front()));
    if (dialog.PressOk()) return true;
  }
  return false;
}

}  // namespace vcl
