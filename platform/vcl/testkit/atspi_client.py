#!/usr/bin/python3
# A screen reader's side of the accessibility bus, driven by a test: it reads one JSON
# command a line on stdin and answers each with one JSON line on stdout. It finds the
# application by its process id (the test's own) and reads it through pyatspi as a
# reader does: names, roles and states, the Text, EditableText and Table interfaces, and
# the focus and text events a listener receives.
#
# Objects are addressed by a path of child indexes from the application.
#
# Commands:
#   {"cmd": "walk", "under": {"role": R, "name": N} | null, "depth": D}
#       every object below the first one with that role and name (the application when
#       null), depth first: path, role, name, description, states, the text (Text
#       interface), whether it offers EditableText, the caret offset, table rows and
#       columns, the key binding of its first action, its box on the screen.
#   {"cmd": "listen"}   registers for focus, text-changed, caret-moved and name-changed
#       events, and for windows' activation
#   {"cmd": "keys"}     registers a synchronous key listener, as a screen reader's is: the
#       registry waits for its answer to each key before the program goes on with it. Each
#       press and release is an event ("key:press", "key:release", the key's name as its
#       name); while it answers, the listener reads the name of the object last heard focused
#       back from the program (its data), as a reader looks at where the key is going
#   {"cmd": "events"}   the events received since the last asking (and forgets them)
#   {"cmd": "insert", "path": P, "position": I, "text": T}   EditableText.insertText
#   {"cmd": "delete", "path": P, "start": S, "end": E}       EditableText.deleteText
#   {"cmd": "caret", "path": P, "offset": I}                 Text.setCaretOffset
#   {"cmd": "action", "path": P, "name": A}                  Action.doAction by name
#   {"cmd": "cell", "path": P, "row": R, "column": C}        Table: a cell, its text and
#       its column's header
#   {"cmd": "textat", "path": P, "offset": I, "boundary": "char" | "word" | "line"}
#       Text.getTextAtOffset, with the run of attributes there
#   {"cmd": "extents", "path": P, "offset": I}               Text.getCharacterExtents on
#       the screen
#   {"cmd": "quit"}
import json
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402

import pyatspi  # noqa: E402

PID = int(sys.argv[1])
events = []
focused = [None]  # the object the last focus event came from


def role_of(acc):
    try:
        return acc.getRoleName()
    except Exception:
        return "?"


def name_of(acc):
    try:
        return acc.name or ""
    except Exception:
        return ""


def states_of(acc):
    try:
        state = acc.getState()
        return sorted(pyatspi.stateToString(s) for s in state.getStates())
    except Exception:
        return []


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app and app.get_process_id() == PID:
                return app
        except Exception:
            continue
    return None


def describe(acc, path):
    seen = {"path": path, "role": role_of(acc), "name": name_of(acc), "states": states_of(acc)}
    try:
        text = acc.queryText()
        seen["text"] = text.getText(0, -1)
        seen["caret"] = text.caretOffset
    except NotImplementedError:
        pass
    except Exception as e:  # a broken interface is reported, not hidden
        seen["text_error"] = str(e)
    try:
        acc.queryEditableText()
        seen["editable"] = True
    except NotImplementedError:
        seen["editable"] = False
    try:
        table = acc.queryTable()
        seen["rows"] = table.nRows
        seen["columns"] = table.nColumns
    except NotImplementedError:
        pass
    try:
        seen["level"] = int(acc.get_attributes().get("level", "0"))
    except Exception:
        pass
    try:
        seen["description"] = acc.description or ""
    except Exception:
        pass
    try:
        box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        seen["box"] = [box.x, box.y, box.width, box.height]
    except NotImplementedError:
        pass
    except Exception:
        pass
    try:
        action = acc.queryAction()
        if action.nActions > 0:
            seen["keys"] = action.getKeyBinding(0) or ""
    except NotImplementedError:
        pass
    except Exception:
        pass
    return seen


def walk(acc, path, depth, out):
    out.append(describe(acc, path))
    if depth <= 0 or len(out) > 5000:
        return
    try:
        count = acc.childCount
    except Exception:
        return
    for i in range(count):
        try:
            child = acc.getChildAtIndex(i)
        except Exception:
            continue
        if child is not None:
            walk(child, path + [i], depth - 1, out)


def find(acc, role, name, path, depth=40):
    if role_of(acc) == role and name_of(acc) == name:
        return acc, path
    if depth <= 0:
        return None, None
    try:
        count = acc.childCount
    except Exception:
        return None, None
    for i in range(count):
        try:
            child = acc.getChildAtIndex(i)
        except Exception:
            continue
        if child is None:
            continue
        found, at = find(child, role, name, path + [i], depth - 1)
        if found is not None:
            return found, at
    return None, None


def at_path(path):
    acc = application()
    for i in path:
        if acc is None:
            return None
        acc = acc.getChildAtIndex(i)
    return acc


def on_event(event):
    entry = {"type": event.type, "detail1": event.detail1, "detail2": event.detail2}
    source = event.source
    entry["role"] = role_of(source)
    entry["name"] = name_of(source)
    data = event.any_data
    if isinstance(data, str):
        entry["data"] = data
    if event.type == "object:state-changed:focused" and event.detail1:
        focused[0] = source
    events.append(entry)


def on_key(event):
    kind = "key:press" if event.type == pyatspi.KEY_PRESSED_EVENT else "key:release"
    entry = {"type": kind, "detail1": event.hw_code, "detail2": event.modifiers, "role": "",
             "name": event.event_string}
    if focused[0] is not None:
        try:
            entry["data"] = name_of(focused[0])
        except Exception as e:  # the object has gone
            entry["data"] = "<%s>" % type(e).__name__
    events.append(entry)
    return False  # the key goes on to the program


def command(request):
    cmd = request.get("cmd")
    if cmd == "walk":
        app = application()
        if app is None:
            return {"error": "no application of process %d on the bus" % PID}
        under, path = app, []
        if request.get("under"):
            want = request["under"]
            under, path = find(app, want["role"], want["name"], [])
            if under is None:
                return {"error": "no %s named %r" % (want["role"], want["name"])}
        out = []
        walk(under, path, request.get("depth", 40), out)
        return {"objects": out}
    if cmd == "listen":
        pyatspi.Registry.registerEventListener(
            on_event, "focus:", "object:state-changed:focused", "object:text-changed:insert",
            "object:text-changed:delete", "object:text-caret-moved",
            "object:state-changed:showing", "object:state-changed:expanded", "object:state-changed:checked",
            "object:property-change:accessible-name", "object:property-change:accessible-description",
            "object:bounds-changed", "window:create", "window:activate", "window:deactivate")
        return {"ok": True}
    if cmd == "keys":
        pyatspi.Registry.registerKeystrokeListener(
            on_key, mask=pyatspi.allModifiers(), kind=(pyatspi.KEY_PRESSED_EVENT, pyatspi.KEY_RELEASED_EVENT),
            synchronous=True, preemptive=True)
        return {"ok": True}
    if cmd == "events":
        got = list(events)
        events.clear()
        return {"events": got}
    acc = at_path(request.get("path", []))
    if acc is None:
        return {"error": "no object at %r" % request.get("path")}
    if cmd == "insert":
        return {"ok": bool(acc.queryEditableText().insertText(request["position"], request["text"],
                                                               len(request["text"])))}
    if cmd == "delete":
        return {"ok": bool(acc.queryEditableText().deleteText(request["start"], request["end"]))}
    if cmd == "caret":
        return {"ok": bool(acc.queryText().setCaretOffset(request["offset"]))}
    if cmd == "textat":
        boundary = {"char": pyatspi.TEXT_BOUNDARY_CHAR, "word": pyatspi.TEXT_BOUNDARY_WORD_START,
                    "line": pyatspi.TEXT_BOUNDARY_LINE_START}[request["boundary"]]
        reader = acc.queryText()
        text, start, end = reader.getTextAtOffset(request["offset"], boundary)
        _, run_start, run_end = reader.getAttributeRun(request["offset"], False)
        return {"text": text, "start": start, "end": end, "runStart": run_start, "runEnd": run_end}
    if cmd == "extents":
        x, y, width, height = acc.queryText().getCharacterExtents(request["offset"], pyatspi.DESKTOP_COORDS)
        return {"x": x, "y": y, "width": width, "height": height}
    if cmd == "action":
        action = acc.queryAction()
        for i in range(action.nActions):
            if action.getName(i) == request["name"]:
                started = time.monotonic()
                done = bool(action.doAction(i))
                return {"ok": done, "seconds": time.monotonic() - started}
        return {"error": "no action %r" % request["name"]}
    if cmd == "cell":
        table = acc.queryTable()
        cell = table.getAccessibleAt(request["row"], request["column"])
        header = table.getColumnHeader(request["column"])
        out = describe(cell, []) if cell is not None else {}
        out["header"] = name_of(header) if header is not None else None
        return out
    return {"error": "unknown command %r" % cmd}


def on_input(channel, condition):
    line = sys.stdin.readline()
    if not line:
        loop.quit()
        return False
    try:
        request = json.loads(line)
        if request.get("cmd") == "quit":
            loop.quit()
            return False
        answer = command(request)
    except Exception as e:
        answer = {"error": "%s: %s" % (type(e).__name__, e)}
    sys.stdout.write(json.dumps(answer) + "\n")
    sys.stdout.flush()
    return True


loop = GLib.MainLoop()
GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.IO_IN | GLib.IO_HUP, on_input)
sys.stdout.write(json.dumps({"ready": True}) + "\n")
sys.stdout.flush()
loop.run()
