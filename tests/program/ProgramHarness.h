// Drives the program's real main window in-process: the file dialog and the message boxes
// are answered through the layer's test hooks, controls are read back with Win32 calls.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/mfc/mfc.h"
#include "tests/fixtures/PeBuilder.h"

struct ShownMessageBox {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
};

class ProgramHarness {
public:
    ProgramHarness();
    ~ProgramHarness();

    // Runs the main window modally; `drive` runs inside its loop. Unless `drive` ended the
    // window, it is ended with IDCANCEL afterwards. Returns DoModal's result.
    INT_PTR Run(const std::function<void(HWND main)>& drive);
    // The same with a main window object of the test's own (a subclass that watches it).
    INT_PTR Run(class CKorvaneDlg& dlg, const std::function<void(HWND main)>& drive);

    // Starts the program as its entry does, with this command line (the program first): the
    // application's InitInstance runs the main window, `drive` inside its loop, which is ended
    // with IDCANCEL afterwards unless `drive` ended it.
    void RunProgram(const std::vector<std::string>& commandLine, const std::function<void(HWND main)>& drive);

    // The answer of the next file dialogs: a path, or "" for cancel.
    void AnswerFileDialogWith(std::string path) { m_answer = std::move(path); }
    // Presses "..." and answers the file dialog with this path.
    void Browse(HWND main, const std::string& path);
    // Presses a button; when it opens a modal dialog, `inspect` runs inside it, and the dialog
    // is ended with IDOK afterwards unless `inspect` ended it. Returns whether one opened.
    bool Press(HWND main, int buttonId, const std::function<void(HWND dialog)>& inspect = {});
    // Drops these files (file-system paths) on the control's middle, as a file manager drags
    // them, and delivers what the drop posted. Returns whether the drop was accepted.
    bool DropFiles(HWND main, int controlId, const std::vector<std::string>& paths);

    std::vector<ShownMessageBox> boxes;
    std::vector<OPENFILENAMEA> fileDialogs;  // as the program filled them
    std::vector<std::string> fileDialogFilters;

private:
    std::string m_answer;
};

// Loads the file through "..." and runs `inspect` inside the view that `button` opens, which
// the main window owns: the main window is disabled meanwhile and enabled again afterwards.
void InView(const std::string& path, int button, const std::function<void(HWND view)>& inspect);
void InView(const kv::fixtures::PeBuilder& pe, int button, const std::function<void(HWND view)>& inspect);

// A local file's URL, as a file manager writes it: every byte but the unreserved ones
// percent-encoded.
std::string FileUrl(const std::string& path);
std::string ItemText(HWND dialog, int id);
std::string WindowText(HWND hWnd);
// A list view's cell, and its rows, read back through LVM_GETITEMTEXTA.
std::string CellText(HWND list, int item, int subItem);
int RowCount(HWND list);
std::vector<std::vector<std::string>> ListRows(HWND list, int columns);
// A list box's lines through LB_GETTEXT.
std::vector<std::string> ListBoxLines(HWND listBox);
