// The GUI side's start and end: the toolkit's application object, its language, the classic
// look, the built-in window classes and the GUI thread's identity.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>
#include <atomic>
#include <vector>

#include "platform/win32/startup.h"
#include "platform/win32/user/controls/control_logic.h"
#include "platform/win32/user/host/controls/control_widgets.h"
#include "platform/win32/user/host/accessibility.h"
#include "platform/win32/user/host/host_internal.h"
#include "platform/win32/user/host/qt_host.h"
#include "platform/win32/user/host/toolkit_dialog_host.h"
#include "platform/win32/user/windows/wm_internal.h"

namespace {

enum class GuiState { NotStarted, Running, Ended };
std::atomic<GuiState> g_state{GuiState::NotStarted};

}  // namespace

namespace kv::win {
bool QtHost::Running()
{
    return g_state.load() == GuiState::Running;
}
}  // namespace kv::win

namespace kv {

namespace {

// The toolkit's file dialog remembers the folders it visited in the user's settings. This
// program saves nothing anywhere, so the toolkit's settings live under a path where no file
// can be made.
void KeepNoToolkitSettings()
{
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
        QSettings::setPath(format, QSettings::SystemScope, QStringLiteral("/dev/null"));
    }
}

// The toolkit's own texts (the file dialog's columns, places and sizes, an edit's menu) in the
// program's language, from the toolkit's Simplified Chinese translation where it is installed.
void SpeakTheProgramsLanguage()
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    auto* translator = new QTranslator(qApp);
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

// The program places, shapes and stacks its own windows, as only X11 lets a client do: where an
// X display is named it runs there, in a Wayland session on the session's X server too (a native
// Wayland client could do none of it); Wayland is the fallback there when the X display does not
// answer. With no X display named the toolkit chooses; a platform named in QT_QPA_PLATFORM stays.
void PreferTheX11Platform()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? "xcb" : "xcb;wayland");
}

}  // namespace

void InitializeGui(int& argc, char** argv)
{
    if (g_state.load() != GuiState::NotStarted)
        return;
    // The toolkit keeps references to both for the life of the application. It is given the
    // program's name alone: the command line is the program's, none of it the toolkit's
    // options (-reverse, -platform, -style ...).
    static int s_argc = 0;
    static std::vector<char*> s_argv;
    s_argc = argc > 0 ? 1 : 0;
    s_argv.assign(argv, argv + s_argc);
    s_argv.push_back(nullptr);

    // Classic metrics are 96-DPI pixels: the program is scaled only as a whole.
    kv::win::FollowDesktopScale();
    kv::win::KeepTheDesktopThemeOut();
    QApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    PreferTheX11Platform();
    new QApplication(s_argc, s_argv.data());
    QApplication::setQuitOnLastWindowClosed(false);

    kv::win::InstallQtHost();
    KeepNoToolkitSettings();
    SpeakTheProgramsLanguage();
    kv::win::OpenGuiBridge();
    kv::win::ApplyClassicLook();
    kv::win::EnlargeAtWholePixels();
    kv::win::InstallInputFilter();
    kv::win::InstallAccessibility();
    kv::win::InstallFileDropFilter();
    kv::win::RegisterDialogClass();
    kv::win::RegisterControlClasses();
    kv::win::RegisterControlWidgets();
    kv::win::RegisterDialogHostClass();
    g_state = GuiState::Running;
    t_isGuiThread = true;
}

void ShutdownGui()
{
    if (g_state.load() != GuiState::Running || !IsGuiThread())
        return;
    g_state = GuiState::Ended;
    kv::win::CloseGuiBridge();
    kv::win::KillAllTimers();
    kv::win::DestroyAllWindowsSilently();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    kv::win::SweepRetiredRecords();
    // The application object stays: objects destroyed at exit may still hold toolkit values.
}

}  // namespace kv
