// Everything the windows would show for one file, gathered from the views' content functions
// (never formatted here), for the two printers of korvane-dump.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "views/content/ViewContent.h"

struct ImportsDump {
    Rows dlls;
    std::vector<Rows> functions;  // per DLL row, what a click on it shows
};

struct MetadataDump {
    CString creationDate;  // edit 1011
    CString fileVersion;   // edit 1008
};

struct FileDump {
    std::string path;  // as given on the command line
    bool loaded = false;
    CString load;      // the load's failure text when !loaded
    // The rest is filled only for a loaded file.
    EditTexts summary;
    std::vector<std::pair<int, const char*>> guards;  // per "MORE" button: nullptr or its message
    // A view is absent when its button's guard fails.
    std::optional<EditTexts> dos;
    std::optional<EditTexts> fileHeader;
    std::optional<OptionalHeaderContentData> optional;
    std::optional<Rows> sections;
    std::optional<ImportsDump> imports;
    std::optional<ExportContentData> exports;
    std::optional<MetadataDump> metadata;
};

// Loads the file (path in UTF-8, as the terminal gives it) into the image state and collects
// what each window shows.
FileDump DumpFile(const std::string& path);

std::string ToJson(const FileDump& dump);  // one line, UTF-8, no newline
std::string ToText(const FileDump& dump);  // readable, with the windows' own labels, UTF-8
