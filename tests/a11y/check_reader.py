"""The real korvane as a screen reader walks it over AT-SPI, on the display and session bus the
caller started: the entry-point edit is named by its label and holds the file's value; the six
MORE buttons are told apart by their group boxes; the export view's list is a table whose
headers and cells are what korvane-dump prints; Down in it reports the new selected row; the
About window is named by its text. Writes the trees it walked into the output folder.

usage: check_reader.py KORVANE SAMPLE DUMP_TEXT ABOUT_SOURCE OUT_DIR"""
import os
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import atspi_tree as tree  # noqa: E402

korvane, sample, dump_path, texts_table, out = sys.argv[1:6]
failures = []


def check(ok, what):
    print(("ok: " if ok else "FAIL: ") + what)
    if not ok:
        failures.append(what)


def find_all(acc, pred, found=None, skip_tables=True):
    found = [] if found is None else found
    if pred(acc):
        found.append(acc)
    if skip_tables and acc.getRole() == pyatspi.ROLE_TABLE:
        return found
    for kid in tree.children(acc):
        if kid is not None:
            find_all(kid, pred, found, skip_tables)
    return found


def wait_for(what, get, seconds=20):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = get()
        if value:
            return value
        time.sleep(0.2)
    raise SystemExit(f"FAIL: {what} never came")


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def press(acc):
    action = acc.queryAction()
    action.doAction([action.getName(i) for i in range(action.nActions)].index("Press"))


def click(acc):
    x, y, w, h = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    xdotool("mousemove", str(x + w // 2), str(y + h // 2), "click", "1")


def save(name, acc):
    with open(os.path.join(out, name), "w", encoding="utf-8") as f:
        tree.dump(acc, out=f)


def export_rows(text):
    """The export view's header and rows, as the text dump prints them."""
    lines = text.splitlines()
    start = next(i for i, l in enumerate(lines) if l.startswith("  序号\t"))
    rows = []
    for l in lines[start:]:
        if not l.startswith("  "):
            break
        rows.append(l[2:].split("\t"))
    return rows[0], rows[1:]


def label_of(edit):
    for rel in edit.getRelationSet():
        if rel.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            return [rel.getTarget(i).name for i in range(rel.getNTargets())]
    return []


env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
app_process = subprocess.Popen([korvane], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    app = tree.application(os.path.basename(korvane))
    main = tree.window(app, pyatspi.ROLE_FRAME, "Korvane")
    check(True, "the main window is a frame named Korvane")
    overlay = [k for k in tree.children(main) if k is not None and k.getRole() not in
               (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_FILLER)]
    check(not overlay, f"the main window holds only its caption's buttons and its client area {overlay}")
    caption = [k.name for k in tree.children(main) if k.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    check("关闭" in caption and "最小化" in caption, f"the caption's buttons are exposed: {caption}")

    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Korvane$"], check=True, stdout=subprocess.DEVNULL)
    time.sleep(0.5)

    # Before a file is loaded a MORE button shows a message box, titled with the program's name.
    first_more = find_all(main, lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name == "MORE")[0]
    click(first_more)
    box = tree.window(app, pyatspi.ROLE_DIALOG)
    alerts = wait_for("the message box's alert", lambda: find_all(box, lambda a: a.getRole() == pyatspi.ROLE_ALERT))
    save("message-box.txt", box)
    check(box.name == "Korvane", f"the message box is a dialog titled with the program's name: {box.name!r}")
    check(any("无可用PE头信息" in (a.name or "") + (a.description or "") + "".join(
        k.name or "" for k in find_all(a, lambda x: True)) for a in alerts), "it holds the guard's message")
    xdotool("key", "Return")
    wait_for("the message box to close", lambda: not any(
        k is not None and k.getRole() == pyatspi.ROLE_DIALOG for k in tree.children(app)))

    # The file dialog from the keyboard, as the smoke test drives it: from the path field, Tab
    # to "...", Space.
    click(find_all(main, lambda a: a.getRole() == pyatspi.ROLE_TEXT)[0])
    xdotool("key", "--delay", "80", "Tab", "space")
    time.sleep(1.5)
    xdotool("type", "--delay", "15", sample)
    xdotool("key", "Return")

    def entry_edit():
        edits = find_all(main, lambda a: a.getRole() == pyatspi.ROLE_TEXT and a.name.rstrip(":") == "程序入口")
        return edits if edits and tree.text_of(edits[0]) else None

    expected_entry = re.search(r"程序入口: (\S+)", open(dump_path, encoding="utf-8").read()).group(1)
    edit = wait_for("a named entry-point edit holding a value", entry_edit)[0]
    check(tree.text_of(edit) == expected_entry, f"the edit named 程序入口 holds {tree.text_of(edit)!r}, the dump {expected_entry!r}")
    check(label_of(edit) == ["程序入口:"], f"it is labelled by the label 程序入口: ({label_of(edit)})")
    save("main.txt", main)

    mores = find_all(main, lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name == "MORE")
    groups = [m.description for m in mores]
    check(len(mores) == 6 and len(set(groups)) == 6 and all(groups), f"the six MORE buttons are told apart: {groups}")

    # The export view, opened by the button's press action: it answers at once, the view opens.
    press(next(m for m in mores if m.description == "导出表"))
    view = tree.window(app, pyatspi.ROLE_DIALOG, "输出表详细信息")
    check(True, "the export view is a dialog named by its caption")
    table = wait_for("the export list", lambda: find_all(view, lambda a: a.getRole() == pyatspi.ROLE_TABLE))[0]
    save("export.txt", view)
    header, rows = export_rows(open(dump_path, encoding="utf-8").read())
    t = table.queryTable()
    titles = [t.getColumnDescription(c) for c in range(t.nColumns)]
    headers = [t.getColumnHeader(c).name if t.getColumnHeader(c) else None for c in range(t.nColumns)]
    check(titles == header and headers == header, f"the column headers are the dump's {header}: {titles} {headers}")
    cells = [[t.getAccessibleAt(r, c).name for c in range(t.nColumns)] for r in range(t.nRows)]
    check(cells == rows, f"the cells are the dump's rows {rows}: {cells}")

    # From the view's first control, Shift+Tab goes round to the list: the reader hears of the
    # focused row; then Down: of the row now selected.
    heard = []

    def listen(event):
        if event.detail1 == 1 and event.source is not None:
            heard.append((event.type, event.source.name))

    def heard_all():
        return (("object:state-changed:focused", rows[0][0]) in heard and
                ("object:state-changed:selected", rows[1][0]) in heard)

    kinds = ("object:state-changed:selected", "object:state-changed:focused")
    loop = GLib.MainLoop()
    for kind in kinds:
        pyatspi.Registry.registerEventListener(listen, kind)
    GLib.timeout_add(300, lambda: xdotool("key", "shift+Tab") or False)
    GLib.timeout_add(1500, lambda: xdotool("key", "Down") or False)
    GLib.timeout_add(100, lambda: loop.quit() if heard_all() else True)
    GLib.timeout_add_seconds(15, loop.quit)
    loop.run()
    for kind in kinds:
        pyatspi.Registry.deregisterEventListener(listen, kind)
    before_down = heard[:heard.index(("object:state-changed:selected", rows[1][0]))] if heard_all() else heard
    focused = [name for kind, name in before_down if kind == "object:state-changed:focused"]
    check(focused[-1:] == [rows[0][0]], f"the list's focus reported row 1, after the list's own: {heard}")
    check(("object:state-changed:selected", rows[1][0]) in heard, f"Down reported row 2 selected: {heard}")
    check(list(t.getSelectedRows()) == [1], f"the table's selection is row 2: {list(t.getSelectedRows())}")

    # The About window, named by its first line (and the others).
    xdotool("key", "Escape")
    wait_for("the export view to close", lambda: not any(
        k is not None and k.name == "输出表详细信息" for k in tree.children(app)))
    about = next(a for a in find_all(main, lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name == "ABOUT"))
    press(about)
    first_line = re.search(r'^kAboutTitle "([^"]*)"$', open(texts_table, encoding="utf-8").read(), re.M).group(1)
    window = tree.window(app, pyatspi.ROLE_DIALOG)
    check(window.name.split("\n")[0] == first_line and window.name.count("\n") == 7,
          f"the About window is named by its eight lines, the first {first_line!r}: {window.name!r}")
finally:
    app_process.kill()
    app_process.wait()

sys.exit(1 if failures else 0)
