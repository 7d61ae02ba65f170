#!/usr/bin/env bash
# Has Orca, Debian's screen reader, read the program as a blind user meets it: on a private
# display and accessibility bus (scripts/on_bus.sh) Orca starts with its speech written to a
# debug file, the program opens a copy of the sample project, the keys open the Project Charter
# from the project tree and Tab through its fields, then go back to the tree and open Tasks and
# move in its grid with the arrow keys, down to its input row, where a key opens the editor of
# the current column, then open File > New > Project... and move in its template list with Down
# and a letter, and Tools > Options and change its Display units with the arrows. In the
# charter the keys also go down the Problem statement's lines and type a date the Start date
# refuses. Then Y Metrics is opened and Tabbed through, the process map opened, a shape
# selected by Tab and moved by the arrows, and a new multi-vote ballot set up by keys alone
# (its issue, a voter typed, Ctrl+Tab and two Escapes out of the voter list, Add all team
# members, a candidate typed, Tab out of the list, Finish) and voted by keys (a voter's link,
# three boxes ticked by Space, Cast ballot, the next voter's link). Prints what Orca spoke and
# fails when the charter's labels and values, the Problem statement's lines, the refused date's
# reason, the tree's current node as the keys come back to it, the grid's cells, the input
# row's editor by its column's name, the New dialog's list and items (the one the letter went
# to among them), the Display units box's choices, a Y Metrics value by its row and column, the
# map's shape and its new place after a nudge, the set-up's list cells by their columns and the
# controls the keys leave them for, the ballot's boxes ticked and cast, or the next voter's
# link heard after the cast are not in it. Needs orca (apt-get install orca); not part of the
# test suite, which installs no screen reader.
#
#   scripts/orca_reads.sh [--bin DIR] [--keep DIR]
#     --bin DIR   the build's bin folder (default: build/bin)
#     --keep DIR  also keep Orca's debug file and the program's output in DIR
. "$(dirname "$0")/orca_session.sh" "$@"

lv=""
cleanup() {
  stop "$lv"
  stop "$orca"
  [ -n "$keep" ] && mkdir -p "$keep" && cp "$work"/orca.debug "$work"/lv.* "$keep"/ 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# What Orca spoke, one utterance a line (its debug file writes each as SPEECH OUTPUT: 'text'
# followed by the voice it used).
spoken() { grep -a "SPEECH OUTPUT: '" "$log" | sed -E -e "s/^.*SPEECH OUTPUT: '//" -e "s/'( voice=[A-Za-z]+)? ?(\{.*\})?$//"; }
key() {  # one step of the keys, then time for Orca to speak
  timeout 10 xdotool key --clearmodifiers "$@"
  sleep 0.8
}

start_orca
"$bin/lv" -nosplash "$work/Demo.lvp" >"$work/lv.stdout" 2>"$work/lv.stderr" &
lv=$!
activate_window "Demo.lvp - Lumivane"
sleep 12

# Opens a node of the project tree as a user does: Shift+F6 goes back from the view to the
# tree, Home to its top (the project), Down that many nodes (the sample's tree: Management,
# Project Today, Team Members, Tasks, ..., Roadmap, Define, Current Process, Project Charter),
# Return opens it.
open_node() {
  key shift+F6
  key Home
  for _ in $(seq "$1"); do key Down; done
  key Return
  sleep 2
}
open_node 14 # Project Charter
# The charter opens with the keys in its first field, Project name.
for _ in $(seq 7); do key Tab; done
# Back to the Problem statement, to its start, and down its lines as it wraps.
key shift+Tab
key ctrl+Home
key Down
key Down
# Back to the Start date: a date it refuses is heard with the reason; then its date again.
key shift+Tab
key shift+Tab
timeout 10 xdotool type --delay 80 "13/45/2026"
key Tab
sleep 1
key ctrl+a
timeout 10 xdotool type --delay 80 "1/5/2026"
key Tab
open_node 4 # Tasks
for k in Down Down Right Right Up Left; do key "$k"; done
sleep 1
# Down past the last task to the input row ("Click here to add a task"), and a key typed
# there opens the editor of the current cell's column, heard by the column's name.
for _ in $(seq 6); do key Down; done
key x
key Escape
key Escape
sleep 1
# File > New > Project...: the template list, Down to its next item, a letter to the one it
# starts, then Escape.
key alt+f
key n
key p
sleep 5
key Down
key k
key Escape
sleep 1
# Tools > Options: the Display units box by its label's key, its choices by the arrows.
key alt+t
key o
sleep 5
key alt+i
key Down
key Up
key Escape
sleep 1

# Y Metrics: Tab through its table's fields, each heard by its row and column.
open_node 7 # Y Metrics
sleep 3
for _ in $(seq 6); do key Tab; done
# The process map: Tab selects a shape, the arrows move it.
open_node 13 # Current Process
key Tab
key Right
key Down
# A new multi-vote ballot set up by keys alone: File > New > Ballot, Return on its template,
# the central issue, Next (Alt+N) to the voters, a voter typed and added by Return, a second
# started and left by Ctrl+Tab (the keys on Add all team members), Shift+Tab back to the list
# where a key ("y", Can Abstain's Yes) opens the new row's cell, Escape dropping the row and a
# second Escape leaving the list, Add all team members by Space, Next to the candidates, one
# typed and added, Tab out of the list, Finish (Alt+H).
key alt+f
key n
key b
sleep 3
key Return
sleep 4
timeout 10 xdotool type --delay 80 "Which fix first"
key alt+n
sleep 1
timeout 10 xdotool type --delay 80 "Zed Cole"
key Return
sleep 1
timeout 10 xdotool type --delay 80 "Amy"
key Tab
key ctrl+Tab
key shift+Tab
key y
key Escape
key Escape
key space
sleep 1
key alt+n
sleep 1
timeout 10 xdotool type --delay 80 "Pick in waves"
key Return
sleep 1
key Tab
key alt+h
sleep 3
# The ballot voted by keys: the voter list opens on its first voter, Return opens that
# voter's ballot, three boxes ticked by Space (three choices a voter), Tab past the other
# three to Cast ballot and Return; the list comes back on the next voter still to vote.
key Return
sleep 3
key space
key Tab
key space
key Tab
key space
for _ in $(seq 4); do key Tab; done
key Return
sleep 3
# Orca writes its debug file in blocks and loses the last as it ends: one more key has it
# write out what it spoke for the ballot cast.
key Down
sleep 2

# The texts of the grid's first rows, as the program gives them to a reader.
cells=$(timeout 60 /usr/bin/python3 - "$lv" <<'PY'
import sys
import pyatspi
pid = int(sys.argv[1])
def tables(acc):
    for child in acc:
        if child is None:
            continue
        try:
            if child.getRole() == pyatspi.ROLE_TABLE and child.queryTable().nRows > 2:
                yield child
        except NotImplementedError:
            pass
        yield from tables(child)
for app in pyatspi.Registry.getDesktop(0):
    if app and app.get_process_id() == pid:
        for table in tables(app):
            t = table.queryTable()
            for row in range(min(3, t.nRows)):
                for column in range(t.nColumns):
                    cell = t.getAccessibleAt(row, column)
                    text = cell.name if cell else ""
                    if text.strip():
                        print(text)
            break
PY
)

echo "Orca spoke:"
spoken | sed 's/^/  /'

# What must have been heard: each field by its label with its value, the grid's cells.
fail=0
heard=$(spoken)
# Each field: its label as it gets the focus ("Sponsor text."), then its whole value.
for field in "Project name|Shorten order cycle time" "Project leader|Ann Lee" "Sponsor|Maria Gomez"; do
  label=${field%%|*} value=${field#*|}
  next=$(grep -xF -A1 "$label text." <<<"$heard" | sed -n 2p)
  case "$next" in
    "$value" | "$value."* | "$value "*) ;;
    *) echo "the field \"$label\": Orca read \"$next\", not \"$value\"" >&2; fail=1 ;;
  esac
done
# The keys back in the tree from the charter: after the tree, its current node is heard by
# its text.
on_tree=$(grep -A1 "^Project Manager tree\.\?$" <<<"$heard" | grep -v "^Project Manager tree\|^--$")
grep -q "^Project Charter" <<<"$on_tree" || {
  echo "Shift+F6 to the tree from the charter: after the tree Orca read \"$(tr '\n' '|' <<<"$on_tree")\", not the node \"Project Charter\"" >&2
  fail=1
}
# The arrows in the grid: what Orca spoke after it announced the table holds at least four of
# those cells, each its own utterance.
[ -n "$cells" ] || { echo "no grid with cells on the bus" >&2; fail=1; }
grid=$(sed -n '/^table with /,$p' <<<"$heard" | sed 's/\.$//')
read_cells=$(grep -cxFf <(sort -u <<<"$cells") <<<"$grid")
[ "$read_cells" -ge 4 ] || { echo "Orca read $read_cells of the grid's cells (4 or more expected)" >&2; fail=1; }
# The Problem statement's lines as Down reaches them (after the field is reached again): its
# second and third shown lines, each its own utterance and a piece of the text, not the whole.
problem="Orders take 6.5 working days on average from receipt to dispatch; customers were promised 3. One order in four ships late."
pieces=$(sed -n '/^left control $/,/^Target date text\.$/p' <<<"$heard" | sed 's/ *$//' | while IFS= read -r said; do
  [ ${#said} -gt 8 ] && [ "$said" != "$problem" ] && [ "$said" != "$problem." ] && [[ "$problem" == *"${said%.}"* ]] && echo "$said"
done)
[ "$(grep -c . <<<"$pieces")" -ge 2 ] || {
  echo "the Problem statement's lines: Down read \"$(tr '\n' '|' <<<"$pieces")\", not two of its lines one by one" >&2
  fail=1
}
# The refused date: its reason, as the notification shows.
grep -q "^notification Invalid date or date format" <<<"$heard" || {
  echo "the refused date: Orca read no notification of the reason (\"Invalid date or date format\")" >&2
  fail=1
}
# Between the New dialog and its Escape: the list's name, its first item, the one Down went to
# and the one the letter went to.
templates=$(sed -n '/^New dialog/,/^escape/p' <<<"$heard" | sed 's/\.$//')
for said in "Templates" "DMAIC Project" "Blank Project" "Kaizen Event"; do
  grep -qx "$said" <<<"$templates" || {
    echo "the New dialog: Orca read \"$(tr '\n' '|' <<<"$templates")\", without \"$said\"" >&2
    fail=1
  }
done
# The Display units box: its choice as it is reached, then each choice the arrows make.
units=$(sed -n '/^Display units combo box/,/^escape/p' <<<"$heard" | sed -n '2,4p' | sed 's/\.$//' | tr '\n' '|')
[ "$units" = "Inches|Centimeters|Inches|" ] || {
  echo "the Display units box: after its name Orca read \"$units\", not \"Inches|Centimeters|Inches|\"" >&2
  fail=1
}
# The input row: its editor is heard by its column's name with its role.
input=$(sed -n '/Click here to add a task/,$p' <<<"$heard")
grep -qE "^(Priority|Subject|Assigned To|Planned Start Date|Due Date|Status|% Complete) (text|combo box)" <<<"$input" || {
  echo "the input row's editor: Orca read \"$(tr '\n' '|' <<<"$input" | head -c 300)\", not its column's name" >&2
  fail=1
}
# Y Metrics: a value heard by its row and its variable ("1/31/2026, Order cycle time text.").
grep -qE "^[^ ].*, Order cycle time text\.$" <<<"$heard" || {
  echo "Y Metrics: Orca read no field by its row and column (\"<row>, Order cycle time\")" >&2
  fail=1
}
# The map: the shape Tab selects by its text and kind, then its new place after each nudge.
map=$(sed -n '/^Current Process canvas/,/^New\.$/p' <<<"$heard")
grep -qx "Check stock image." <<<"$map" || { echo "the map: Tab read \"$(tr '\n' '|' <<<"$map")\", not the shape" >&2; fail=1; }
[ "$(grep -c "in from the left, .* in from the top" <<<"$map")" -ge 2 ] || {
  echo "the map: the nudges read \"$(tr '\n' '|' <<<"$map")\", not the shape's place twice" >&2
  fail=1
}
# The set-up: the voters' new row by its columns, Add all team members after Ctrl+Tab and after
# the second Escape, the candidate typed in its cell, Tab on to Choices per voter, the ballot's
# page after Finish.
setup=$(sed -n '/^Voters panel\.$/,/^Choose Voter/p' <<<"$heard")
for said in "Name combo box." "Can Abstain combo box." "Candidate text." "Choices per voter text."; do
  grep -qxF "$said" <<<"$setup" || { echo "the set-up: Orca never read \"$said\"" >&2; fail=1; }
done
[ "$(grep -cx "Add all team members push button." <<<"$setup")" -ge 2 ] || {
  echo "the set-up: Ctrl+Tab and the second Escape did not both reach Add all team members" >&2
  fail=1
}
grep -q "^combo box\.$" <<<"$setup" && { echo "the set-up: Orca read a combo box without a name" >&2; fail=1; }
grep -q "^Choose Voter" <<<"$setup" || { echo "the set-up: Finish did not end it" >&2; fail=1; }
# The vote: three boxes heard ticked and the ballot cast (the voter's link then says Voted).
vote=$(sed -n '/^Choose Voter/,$p' <<<"$heard")
[ "$(grep -cx "checked" <<<"$vote")" -ge 3 ] || { echo "the vote: fewer than three boxes heard ticked" >&2; fail=1; }
grep -q "^Cast ballot" <<<"$vote" || { echo "the vote: Cast ballot was not reached" >&2; fail=1; }
# After Return on Cast ballot the keys are on the next voter's link, and Orca says so.
cast=$(sed -n '/^Cast ballot/,$p' <<<"$vote" | sed 1d)
grep -q " link\.$" <<<"$cast" || { echo "the vote: nothing was heard after Cast ballot" >&2; fail=1; }
grep -qx "panel\." <<<"$cast" && { echo "the vote: Orca read an unnamed panel after Cast ballot" >&2; fail=1; }
exit $fail
