"""examples/triage_dask.py on a LocalCluster of two worker processes, row by row against
korvane-dump --json on the same files."""
import json
import os
import subprocess
import sys

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "examples", "triage_dask.py")
DUMP = os.environ["KV_DUMP"]
CORPUS_WRITER = os.environ["KV_CORPUS_WRITER"]


def expected_row(path):
    d = json.loads(subprocess.run([DUMP, "--json", path], capture_output=True).stdout)
    if d["load"] != "ok":
        return {"path": path, "load": d["load"], "reason": d.get("reason")}
    return {
        "path": path,
        "load": "ok",
        "entry_point": d["summary"]["AddressOfEntryPoint"],
        "image_base": d["summary"]["ImageBase"],
        "sections": len(d["sections"] or []),
        "dlls": len(d["imports"] or []),
        "imported_functions": sum(len(dll["functions"]) for dll in d["imports"] or []),
        "exports": len(d["exports"]["functions"]) if d["exports"] else 0,
        "version": d["metadata"]["FileVersion"],
    }


def test_triage_on_two_local_workers_matches_the_dump(tmp_path):
    corpus = tmp_path / "corpus"
    corpus.mkdir()
    subprocess.run([CORPUS_WRITER, str(corpus)], check=True)
    # A hostile one beside them: a section table of 65,535 entries, most outside the file.
    hostile = bytearray((corpus / "01-sample.dll").read_bytes())
    hostile[0x86:0x88] = (0xFFFF).to_bytes(2, "little")
    (corpus / "99-hostile.dll").write_bytes(hostile)
    os.mkfifo(corpus / "98-fifo")  # passed over, never opened
    out = tmp_path / "rows.jsonl"
    subprocess.run([sys.executable, SCRIPT, str(corpus), "--workers", "2", "--no-progress", "--out", str(out)],
                   check=True, timeout=300)
    rows = [json.loads(line) for line in out.read_text(encoding="utf-8").splitlines()]
    files = sorted(str(p) for p in corpus.iterdir() if p.is_file() and not p.is_fifo())
    assert [r["path"] for r in rows] == files
    for row in rows:
        assert row == expected_row(row["path"]), row["path"]
    assert any(r["load"] != "ok" for r in rows) and any(r["exports"] for r in rows if r["load"] == "ok")
