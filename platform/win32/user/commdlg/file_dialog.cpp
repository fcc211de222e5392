// GetOpenFileNameA: the toolkit's own (non-native) file dialog in a classic frame, with the
// program's filter, the default extension, the Chinese labels and mnemonics of the system's
// dialog and the toolkit's own Chinese texts elsewhere.
// The chosen path comes back in the program's code page. A test may answer instead
// (platform/win32/user/seams.h).
#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>
#include <cstring>
#include <utility>
#include <unistd.h>

#include "platform/win32/codepage.h"
#include "platform/win32/commdlg.h"
#include "platform/win32/startup.h"
#include "platform/win32/user/host/host_internal.h"
#include "platform/win32/user/seams.h"
#include "platform/win32/user/host/toolkit_dialog_host.h"
#include "platform/win32/user/texts.h"
#include "platform/win32/user/windows/wm_internal.h"

namespace kv::win {


namespace {

DWORD g_lastError = 0;
constexpr DWORD kBufferTooSmall = 0x3003;  // FNERR_BUFFERTOOSMALL
constexpr DWORD kInitialization = 0x0002;  // CDERR_INITIALIZATION

// "text\0pattern;pattern\0...\0\0" becomes "text (pattern pattern)" per entry: a raw
// "*.exe;*.dll" would match nothing in the toolkit's dialog.
QStringList ToolkitFilters(const char* filter)
{
    QStringList filters;
    if (!filter)
        return filters;
    while (*filter) {
        const char* text = filter;
        const char* patterns = text + std::strlen(text) + 1;
        if (!*patterns)
            break;
        const QString list = ToQt(patterns).split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        filters << ToQt(text) + QStringLiteral(" (") + list + QLatin1Char(')');
        filter = patterns + std::strlen(patterns) + 1;
    }
    return filters;
}

// A name typed without an extension gets the default one, unless the name exists as typed and
// the name with the extension does not.
QString WithDefaultExtension(const QString& path, const char* defExt)
{
    if (!defExt || !*defExt || !QFileInfo(path).suffix().isEmpty())
        return path;
    const QString extended = path + QLatin1Char('.') + ToQt(defExt);
    return QFileInfo::exists(path) && !QFileInfo::exists(extended) ? path : extended;
}

// Paths in the program's code page, in their lossless form (not as text), so that every name
// the user picks opens again.
QString PathToQt(const char* path) { return QString::fromStdString(kv::PathToUtf8(path)); }
std::string PathFromQt(const QString& path) { return kv::Utf8ToPath(path.toStdString()); }

// The list's columns as the system's dialog shows them: sizes in whole kilobytes rounded up,
// folders as folders, dates as year-month-day and time. Names and the other texts come from the
// toolkit's translation.
class SystemColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == kSize)
            return QStringLiteral("大小");
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || index.column() < kSize || index.column() > kDate)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const bool folder = files->isDir(source);
        switch (index.column()) {
        case kSize:
            return folder ? QString() : QLocale().toString((files->size(source) + 1023) / 1024) + QStringLiteral(" KB");
        case kType:
            return folder ? QStringLiteral("文件夹") : QIdentityProxyModel::data(index, role);
        default:
            return files->lastModified(source).toString(QStringLiteral("yyyy-M-d H:mm"));
        }
    }

private:
    enum { kSize = 1, kType = 2, kDate = 3 };
};

// The open dialog as the system's behaves: a folder typed into the name box and Enter opens
// the folder and empties the box; a path longer than the program's buffer is refused with a
// message, and the dialog stays open.
class OpenDialog : public QFileDialog {
public:
    OpenDialog(const OPENFILENAMEA& ofn) : m_ofn(ofn) {}

    QString ChosenPath() const
    {
        const QStringList files = selectedFiles();
        return files.isEmpty() ? QString() : WithDefaultExtension(files.first(), m_ofn.lpstrDefExt);
    }

    void accept() override
    {
        const QStringList files = selectedFiles();
        if (!files.isEmpty() && QFileInfo(files.first()).isDir()) {
            QFileDialog::accept();  // opens the folder
            if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
                name->clear();
                if (QCompleter* completer = name->completer())
                    completer->popup()->hide();
            }
            return;
        }
        const std::string path = PathFromQt(ChosenPath());
        if (path.size() + 1 > m_ofn.nMaxFile) {
            MessageBoxA(WindowOfWidget(this), (path + "\n" + texts::kNameTooLong).c_str(), Title().c_str(),
                        MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        QFileDialog::accept();
    }

    std::string Title() const { return m_ofn.lpstrTitle ? m_ofn.lpstrTitle : texts::kOpenTitle; }

private:
    const OPENFILENAMEA& m_ofn;
};

std::string AskUser(const OPENFILENAMEA& ofn)
{
    OpenDialog dialog(ofn);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The filter's text is shown as the program gave it, without the patterns appended.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode((ofn.Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("查找范围(&I):"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("文件名(&N):"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("文件类型(&T):"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("打开(&O)"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
    // The mnemonics of "查找范围" and "文件类型" lead to their boxes.
    for (const auto& [label, box] : {std::pair{"lookInLabel", "lookInCombo"}, std::pair{"fileTypeLabel", "fileTypeCombo"}}) {
        auto* text = dialog.findChild<QLabel*>(QString::fromLatin1(label));
        if (text)
            text->setBuddy(dialog.findChild<QWidget*>(QString::fromLatin1(box)));
    }
    dialog.setProxyModel(new SystemColumns(&dialog));
    // Each column as wide as what it shows once a folder is read, so no date or type is cut.
    auto* files = dialog.findChild<QFileSystemModel*>();
    auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (files && details)
        QObject::connect(files, &QFileSystemModel::directoryLoaded, details, [details] {
            for (int column = 1; column < details->header()->count(); ++column)
                details->resizeColumnToContents(column);
        });
    const QStringList filters = ToolkitFilters(ofn.lpstrFilter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const int index = ofn.nFilterIndex > 0 ? int(ofn.nFilterIndex) - 1 : 0;
        dialog.selectNameFilter(filters.value(index, filters.first()));
    }
    dialog.setDirectory(ofn.lpstrInitialDir && *ofn.lpstrInitialDir ? PathToQt(ofn.lpstrInitialDir) : QDir::currentPath());
    if (ofn.lpstrFile && *ofn.lpstrFile)
        dialog.selectFile(PathToQt(ofn.lpstrFile));
    const bool accepted = RunHostedDialog(dialog, ofn.hwndOwner, dialog.Title()) == QDialog::Accepted &&
                          !dialog.selectedFiles().isEmpty();
    return accepted ? PathFromQt(dialog.ChosenPath()) : std::string();
}

void FillResult(OPENFILENAMEA& ofn, const std::string& path)
{
    std::memcpy(ofn.lpstrFile, path.c_str(), path.size() + 1);
    const size_t slash = path.find_last_of('/');
    const size_t name = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.find_last_of('.');
    ofn.nFileOffset = WORD(name);
    ofn.nFileExtension = WORD(dot != std::string::npos && dot >= name ? dot + 1 : path.size());
    if (ofn.lpstrFileTitle && ofn.nMaxFileTitle > 0) {
        const std::string title = path.substr(name);
        const size_t n = std::min(title.size(), size_t(ofn.nMaxFileTitle) - 1);
        std::memcpy(ofn.lpstrFileTitle, title.data(), n);
        ofn.lpstrFileTitle[n] = '\0';
    }
    // Without OFN_NOCHANGEDIR the current directory follows the choice, as on Windows.
    if (!(ofn.Flags & OFN_NOCHANGEDIR) && name > 0) {
        const std::string dir = kv::PathToUtf8(path.substr(0, name));
        if (chdir(dir.c_str()) != 0)
            return;
    }
}

}  // namespace
}  // namespace kv::win

using namespace kv::win;

BOOL GetOpenFileNameA(LPOPENFILENAMEA ofn)
{
    if (!kv::IsGuiThread())
        return BOOL(RunOnGuiThread([=] { return LRESULT(GetOpenFileNameA(ofn)); }));
    g_lastError = 0;
    if (!ofn || !ofn->lpstrFile || ofn->nMaxFile == 0) {
        g_lastError = kInitialization;
        return FALSE;
    }
    std::string path;
    const bool answered = g_seams && g_seams->AnswerFileDialog(*ofn, path);
    if (!answered && GuiRunning())
        path = AskUser(*ofn);
    if (path.empty())
        return FALSE;
    if (path.size() + 1 > ofn->nMaxFile) {
        g_lastError = kBufferTooSmall;
        if (ofn->nMaxFile >= 2) {
            const WORD needed = WORD(std::min<size_t>(path.size() + 1, 0xFFFF));
            std::memcpy(ofn->lpstrFile, &needed, sizeof needed);
        }
        return FALSE;
    }
    FillResult(*ofn, path);
    return TRUE;
}

DWORD CommDlgExtendedError()
{
    return g_lastError;
}
