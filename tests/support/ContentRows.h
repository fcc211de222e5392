// The rows of the content's producers gathered into vectors of texts, for the tests and the
// benchmarks, which compare whole tables.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "views/content/ViewContent.h"

using Row = std::vector<CString>;
using Rows = std::vector<Row>;
template <class Producer>
Rows CollectRows(Producer&& produce)
{
    Rows rows;
    produce([&rows](const RowCells& row) {
        Row copy;
        for (const Cell& c : row)
            copy.emplace_back(std::string(c));
        rows.push_back(std::move(copy));
        return true;
    });
    return rows;
}
inline Rows SectionRows() { return CollectRows(ForEachSectionRow); }
inline Rows ImportDllRows() { return CollectRows([](RowSink s) { ForEachImportDllRow(s); }); }
inline Rows ImportFunctionRows(int dllRow)
{
    return dllRow < 0 ? Rows() : CollectRows([dllRow](RowSink s) { ForEachImportFunctionRow(uint64_t(dllRow), s); });
}
struct ExportContentData {
    EditTexts edits;  // 1000 to 1009
    Rows rows;
};
inline ExportContentData ExportContent()
{
    return {ExportEdits(), CollectRows([](RowSink s) { ForEachExportRow(s); })};
}
