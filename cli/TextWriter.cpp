// korvane-dump's readable text: each window under its caption, each edit beside its label,
// each list as tab-separated rows under its column titles.
#include "cli/FileDump.h"
#include "cli/Labels.h"
#include "platform/win32/codepage.h"
#include "res/resource.h"

namespace {

class Text {
public:
    std::string out;

    void Line(const std::string& ansi, int indent = 0)
    {
        out.append(static_cast<size_t>(indent), ' ');
        out += kv::AnsiToUtf8(ansi);
        out += '\n';
    }
    void Caption(int dialogId)
    {
        out += '\n';
        const std::string caption = DialogCaption(dialogId);
        Line(caption.empty() ? "[" + std::to_string(dialogId) + "]" : caption);
    }
    void Edits(int dialogId, const EditTexts& edits)
    {
        for (const EditText& e : edits) {
            std::string label = ControlLabel(dialogId, e.id);
            if (label.empty())
                label = "[" + std::to_string(e.id) + "]";
            Line(label + " " + e.text.str(), 2);
        }
    }
    void Columns(const ColumnSpec* columns, int count, int indent)
    {
        Row titles;
        for (int i = 0; i < count; ++i)
            titles.push_back(columns[i].title);
        RowLine(titles, indent);
    }
    void RowLine(const Row& row, int indent)
    {
        std::string line;
        for (size_t i = 0; i < row.size(); ++i) {
            if (i)
                line += '\t';
            line += row[i].str();
        }
        Line(line, indent);
    }
    void Table(const ColumnSpec* columns, int count, const Rows& rows, int indent = 2)
    {
        Columns(columns, count, indent);
        for (const Row& r : rows)
            RowLine(r, indent);
    }
    // A view whose guard failed shows the guard's message under its caption.
    bool Guarded(const FileDump& d, int button, bool present, int dialogId)
    {
        Caption(dialogId);
        if (present)
            return true;
        for (const auto& [id, failure] : d.guards) {
            if (id == button && failure)
                Line(failure, 2);
        }
        return false;
    }
};

}  // namespace

std::string ToText(const FileDump& d)
{
    Text t;
    std::string pathLabel = ControlLabel(IDD_KORVANE_DIALOG, IDC_PATH);
    t.out += kv::AnsiToUtf8(pathLabel.empty() ? "[1000]" : pathLabel) + " " + d.path + '\n';
    if (!d.loaded) {
        t.Line(d.load.str(), 2);
        return t.out;
    }
    t.Edits(IDD_KORVANE_DIALOG, d.summary);
    if (d.metadata)
        t.Edits(IDD_KORVANE_DIALOG, {{IDC_CREATION_TIME, d.metadata->creationDate}, {IDC_FILE_VERSION, d.metadata->fileVersion}});

    if (t.Guarded(d, IDC_MORE_DOS, d.dos.has_value(), IDD_DOS_HEADER))
        t.Edits(IDD_DOS_HEADER, *d.dos);
    if (t.Guarded(d, IDC_MORE_FILE, d.fileHeader.has_value(), IDD_FILE_HEADER))
        t.Edits(IDD_FILE_HEADER, *d.fileHeader);
    if (t.Guarded(d, IDC_MORE_OPTIONAL, d.optional.has_value(), IDD_OPTION_HEADER)) {
        t.Edits(IDD_OPTION_HEADER, d.optional->edits);
        t.Line(ControlLabel(IDD_OPTION_HEADER, IDC_LIST_DIRECTORIES), 2);
        for (const CString& line : d.optional->directoryLines)
            t.Line(line.str(), 4);
    }
    if (t.Guarded(d, IDC_MORE_SECTIONS, d.sections.has_value(), IDD_SECTION_HEADER))
        t.Table(kSectionColumns, 6, *d.sections);
    if (t.Guarded(d, IDC_MORE_IMPORTS, d.imports.has_value(), IDD_IMPORT_TABLE)) {
        t.Table(kImportDllColumns, 6, d.imports->dlls);
        for (size_t k = 0; k < d.imports->dlls.size(); ++k) {
            t.out += '\n';
            t.Line(d.imports->dlls[k][0].str(), 2);
            t.Table(kImportFunctionColumns, 3, d.imports->functions[k], 4);
        }
    }
    if (t.Guarded(d, IDC_MORE_EXPORTS, d.exports.has_value(), IDD_EXPORT_TABLE)) {
        t.Edits(IDD_EXPORT_TABLE, d.exports->edits);
        t.Table(kExportColumns, 4, d.exports->rows);
    }
    return t.out;
}
