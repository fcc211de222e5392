// The shell's file drops: DragAcceptFiles, the HDROP that WM_DROPFILES carries and its
// queries, and the toolkit's drops of local files (text/uri-list, file: URLs) turned into
// WM_DROPFILES for the window under the pointer that accepts files, or its nearest ancestor
// that does. Other drops, and drops on windows that accept no files, stay the toolkit's.
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QSysInfo>
#include <QUrl>
#include <QWidget>
#include <QWindow>
#include <cstring>
#include <mutex>
#include <set>

#include "platform/win32/codepage.h"
#include "platform/win32/shellapi.h"
#include "platform/win32/user/host/host_internal.h"
#include "platform/win32/user/windows/wm_internal.h"

namespace kv::win {
namespace {

struct DropFiles : HDROP__ {
    std::vector<std::string> files;  // program code page
};

// Live drops: a handle is only read while it is one of these (a window may hand it to a
// worker, so the set is shared).
std::mutex g_dropsLock;
std::set<HDROP> g_drops;

HDROP NewDrop(std::vector<std::string> files)
{
    auto* drop = new DropFiles;
    drop->files = std::move(files);
    const std::lock_guard<std::mutex> lock(g_dropsLock);
    g_drops.insert(drop);
    return drop;
}

// The paths of the local files a drop carries, in the program's code page. A URL's path is
// taken as the bytes it encodes, so a name that is not UTF-8 arrives unchanged.
std::vector<std::string> LocalFiles(const QMimeData& data)
{
    std::vector<std::string> files;
    for (const QUrl& url : data.urls()) {
        const QString host = url.host();
        if (!url.isLocalFile() ||
            (!host.isEmpty() && host != QStringLiteral("localhost") && host != QSysInfo::machineHostName()))
            continue;
        const QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        if (!path.isEmpty())
            files.push_back(kv::Utf8ToPath(std::string_view(path.constData(), size_t(path.size()))));
    }
    return files;
}

// The window that takes a drop at a point of a toolkit window: the window there, or its
// nearest ancestor, that accepts files; nullptr for none, or when its top-level window is
// disabled and so takes no input.
HWND FileDropTarget(QWindow* window, QPoint at)
{
    QWidget* frame = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() == window)
            frame = top;
    }
    if (!frame)
        return nullptr;
    QWidget* under = frame->childAt(at);
    const WindowRecord* rec = FindWindowRecord(WindowOfWidget(under ? under : frame));
    while (rec && !(rec->exStyle & WS_EX_ACCEPTFILES))
        rec = rec->parent ? FindWindowRecord(rec->parent) : nullptr;
    if (!rec)
        return nullptr;
    const WindowRecord* top = FindWindowRecord(TopLevelOf(rec->hwnd));
    return top && !(top->style & WS_DISABLED) ? rec->hwnd : nullptr;
}

class FileDropFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::DragEnter && e->type() != QEvent::DragMove && e->type() != QEvent::Drop)
            return false;
        auto* window = qobject_cast<QWindow*>(watched);
        if (!window)
            return false;
        auto* drop = static_cast<QDropEvent*>(e);
        const HWND target = FileDropTarget(window, drop->position().toPoint());
        if (!target)
            return false;
        // The files stay where they are: a drop that could only move them is refused.
        const Qt::DropActions possible = drop->possibleActions();
        std::vector<std::string> files = LocalFiles(*drop->mimeData());
        if (files.empty() || !(possible & (Qt::CopyAction | Qt::LinkAction))) {
            drop->ignore();
            return true;
        }
        drop->setDropAction((possible & Qt::CopyAction) ? Qt::CopyAction : Qt::LinkAction);
        drop->accept();
        if (e->type() == QEvent::Drop)
            PostMessageA(target, WM_DROPFILES, WPARAM(NewDrop(std::move(files))), 0);
        return true;
    }
};

}  // namespace

void InstallFileDropFilter()
{
    qApp->installEventFilter(new FileDropFilter(qApp));
}

}  // namespace kv::win

void DragAcceptFiles(HWND hWnd, BOOL accept)
{
    const DWORD exStyle = DWORD(GetWindowLongPtrA(hWnd, GWL_EXSTYLE));
    SetWindowLongPtrA(hWnd, GWL_EXSTYLE, LONG_PTR(accept ? exStyle | WS_EX_ACCEPTFILES : exStyle & ~WS_EX_ACCEPTFILES));
}

UINT DragQueryFileA(HDROP drop, UINT index, LPSTR file, UINT size)
{
    using namespace kv::win;
    const std::lock_guard<std::mutex> lock(g_dropsLock);
    if (!g_drops.count(drop))
        return 0;
    const std::vector<std::string>& files = static_cast<DropFiles*>(drop)->files;
    if (index == 0xFFFFFFFF)
        return UINT(files.size());
    if (index >= files.size())
        return 0;
    const std::string& path = files[index];
    if (!file)
        return UINT(path.size());
    if (size == 0)
        return 0;
    const size_t copied = std::min(path.size(), size_t(size) - 1);
    std::memcpy(file, path.data(), copied);
    file[copied] = '\0';
    return UINT(copied);
}

void DragFinish(HDROP drop)
{
    using namespace kv::win;
    {
        const std::lock_guard<std::mutex> lock(g_dropsLock);
        if (!g_drops.erase(drop))
            return;
    }
    delete static_cast<DropFiles*>(drop);
}
