/*
 * Looks up what a pane's help link says and opens, from constant tables read by position.
 * GetPaneHelp takes the row of a pane kind and picks the server or desktop column;
 * GetBrainstormPaneHelp goes to a second table, by kind of diagram, where the help depends on the
 * diagram, and otherwise falls back to GetPaneHelp. The pane view models call these once while
 * being constructed and keep the result. Only the desktop variable pane changes afterwards, moving
 * its context between two constants.
 */
#include "presenters/tools/TaskPaneViewModels.h"

#include <string_view>

namespace presenters {
namespace {

// One row of the help table, with a column per edition. Rows must stand in the order of EPaneKind,
// because lookups use the enum value as the index; the assertion after the table checks only the
// number of rows, so two swapped rows would still compile and exchange their panes' help.
struct PaneRow {
  // Labels the row for the reader; the lookup goes by position and does not compare it.
  EPaneKind kind;
  PaneHelp server;
  PaneHelp desktop;
};

// Short names that keep the table's columns narrow. Rows with F carry context 0, as IHelpTaskPane
// requires of hcHelpFinder.
constexpr int C = hcHelpContext;
constexpr int F = hcHelpFinder;

// clang-format off
constexpr PaneRow kPaneTable[] = {
  {EPaneKind::kBallotComments,          {C, 2400, IDS_HELP_BALLOTS_SERVER},          {C, 2400, IDS_HELP_BALLOT_COMMENTS_DESKTOP}},
  {EPaneKind::kBallotTasks,             {C, 2400, IDS_HELP_BALLOTS_SERVER},          {F, 0, IDS_HELP_BALLOT_TASKS_DESKTOP}},
  {EPaneKind::kBallotThreshold,         {C, 2400, IDS_HELP_BALLOTS_SERVER},          {C, 2401, IDS_HELP_BALLOT_THRESHOLD_DESKTOP}},
  // The server's three brainstorm panes and the desktop brain pane follow the diagram.
  {EPaneKind::kBrainstormList,          {},                                          {C, 1902, IDS_HELP_BRAINSTORM_LIST_DESKTOP}},
  {EPaneKind::kBrainstormProperties,    {},                                          {C, 1903, IDS_HELP_BRAINSTORM_PROPERTIES_DESKTOP}},
  {EPaneKind::kBrain,                   {},                                          {}},
  {EPaneKind::kMultiValueDataMain,      {C, 2200, IDS_HELP_CUSTOM_DATA_SERVER},      {F, 0, IDS_HELP_CUSTOM_DATA_DESKTOP}},
  {EPaneKind::kSingleValueDataMain,     {C, 2200, IDS_HELP_CUSTOM_DATA_SERVER},      {F, 0, IDS_HELP_CUSTOM_DATA_DESKTOP}},
  {EPaneKind::kProjectDataMain,         {C, 3000, IDS_HELP_PROJECT_DATA_SERVER},     {C, 3000, IDS_HELP_PROJECT_DATA_DESKTOP}},
  {EPaneKind::kFormControlSummary,      {C, 2139, IDS_HELP_FORM_CONTROLS_SERVER},    {C, 2138, IDS_HELP_FORM_SUMMARY_DESKTOP}},
  {EPaneKind::kFormDesignTasks,         {C, 2142, IDS_HELP_FORM_DESIGN_SERVER},      {F, 0, IDS_HELP_FORM_TASKS_DESKTOP}},
  {EPaneKind::kFormFilloutTasks,        {C, 2100, IDS_HELP_FORM_FILLOUT_SERVER},     {F, 0, IDS_HELP_FORM_TASKS_DESKTOP}},
  {EPaneKind::kFormInsertControls,      {C, 2139, IDS_HELP_FORM_CONTROLS_SERVER},    {C, 2139, IDS_HELP_FORM_INSERT_DESKTOP}},
  {EPaneKind::kFormProtectDocument,     {C, 2152, IDS_HELP_FORM_PROTECTION_SERVER},  {C, 2152, IDS_HELP_FORM_PROTECTION_DESKTOP}},
  {EPaneKind::kPresentationList,        {C, 2800, IDS_HELP_PRESENTATIONS_SERVER},    {C, 2800, IDS_HELP_PRESENTATION_LIST_DESKTOP}},
  {EPaneKind::kPresentationPageLayout,  {C, 2800, IDS_HELP_PRESENTATIONS_SERVER},    {C, 2801, IDS_HELP_PRESENTATION_LAYOUT_DESKTOP}},
  {EPaneKind::kPresentationTasks,       {C, 2800, IDS_HELP_PRESENTATIONS_SERVER},    {F, 0, IDS_HELP_PRESENTATION_TASKS_DESKTOP}},
  {EPaneKind::kProcessMapDataComments,  {C, 2300, IDS_HELP_PROCESS_DATA_SERVER},     {C, 2301, IDS_HELP_PROCESS_DATA_COMMENTS_DESKTOP}},
  {EPaneKind::kProcessMapDataTasks,     {C, 2300, IDS_HELP_PROCESS_DATA_SERVER},     {F, 0, IDS_HELP_PROCESS_DATA_TASKS_DESKTOP}},
  {EPaneKind::kProcessMapInsert,        {C, 2000, IDS_HELP_PROCESS_MAPS_SERVER},     {C, 2008, IDS_HELP_PROCESS_MAP_INSERT_DESKTOP}},
  {EPaneKind::kProcessMapLayout,        {C, 2000, IDS_HELP_PROCESS_MAPS_SERVER},     {C, 2007, IDS_HELP_PROCESS_MAP_LAYOUT_DESKTOP}},
  {EPaneKind::kProcessMapLean,          {C, 2011, IDS_HELP_PROCESS_MAP_DATA_SERVER}, {C, 2006, IDS_HELP_PROCESS_MAP_LEAN_DESKTOP}},
  {EPaneKind::kProcessMapProcess,       {C, 2011, IDS_HELP_PROCESS_MAP_DATA_SERVER}, {C, 2005, IDS_HELP_PROCESS_MAP_PROCESS_DESKTOP}},
  {EPaneKind::kProcessMapTasks,         {C, 2000, IDS_HELP_PROCESS_MAPS_SERVER},     {F, 0, IDS_HELP_PROCESS_MAP_TASKS_DESKTOP}},
  {EPaneKind::kProcessMapVariableList,  {C, 2011, IDS_HELP_PROCESS_MAP_DATA_SERVER}, {C, 2011, IDS_HELP_PROCESS_MAP_VARIABLE_LIST_DESKTOP}},
  // The desktop context is the first the pane selects; it follows the variable asked for.
  {EPaneKind::kProcessMapVariable,      {C, 2011, IDS_HELP_PROCESS_MAP_DATA_SERVER}, {C, 2004, IDS_HELP_PROCESS_MAP_VARIABLE_DESKTOP}},
  {EPaneKind::kTasksAdditionalData,     {C, 1200, IDS_HELP_TASKS},                   {C, 1206, IDS_HELP_TASKS_DATA_DESKTOP}},
  {EPaneKind::kTasks,                   {C, 1200, IDS_HELP_TASKS},                   {F, 0, IDS_HELP_TASKS}},
  {EPaneKind::kTeamAdditionalData,      {C, 1000, IDS_HELP_TEAM},                    {C, 1008, IDS_HELP_TEAM_DATA_DESKTOP}},
  {EPaneKind::kTeam,                    {C, 1000, IDS_HELP_TEAM},                    {F, 0, IDS_HELP_TEAM}},
  {EPaneKind::kValueStreamMapInsert,    {C, 3200, IDS_HELP_VSM_SERVER},              {C, 3203, IDS_HELP_VSM_INSERT_DESKTOP}},
  {EPaneKind::kValueStreamMapLayout,    {C, 3200, IDS_HELP_VSM_SERVER},              {C, 2007, IDS_HELP_VSM_LAYOUT_DESKTOP}},
  {EPaneKind::kValueStreamMapMapData,   {C, 3207, IDS_HELP_VSM_MAP_DATA_SERVER},     {C, 3202, IDS_HELP_VSM_MAP_DATA_DESKTOP}},
  {EPaneKind::kValueStreamMapShapeData, {C, 3202, IDS_HELP_VSM_SHAPE_DATA_SERVER},   {C, 3204, IDS_HELP_VSM_SHAPE_DATA_DESKTOP}},
  {EPaneKind::kValueStreamMapTasks,     {C, 3200, IDS_HELP_VSM_SERVER},              {F, 0, IDS_HELP_VSM_TASKS_DESKTOP}},
  {EPaneKind::kYMetricsDisplay,         {C, 1500, IDS_HELP_Y_METRICS_SERVER},        {C, 1503, IDS_HELP_Y_METRICS_DISPLAY_DESKTOP}},
  {EPaneKind::kYMetricsMain,            {C, 1500, IDS_HELP_Y_METRICS_SERVER},        {F, 0, IDS_HELP_Y_METRICS_MAIN_DESKTOP}},
};
// clang-format on
static_assert(std::size(kPaneTable) == kPaneKindCount);

// By kind of diagram (EBrainstormTypes): the text, the server panes' context and the
// desktop brain pane's context.
struct BrainstormRow {
  unsigned int textId;
  // Shared by all three brainstorm panes of the server edition.
  int serverContext;
  // Reached only for kBrain, since the other desktop brainstorm panes take their help from
  // kPaneTable.
  int desktopBrainContext;
};
// Indexed directly by the diagram's kind, so the row order must match the values 0, 1 and 2.
constexpr BrainstormRow kBrainstormTable[] = {
    {IDS_HELP_CT_TREES, 1700, 190},   // CT tree
    {IDS_HELP_IDEA_MAPS, 1900, 180},  // idea map
    {IDS_HELP_FISHBONES, 1800, 170},  // fishbone
};

constexpr char16_t kXVariable[] = u"xvariable";
constexpr char16_t kYVariable[] = u"yvariable";
// Equals the desktop context in the kProcessMapVariable row, which is the pane's starting value;
// change both together, or the pane will start on a context that "xvariable" does not select.
constexpr int kXVariableContext = 2004;
constexpr int kYVariableContext = 2003;

// Meant for the three brainstorm kinds only: in the server edition it is true whatever the kind.
bool FollowsDiagram(EPaneKind kind, ESKUType edition) { return edition == skuTessarin || kind == EPaneKind::kBrain; }

}  // namespace

// Any edition other than skuTessarin gets the desktop column. For kBallotTasks the server answer
// is hcHelpContext with 2400, the desktop answer hcHelpFinder with 0. The kind is not
// range-checked, so it must be a real enumerator.
PaneHelp GetPaneHelp(EPaneKind kind, ESKUType edition) {
  const PaneRow& row = kPaneTable[static_cast<int>(kind)];
  return edition == skuTessarin ? row.server : row.desktop;
}

// For kBrainstormList and kind 1, the server edition gives the idea map text with context 1900,
// while the desktop gives its table row, context 1902, whatever the diagram. For kBrain on the
// desktop, kind 2 gives the fishbone text with context 170.
PaneHelp GetBrainstormPaneHelp(EPaneKind kind, ESKUType edition, int brainstormType) {
  if (!FollowsDiagram(kind, edition)) return GetPaneHelp(kind, edition);
  PaneHelp help;
  // Must come before the indexing below; the untouched default returned here still carries the
  // command hcHelpContext.
  if (brainstormType < 0 || brainstormType >= static_cast<int>(std::size(kBrainstormTable))) return help;
  const BrainstormRow& row = kBrainstormTable[brainstormType];
  help.textId = row.textId;
  help.context = edition == skuTessarin ? row.serverContext : row.desktopBrainContext;
  return help;
}

// One lookup fills all three values, hence the assignments in the body. The text is loaded into a
// member so that the pointer GetHelpText returns stays valid while the view model lives.
CProcessMapVariableHelpTaskPaneViewModel::CProcessMapVariableHelpTaskPaneViewModel(ESKUType edition) {
  const PaneHelp help = GetPaneHelp(EPaneKind::kProcessMapVariable, edition);
  m_context = help.context;
  m_command = help.command;
  m_text = LoadPresentersString(help.textId);
}

// The selection persists between calls: after "yvariable", an unknown name still answers 2003
// until "xvariable" is asked for.
int CTraditionalProcessMapVariableTaskPaneViewModel::GetHelpContext(const char16_t* variableKind) {
  // Null is replaced first, because building a string view from a null pointer is undefined. The
  // view also makes the comparisons below go by content, not by pointer.
  const std::u16string_view kind = variableKind ? variableKind : u"";
  if (kind == kXVariable) m_context = kXVariableContext;
  if (kind == kYVariable) m_context = kYVariableContext;
  return m_context;
}

}  // namespace presenters
