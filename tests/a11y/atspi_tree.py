"""The program's windows as a screen reader walks them over AT-SPI: find the application,
print a window's tree (role, name, description, text, relations), wait for events."""
import sys
import time

import pyatspi


def application(name, seconds=20):
    """The accessible application of that name, once it has registered on the bus."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    raise SystemExit(f"no accessible application named {name}")


def children(acc):
    return [acc.getChildAtIndex(i) for i in range(acc.childCount)]


def text_of(acc):
    try:
        t = acc.queryText()
        return t.getText(0, t.characterCount)
    except NotImplementedError:
        return None


def relations(acc):
    out = []
    for rel in acc.getRelationSet():
        targets = [rel.getTarget(i).name for i in range(rel.getNTargets())]
        out.append(f"{pyatspi.relationToString(rel.getRelationType())}={targets}")
    return out


def line(acc):
    parts = [acc.getRoleName(), repr(acc.name)]
    if acc.description:
        parts.append(f"desc={acc.description!r}")
    text = text_of(acc)
    if text:
        parts.append(f"text={text!r}")
    rels = relations(acc)
    if rels:
        parts.append(" ".join(rels))
    return " ".join(parts)


def dump(acc, depth=0, out=sys.stdout, limit=80):
    """The tree under acc; a table's rows beyond `limit` children are cut."""
    print("  " * depth + line(acc), file=out)
    kids = children(acc)
    for i, kid in enumerate(kids):
        if i == limit and len(kids) > limit + 1:
            print("  " * (depth + 1) + f"... {len(kids) - limit} more", file=out)
            break
        if kid is not None:
            dump(kid, depth + 1, out, limit)


def window(app, role, name=None, seconds=20):
    """The application's top-level window of that role (and name), once it shows."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        for w in children(app):
            if w is not None and w.getRole() == role and (name is None or w.name == name):
                return w
        time.sleep(0.2)
    raise SystemExit(f"no window {pyatspi.roleToString(role) if hasattr(pyatspi, 'roleToString') else role} {name!r}")


if __name__ == "__main__":
    app = application(sys.argv[1] if len(sys.argv) > 1 else "korvane")
    dump(app)
