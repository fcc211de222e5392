// The metadata worker. Overlapping workers: a worker started for an earlier file may finish
// after the one for a later file. Each load gets a generation number, and each write of a
// worker is carried out on the GUI thread, by a hidden window of this file, only while the
// worker's generation is still the latest. The GUI thread both makes new generations (in the
// browse command) and carries out the writes, so no write can slip in between the test and
// the write: the fields always end up describing the file loaded last.
#include "image/glue/FileInfoThread.h"

#include <mutex>

#include "image/FileInfo.h"
#include "image/glue/LoadTicket.h"
#include "mainwnd/KorvaneDlg.h"
#include "res/resource.h"

namespace {

const char kSinkClass[] = "KorvaneFileInfoSink";
const UINT kWriteField = WM_APP + 0x0F11;

struct WriteRequest {
    unsigned generation;
    HWND mainWnd;
    int id;
    const char* text;  // the worker's, alive while it waits for the write
};

// The latest load: written on the GUI thread, copied by workers. Never destroyed, so that a
// worker still running while the process ends finds it intact.
struct Latest {
    std::mutex lock;
    LoadTicket ticket;
};

Latest& latest()
{
    static Latest* const l = new Latest;
    return *l;
}

bool IsLatest(unsigned generation)
{
    std::lock_guard<std::mutex> guard(latest().lock);
    return generation == latest().ticket.generation;
}

LRESULT CALLBACK SinkProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == kWriteField) {
        const auto* request = reinterpret_cast<const WriteRequest*>(lParam);
        return IsLatest(request->generation) && ::SetDlgItemTextA(request->mainWnd, request->id, request->text);
    }
    return ::DefWindowProcA(hWnd, msg, wParam, lParam);
}

// The hidden window, made on the GUI thread when the first load is noted.
HWND Sink()
{
    static HWND sink = nullptr;
    if (!::IsWindow(sink)) {
        static const bool registered = [] {
            WNDCLASSA wc{};
            wc.lpfnWndProc = SinkProc;
            wc.lpszClassName = kSinkClass;
            return ::RegisterClassA(&wc) != 0;
        }();
        sink = registered ? ::CreateWindowExA(0, kSinkClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                                              nullptr)
                          : nullptr;
    }
    return sink;
}

}  // namespace

LoadTicket LatestLoad()
{
    std::lock_guard<std::mutex> guard(latest().lock);
    return latest().ticket;
}

BOOL WriteLoadField(const LoadTicket& load, int id, const char* text)
{
    WriteRequest request{load.generation, load.mainWnd, id, text};
    return static_cast<BOOL>(::SendMessageA(load.sink, kWriteField, 0, reinterpret_cast<LPARAM>(&request)));
}

void NoteNewLoad(const char* path)
{
    const HWND sink = Sink();
    std::lock_guard<std::mutex> guard(latest().lock);
    LoadTicket& t = latest().ticket;
    t.path = path;
    t.mainWnd = g_pMainDlg ? g_pMainDlg->m_hWnd : nullptr;
    t.sink = sink;
    ++t.generation;
}

UINT FileInfoThreadProc(LPVOID)
{
    // The path and the window, copied once; nothing of the main window is read afterwards.
    const LoadTicket load = LatestLoad();
    WriteLoadField(load, IDC_CREATION_TIME, CreationDateText(load.path));
    // The version lookup can be slow: a worker whose file is no longer the latest stops here,
    // or as soon as it notices between two strings, since its text would not be written.
    const auto superseded = [&load] { return !IsLatest(load.generation); };
    if (!superseded())
        WriteLoadField(load, IDC_FILE_VERSION, GetFileVersionString(load.path, superseded));
    return 1;
}
