// The Python module `korvane`: what Korvane's windows show for a PE file, in the shape of
// korvane-dump's JSON, from the same content functions and the same writer.
//
// An image keeps its load's state and mapped view. Each call lends that state to the calling
// thread (the module's build has an image state per thread) and does its work with the
// interpreter's lock released, so threads read images side by side. The two long tables'
// rows are produced in batches while the caller iterates, so a hostile table costs no more
// memory than in the dump.
#include <pybind11/eval.h>
#include <pybind11/pybind11.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/FileDump.h"
#include "cli/Output.h"
#include "image/FileView.h"
#include "image/ImageState.h"
#include "platform/win32/codepage.h"
#include "platform/win32/kernel.h"
#include "views/content/ViewContent.h"

namespace py = pybind11;

namespace {

// The writer's output, in memory.
std::string WriteToMemory(bool (*writer)(const FileDump&, DumpOutput&), const FileDump& dump, uint64_t limit)
{
    std::string text;
    DumpOutput out(text);
    out.BeginFile(limit);
    writer(dump, out);
    out.Flush();
    return text;
}

// korvane-dump's default bound of a file's output.
uint64_t DefaultLimit() { return 64 * LoadedView().Size() + (uint64_t(1) << 20); }

py::object ParseJson(const std::string& text) { return py::module_::import("json").attr("loads")(py::bytes(text)); }

// A text of the code page as a Python string, as the JSON form gives it.
py::str Text(std::string_view ansi)
{
    const std::string utf8 = kv::AnsiToUtf8(ansi);
    return py::reinterpret_steal<py::str>(PyUnicode_DecodeUTF8(utf8.data(), static_cast<Py_ssize_t>(utf8.size()), "replace"));
}

// A batch of rows, their cells as the JSON form has them (unpadded, in UTF-8), made with the
// interpreter's lock released and turned into dicts once it is held again.
struct RowBatch {
    std::string text;                // the cells one after the other
    std::vector<size_t> ends;  // where each cell ends in `text`, row after row
    size_t columns = 0;
    size_t rows = 0;
    bool ended = false;  // the producer has no row after these
    bool cut = false;    // ended because the next row would pass the output's bound
};

void AppendUtf8(std::string& to, std::string_view ansi)
{
    size_t ascii = 0;
    while (ascii < ansi.size() && static_cast<unsigned char>(ansi[ascii]) < 0x80)
        ++ascii;
    to.append(ansi.data(), ascii);
    if (ascii < ansi.size())
        to += kv::AnsiToUtf8(ansi.substr(ascii));
}

// The keys of a table's columns as Python strings, made once.
const std::vector<py::object>& ColumnKeys(const ColumnSpec* columns, size_t count)
{
    static std::vector<std::pair<const ColumnSpec*, std::vector<py::object>>>* made =
        new std::vector<std::pair<const ColumnSpec*, std::vector<py::object>>>;  // kept to the end
    for (const auto& [spec, keys] : *made)
        if (spec == columns)
            return keys;
    std::vector<py::object> keys;
    for (size_t c = 0; c < count; ++c)
        keys.push_back(py::reinterpret_steal<py::object>(PyUnicode_InternFromString(columns[c].key)));
    made->emplace_back(columns, std::move(keys));
    return made->back().second;
}

py::dict RowDict(const ColumnSpec* columns, const RowBatch& batch, size_t row)
{
    const std::vector<py::object>& keys = ColumnKeys(columns, batch.columns);
    py::dict d;
    for (size_t c = 0; c < batch.columns; ++c) {
        const size_t cell = row * batch.columns + c;
        const size_t begin = cell ? batch.ends[cell - 1] : 0;
        py::object value = py::reinterpret_steal<py::object>(
            PyUnicode_DecodeUTF8(batch.text.data() + begin, static_cast<Py_ssize_t>(batch.ends[cell] - begin), "surrogateescape"));
        if (!value || PyDict_SetItem(d.ptr(), keys[c].ptr(), value.ptr()) != 0)
            throw py::error_already_set();
    }
    return d;
}

// A batch ends after this many rows, or once its cells hold this many bytes.
const size_t kBatchRows = 512;
const size_t kBatchBytes = size_t(1) << 20;
// Pages of the file read since they were last let go of: the dump lets them go after each
// MiB of output, so that its memory does not grow with the table it walks.
const uint64_t kReleaseEvery = uint64_t(1) << 20;

class Image {
public:
    Image(std::string path, FileDump dump, ImageState state)
        : m_path(std::move(path)), m_dump(std::move(dump)), m_state(state)
    {
    }
    ~Image() { Close(); }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Lets go of the mapping once no other thread reads the image; false, without waiting,
    // when one does.
    bool TryClose()
    {
        std::unique_lock<std::shared_mutex> lock(m_lock, std::try_to_lock);
        if (lock)
            Unmap();
        return bool(lock);
    }
    void Close()
    {
        std::unique_lock<std::shared_mutex> lock(m_lock);
        Unmap();
    }
    bool Closed() const
    {
        std::shared_lock<std::shared_mutex> lock(m_lock);
        return !m_open;
    }
    const std::string& Path() const { return m_path; }
    const FileDump& Dump() const { return m_dump; }

    // Runs `work` with the image's state lent to this thread, the interpreter's lock released;
    // raises once the image is closed.
    template <class Work>
    auto WithState(Work&& work) const
    {
        return WithStateOf(m_state, std::forward<Work>(work));
    }
    // With the state of `lent` in place of the image's own (read once the lock is held).
    template <class Work>
    auto WithStateOf(const ImageState& lent, Work&& work) const
    {
        py::gil_scoped_release unlocked;
        std::shared_lock<std::shared_mutex> lock(m_lock);
        if (!m_open)
            throw std::invalid_argument("korvane: operation on a closed image");
        LentImageState state(lent);
        return work();
    }

    // Whether imports() has a row `dll`: the DLL rows end at the first descriptor whose
    // OriginalFirstThunk is 0.
    bool HasDll(uint64_t dll) const
    {
        return WithState([dll] {
            uint64_t rows = 0;
            ForEachImportDllRow([&](const RowCells&) { return ++rows <= dll; });
            return rows > dll;
        });
    }

    std::string Json() const
    {
        return WithState([this] { return WriteToMemory(WriteJson, m_dump, DefaultLimit()); });
    }

    // Raises once the image is closed.
    void Require() const
    {
        if (Closed())
            throw std::invalid_argument("korvane: operation on a closed image");
    }

    // Every view but the rows of the import and export tables, parsed once: the writer's own
    // object, written with those two tables' rows left out of the state it reads.
    py::dict Fixed()
    {
        Require();
        if (!m_fixed) {
            ImageState fixed = m_state;
            fixed.pImportDescriptors = nullptr;
            fixed.pExportDirectory = nullptr;
            const std::string text = WithStateOf(fixed, [this] { return WriteToMemory(WriteJson, m_dump, DefaultLimit()); });
            if (!m_fixed)  // another thread may have parsed it meanwhile
                m_fixed = ParseJson(text);
        }
        return m_fixed;
    }

    // korvane-dump's default bound of the file's output.
    uint64_t OutputBound() const { return 64 * m_state.view.Size() + (uint64_t(1) << 20); }

    // The next rows from `first` on, from a producer that starts at a given row, while their
    // cells fit `budget` (what is left of the output's bound, taken from it).
    template <class Produce>
    RowBatch Batch(size_t columns, uint64_t first, uint64_t& budget, Produce&& produce)
    {
        return WithState([&] {
            RowBatch batch;
            batch.columns = columns;
            batch.ended = true;
            uint64_t bytes = 0;
            produce(first, [&](const RowCells& row) {
                if (batch.rows == kBatchRows || batch.text.size() >= kBatchBytes) {
                    batch.ended = false;
                    return false;
                }
                uint64_t size = 0;
                for (const Cell& cell : row)
                    size += UnpaddedCell(cell).size();
                if (size > budget) {
                    batch.cut = true;
                    return false;
                }
                budget -= size;
                for (const Cell& cell : row) {
                    AppendUtf8(batch.text, UnpaddedCell(cell));
                    batch.ends.push_back(batch.text.size());
                }
                bytes += size;
                ++batch.rows;
                return true;
            });
            if (m_readSinceRelease.fetch_add(bytes + 16 * batch.rows) >= kReleaseEvery) {
                ReleaseReadPages();
                m_readSinceRelease = 0;
            }
            return batch;
        });
    }

private:
    void Unmap()
    {
        if (!m_open)
            return;
        m_open = false;
        if (m_state.view.Base())
            UnmapViewOfFile(m_state.view.Base());
        m_state = ImageState();
    }

    std::string m_path;
    FileDump m_dump;
    ImageState m_state;
    bool m_open = true;
    mutable std::shared_mutex m_lock;
    py::dict m_fixed{py::reinterpret_steal<py::dict>(py::handle())};
    std::atomic<uint64_t> m_readSinceRelease{0};
};

// The rows of one table, produced a batch at a time as the caller asks for them.
class RowIterator {
public:
    using Produce = void (*)(uint64_t context, uint64_t first, RowSink sink);
    // `budget`: the bytes of cells the rows may hold, shared with the iterators of a DLL's
    // functions; none given: the image's output bound.
    RowIterator(std::shared_ptr<Image> image, const ColumnSpec* columns, size_t count, Produce produce,
                uint64_t context = 0, std::shared_ptr<uint64_t> budget = nullptr)
        : m_image(std::move(image)),
          m_budget(budget ? std::move(budget) : std::make_shared<uint64_t>(m_image->OutputBound())),
          m_columns(columns),
          m_count(count),
          m_produce(produce),
          m_context(context)
    {
    }
    virtual ~RowIterator() = default;

    py::dict Next()
    {
        if (m_busy)
            throw std::invalid_argument("korvane: iterator already executing");
        m_busy = true;
        struct Idle {
            bool& busy;
            ~Idle() { busy = false; }
        } idle{m_busy};
        if (m_at == m_batch.rows) {
            if ((m_batch.ended && m_started) || m_cut)
                throw py::stop_iteration();
            m_started = true;
            m_batch = m_image->Batch(m_count, m_next, *m_budget, [this](uint64_t first, RowSink sink) {
                m_produce(m_context, first, sink);
            });
            m_next += m_batch.rows;
            m_at = 0;
            m_cut = m_cut || m_batch.cut;
            if (m_batch.rows == 0)
                throw py::stop_iteration();
        }
        return MakeRow(m_at++);
    }
    // Whether the rows ended at the output's bound before the table's end, as korvane-dump
    // cuts the file's output there.
    bool Truncated() const { return m_cut; }

protected:
    virtual py::dict MakeRow(size_t row) { return RowDict(m_columns, m_batch, row); }
    std::shared_ptr<Image> m_image;
    std::shared_ptr<uint64_t> m_budget;
    RowBatch m_batch;
    uint64_t m_next = 0;  // the first row of the next batch
    bool m_cut = false;

private:
    const ColumnSpec* m_columns;
    size_t m_count;
    Produce m_produce;
    uint64_t m_context;
    size_t m_at = 0;
    bool m_started = false;
    bool m_busy = false;
};

void ProduceNothing(uint64_t, uint64_t, RowSink) {}
void ProduceExports(uint64_t, uint64_t first, RowSink sink) { ForEachExportRow(sink, kWholeString, first); }
void ProduceDlls(uint64_t, uint64_t first, RowSink sink) { ForEachImportDllRow(sink, kWholeString, first); }
void ProduceFunctions(uint64_t dll, uint64_t first, RowSink sink) { ForEachImportFunctionRow(dll, sink, kWholeString, first); }

// The DLLs, each holding its functions, as the JSON form has them.
class DllIterator : public RowIterator {
public:
    DllIterator(std::shared_ptr<Image> image, bool withFunctions)
        : RowIterator(image, kImportDllColumns, 6, image->Dump().imports ? ProduceDlls : ProduceNothing),
          m_withFunctions(withFunctions)
    {
    }

protected:
    py::dict MakeRow(size_t row) override
    {
        py::dict dll = RowIterator::MakeRow(row);
        if (m_withFunctions) {
            py::list functions;
            RowIterator each(m_image, kImportFunctionColumns, 3, ProduceFunctions, m_next - m_batch.rows + row, m_budget);
            try {
                for (;;)
                    functions.append(each.Next());
            } catch (const py::stop_iteration&) {
            }
            m_cut = m_cut || each.Truncated();
            dll["functions"] = functions;
        }
        return dll;
    }

private:
    bool m_withFunctions;
};

py::object ViewOrNone(Image& image, const char* key)
{
    const py::dict fixed = image.Fixed();
    return fixed.contains(key) ? py::object(fixed[key]) : py::none();
}

std::shared_ptr<Image> Open(py::object pathLike)
{
    // A path as the file system has it: bytes, or a str as the interpreter encodes file names.
    const std::string path = py::bytes(py::module_::import("os").attr("fsencode")(pathLike));
    std::shared_ptr<Image> image;
    FileDump failed;
    {
        py::gil_scoped_release unlocked;
        FileDump dump = DumpFile(path);
        if (dump.loaded)
            image = std::make_shared<Image>(path, std::move(dump), TakeImageState());
        else
            failed = std::move(dump);
    }
    if (!image) {
        py::object reason = failed.reason.empty() ? py::object(py::none()) : py::object(py::str(failed.reason));
        py::object error = py::module_::import("korvane").attr("LoadError")(pathLike, Text(failed.load.str()), reason);
        PyErr_SetObject(error.get_type().ptr(), error.ptr());
        throw py::error_already_set();
    }
    return image;
}

// Python source, so ASCII only: narrow literals are compiled in the program's code page.
const char kLoadError[] = R"py(
class LoadError(Exception):
    """A file that Korvane cannot load, as korvane-dump reports it: `message` is the
    program's own message (one of the four the main window shows), `reason` the system's
    reason when there is one, such as "No such file or directory"."""

    def __init__(self, path, message, reason=None):
        super().__init__(path, message, reason)
        self.path = path
        self.message = message
        self.reason = reason

    def __str__(self):
        text = f"{self.path}: {self.message}"
        return f"{text} ({self.reason})" if self.reason else text
)py";

}  // namespace

PYBIND11_MODULE(korvane, m)
{
    m.doc() = "What Korvane's windows show for a PE file, in the shape of korvane-dump --json.";
    m.attr("__version__") = KV_VERSION;
    py::exec(kLoadError, m.attr("__dict__"));
    m.attr("LoadError").attr("__module__") = "korvane";

    py::class_<RowIterator, std::shared_ptr<RowIterator>>(m, "RowIterator", "Rows of a table, produced as they are asked for.")
        .def("__iter__", [](py::object self) { return self; })
        .def("__next__", &RowIterator::Next)
        .def_property_readonly("truncated", &RowIterator::Truncated,
                               "Whether the rows ended at korvane-dump's bound of the file's output (64 times the "
                               "file's size and 1 MiB), before the table's end.");
    py::class_<DllIterator, RowIterator, std::shared_ptr<DllIterator>>(m, "DllIterator");

    py::class_<Image, std::shared_ptr<Image>>(m, "Image", "A loaded PE file; close() lets go of its mapping.")
        .def_property_readonly("path", [](const Image& i) { return py::module_::import("os").attr("fsdecode")(py::bytes(i.Path())); },
                               "The path the image was opened with.")
        .def_property_readonly("closed", &Image::Closed, "Whether close() has let go of the file.")
        .def_property_readonly("pe32plus_read_as_pe32", [](Image& i) { return i.Dump().pe32Plus; },
                               "Whether the optional header is PE32+ (64-bit), read with the PE32 layouts all the same.")
        .def_property_readonly("summary", [](Image& i) { return ViewOrNone(i, "summary"); },
                               "The main window's summary: AddressOfEntryPoint, ImageBase, ...")
        .def_property_readonly("metadata", [](Image& i) { return ViewOrNone(i, "metadata"); },
                               "The creation date and the file version, as the metadata worker writes them.")
        .def_property_readonly("guards", [](Image& i) { return ViewOrNone(i, "guards"); },
                               "Per view, the message its MORE button shows instead of it, or None.")
        .def_property_readonly("dos", [](Image& i) { return ViewOrNone(i, "dos"); }, "The DOS header, or None.")
        .def_property_readonly("file_header", [](Image& i) { return ViewOrNone(i, "file_header"); },
                               "The file header, or None.")
        .def_property_readonly("optional", [](Image& i) { return ViewOrNone(i, "optional"); },
                               "The optional header with its DataDirectory, or None.")
        .def_property_readonly("sections", [](Image& i) { return ViewOrNone(i, "sections"); },
                               "The section table's rows, or None.")
        .def_property_readonly(
            "export_directory",
            [](Image& i) -> py::object {
                py::object exports = ViewOrNone(i, "exports");
                if (exports.is_none())
                    return exports;
                py::dict directory;
                for (auto item : py::reinterpret_borrow<py::dict>(exports))
                    if (py::str(item.first).cast<std::string>() != "functions")
                        directory[item.first] = item.second;
                return std::move(directory);
            },
            "The export directory's fields, or None when there is no export view.")
        .def(
            "exports",
            [](std::shared_ptr<Image> i) {
                i->Require();
                return std::make_shared<RowIterator>(i, kExportColumns, 4, i->Dump().exports ? ProduceExports : ProduceNothing);
            },
            "The exported names' rows, one at a time.")
        .def(
            "imports",
            [](std::shared_ptr<Image> i, bool functions) {
                i->Require();
                return std::make_shared<DllIterator>(i, functions);
            },
            py::arg("functions") = true, "The imported DLLs, one at a time, each with its functions (unless functions=False).")
        .def(
            "functions",
            [](std::shared_ptr<Image> i, uint64_t dll) {
                i->Require();
                if (!i->Dump().imports || !i->HasDll(dll))
                    throw py::index_error("korvane: no DLL at row " + std::to_string(dll) + " of the imports");
                return std::make_shared<RowIterator>(i, kImportFunctionColumns, 3, ProduceFunctions, dll);
            },
            py::arg("dll"), "The functions of the DLL at this row of imports(), one at a time.")
        .def("to_json", [](const Image& i) { return py::bytes(i.Json()).attr("decode")("utf-8", "surrogateescape"); },
             "Exactly what korvane-dump --json prints for the file.")
        .def("to_dict", [](const Image& i) { return ParseJson(i.Json()); }, "korvane-dump --json's object for the file.")
        .def(
            "close",
            [](Image& i) {
                if (!i.TryClose()) {
                    py::gil_scoped_release unlocked;  // while the threads reading it finish
                    i.Close();
                }
            },
            "Lets go of the file's mapping, once no other thread is reading it; the image cannot be read after.")
        .def("__enter__", [](py::object self) { return self; })
        .def("__exit__", [](py::object self, py::args) { self.attr("close")(); return false; })
        .def("__repr__", [](const Image& i) {
            return "<korvane.Image " + py::repr(py::module_::import("os").attr("fsdecode")(py::bytes(i.Path()))).cast<std::string>() +
                   (i.Closed() ? " closed>" : ">");
        });

    m.def("open", &Open, py::arg("path"),
          "Maps the file read-only as korvane-dump does and returns its Image; raises LoadError when it does not load.");
}
