// The floor of a screen reader's reading of a grid: a bare Qt program that shows a
// QTableView with the sample's task rows and columns, its first cell current, then waits to
// be ended. scripts/orca_timing.sh starts it as it starts the program and times Orca's
// speech after the same keys.
#include <QApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QStandardItemModel>
#include <QTableView>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList headers = {"", "Priority", "Subject",    "Assigned To", "Planned Start Date", "Due Date", "",
                               "", "Status",   "% Complete", "Notes"};
  const QList<QStringList> rows = {
      {"", "High", "Map the order process", "Ann Lee", "1/5/2026", "1/30/2026", "", "", "Completed", "100%", ""},
      {"", "High", "Measure the cycle time", "Raj Patel", "2/2/2026", "2/27/2026", "", "", "In Progress", "60%", ""},
      {"", "Normal", "Find the causes of delay", "Maria Gomez", "3/2/2026", "3/27/2026", "", "", "Not Started", "0%",
       ""},
      {"", "Normal", "Plan the pilot", "Ann Lee", "3/19/2026", "5/8/2026", "", "", "Not Started", "0%", ""},
      {"", "Low", "Write the control plan", "Raj Patel", "5/11/2026", "6/5/2026", "", "", "Not Started", "0%", ""},
      {"", "Normal", "Click here to add a task", "", "", "", "", "", "", "", ""},
  };
  QStandardItemModel model(static_cast<int>(rows.size()), static_cast<int>(headers.size()));
  model.setHorizontalHeaderLabels(headers);
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 0; c < headers.size(); ++c) model.setItem(r, c, new QStandardItem(rows[r][c]));
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Table floor"));
  auto* view = new QTableView;
  view->setModel(&model);
  view->verticalHeader()->hide();
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  window.setCentralWidget(view);
  window.resize(1200, 800);
  window.show();
  view->setFocus();
  view->setCurrentIndex(model.index(0, 1));
  return app.exec();
}
