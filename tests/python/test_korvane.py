"""The module against korvane-dump --json, file by file, and its life cycle."""
import json
import os
import resource
import subprocess
import sys
import threading

import pytest

import korvane

DUMP = os.environ["KV_DUMP"]
CORPUS_WRITER = os.environ["KV_CORPUS_WRITER"]
FIXTURE_WRITER = os.environ["KV_PY_FIXTURES"]


@pytest.fixture(scope="session")
def corpus(tmp_path_factory):
    folder = tmp_path_factory.mktemp("corpus")
    subprocess.run([CORPUS_WRITER, str(folder)], check=True)
    return sorted(str(p) for p in folder.iterdir())


@pytest.fixture(scope="session")
def fixtures(tmp_path_factory):
    folder = tmp_path_factory.mktemp("fixtures")
    subprocess.run([FIXTURE_WRITER, str(folder)], check=True)
    return folder


def dumped(path):
    out = subprocess.run([DUMP, "--json", path], capture_output=True, check=False)
    return out.stdout


def loaded(corpus):
    return [p for p in corpus if json.loads(dumped(p))["load"] == "ok"]


def test_every_view_is_what_the_dump_prints(corpus):
    checked = 0
    for path in loaded(corpus):
        expected = json.loads(dumped(path))
        with korvane.open(path) as image:
            assert image.to_dict() == expected, path
            assert image.summary == expected["summary"]
            assert image.metadata == expected["metadata"]
            assert image.guards == expected["guards"]
            for view in ("dos", "file_header", "optional", "sections"):
                assert getattr(image, view) == expected[view], (path, view)
            imports = expected["imports"]
            assert list(image.imports()) == (imports or [])
            assert [list(image.functions(k)) for k in range(len(imports or []))] == \
                [dll["functions"] for dll in imports or []]
            assert [{k: v for k, v in dll.items() if k != "functions"} for dll in image.imports(functions=False)] == \
                [{k: v for k, v in dll.items() if k != "functions"} for dll in imports or []]
            exports = expected["exports"]
            assert list(image.exports()) == (exports["functions"] if exports else [])
            assert image.export_directory == \
                ({k: v for k, v in exports.items() if k != "functions"} if exports else None)
            assert image.pe32plus_read_as_pe32 == expected.get("pe32plus_read_as_pe32", False)
        checked += 1
    assert checked >= 10


def test_to_json_is_the_dumps_line(corpus):
    for path in loaded(corpus):
        with korvane.open(path) as image:
            assert image.to_json().encode() == dumped(path), path


@pytest.mark.parametrize("name, content, message, reason", [
    ("missing.exe", None, "打开文件失败", "No such file or directory"),
    ("empty.exe", b"", "创建文件映射失败", None),
    ("text.exe", b"ZM not a PE file", "不是有效的PE文件", None),
])
def test_a_file_that_fails_to_load_raises_with_the_dumps_message(tmp_path, name, content, message, reason):
    path = tmp_path / name
    if content is not None:
        path.write_bytes(content)
    with pytest.raises(korvane.LoadError) as raised:
        korvane.open(path)
    error = raised.value
    expected = json.loads(dumped(str(path)))
    assert error.message == message == expected["load"]
    assert error.reason == expected.get("reason")
    if reason:
        assert reason in error.reason
    assert str(path) in str(error)


def test_a_folder_and_a_path_of_bytes(tmp_path, corpus):
    with pytest.raises(korvane.LoadError):
        korvane.open(tmp_path)
    with korvane.open(os.fsencode(corpus[0])) as image:
        assert image.path == corpus[0]


def test_every_use_after_close_raises_and_nothing_crashes(corpus):
    image = korvane.open(corpus[0])
    exports, imports = image.exports(), image.imports()
    image.close()
    image.close()
    assert image.closed
    uses = [lambda: image.summary, lambda: image.sections, lambda: image.to_dict(), lambda: image.to_json(),
            lambda: image.exports(), lambda: image.imports(), lambda: image.functions(0),
            lambda: image.export_directory, lambda: next(exports), lambda: next(imports)]
    for use in uses:
        with pytest.raises(ValueError):
            use()
    with korvane.open(corpus[0]) as image:
        pass
    assert image.closed


def test_an_iterator_keeps_its_image_alive(fixtures):
    rows = korvane.open(fixtures / "many-exports.dll").exports()
    assert sum(1 for _ in rows) == 300000


def test_threads_read_images_side_by_side(corpus):
    paths = loaded(corpus)
    expected = {p: korvane.open(p).to_dict() for p in paths}
    shared = {p: korvane.open(p) for p in paths}
    failures = []

    def work(seed):
        try:
            for round_ in range(5):
                for p in paths[seed:] + paths[:seed]:
                    if (got := korvane.open(p).to_dict()) != expected[p]:
                        failures.append((p, "own"))
                    image = shared[p]
                    if list(image.exports()) != (expected[p]["exports"] or {}).get("functions", []):
                        failures.append((p, "shared"))
        except Exception as e:  # noqa: BLE001 - reported below
            failures.append(repr(e))

    threads = [threading.Thread(target=work, args=(k,)) for k in range(4)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert failures == []


def test_close_waits_for_a_reader_in_another_thread(fixtures):
    image = korvane.open(fixtures / "many-exports.dll")
    started = threading.Event()
    outcome = []

    def read():
        try:
            for k, _ in enumerate(image.exports()):
                if k == 1000:
                    started.set()
            outcome.append("all")
        except ValueError:
            outcome.append("closed")

    reader = threading.Thread(target=read)
    reader.start()
    started.wait()
    image.close()
    reader.join()
    assert outcome in (["all"], ["closed"])


PEAK = """
import resource, sys, korvane
def walk(path):
    with korvane.open(path) as image:
        for _ in image.exports():
            pass
        for k, _ in enumerate(image.imports(functions=False)):
            for _ in image.functions(k):
                pass
walk(sys.argv[1])
before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
walk(sys.argv[2])
print(resource.getrusage(resource.RUSAGE_SELF).ru_maxrss - before)
"""


@pytest.mark.parametrize("big", ["many-exports.dll", "many-functions.dll"])
def test_a_large_table_walked_row_by_row_keeps_memory_flat(fixtures, big):
    # The dump's bound: a table walked row by row holds no more than 2 MiB beyond a file of
    # one export; the file itself is several times that.
    assert os.path.getsize(fixtures / big) > 4 << 20
    grown_kib = int(subprocess.run([sys.executable, "-c", PEAK, str(fixtures / "one-export.dll"), str(fixtures / big)],
                                   capture_output=True, check=True, text=True).stdout)
    assert grown_kib < 2 * 1024
