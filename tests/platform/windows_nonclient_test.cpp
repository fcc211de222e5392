// The non-client area of a top-level window: classic hit-testing, the mouse messages it gives
// the window's procedure, the system buttons, and the classic frame painted on the surface
// where the program can paint over it, and the window menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <functional>
#include <utility>
#include <vector>

#include "platform/win32/gdi.h"
#include "platform/win32/testing.h"
#include "platform/win32/user.h"

namespace {

constexpr char kClass[] = "KvNonClientTest";
// As the main window's template has it: a dialog frame, a caption, a minimise box only.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;
constexpr int kFrame = 3;     // SM_CXDLGFRAME
constexpr int kCaption = 19;  // SM_CYCAPTION

struct NcMessage {
    UINT msg;
    WPARAM hit;
    POINT pt;
};
std::vector<NcMessage> g_nc;
std::vector<POINT> g_moves;
bool g_paintOverCaption = false;
// The messages of a press and what follows from it, in the order the procedure got them.
std::vector<MSG> g_order;
// The procedure keeps WM_NCLBUTTONDOWN from the default processing.
bool g_swallowPress = false;

LRESULT CALLBACK Proc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_NCHITTEST:
    case WM_MOUSEACTIVATE:
    case WM_NCLBUTTONDOWN:
    case WM_SYSCOMMAND:
    case WM_MOVE:
        g_order.push_back(MSG{hWnd, msg, wParam, lParam, 0, {0, 0}});
        break;
    default:
        break;
    }
    if (g_swallowPress && msg == WM_NCLBUTTONDOWN)
        return 0;
    if (msg == WM_NCLBUTTONDOWN || msg == WM_NCMOUSEMOVE)
        g_nc.push_back({msg, wParam, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}});
    if (msg == WM_MOVE)
        g_moves.push_back(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    const LRESULT result = DefWindowProcA(hWnd, msg, wParam, lParam);
    // As a program with its own caption does: the default frame first, then its own paint.
    if (g_paintOverCaption && (msg == WM_NCPAINT || msg == WM_NCACTIVATE)) {
        const HDC dc = GetWindowDC(hWnd);
        const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        const HGDIOBJ old = SelectObject(dc, red);
        PatBlt(dc, 0, 0, 40, 30, PATCOPY);
        SelectObject(dc, old);
        DeleteObject(red);
        ReleaseDC(hWnd, dc);
    }
    return result;
}

class NonClient : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = &Proc;
        wc.lpszClassName = kClass;
        RegisterClassA(&wc);
    }
    void SetUp() override
    {
        g_nc.clear();
        g_moves.clear();
        g_order.clear();
        g_paintOverCaption = false;
        g_swallowPress = false;
        m_wnd = CreateWindowExA(kExStyle, kClass, "Korvane", kStyle, 50, 40, 300, 200, nullptr, nullptr, nullptr,
                                nullptr);
        ShowWindow(m_wnd, SW_SHOW);
        kv::testing::ProcessEvents();
        GetWindowRect(m_wnd, &m_rect);
    }
    void TearDown() override { DestroyWindow(m_wnd); }

    // A point given from the window's top-left corner, in screen coordinates.
    POINT At(int x, int y) const { return POINT{m_rect.left + x, m_rect.top + y}; }
    POINT FromRight(int x, int y) const { return POINT{m_rect.right - x, m_rect.top + y}; }
    LRESULT HitTest(POINT screen) const { return SendMessageA(m_wnd, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)); }
    POINT ClientPoint(POINT screen) const
    {
        ScreenToClient(m_wnd, &screen);
        return screen;
    }
    COLORREF WindowPixel(int x, int y) const
    {
        const HDC dc = GetWindowDC(m_wnd);
        const COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(m_wnd, dc);
        return c;
    }

    HWND m_wnd = nullptr;
    RECT m_rect{};
};

// The system buttons are 16 x 14, two pixels below the caption's top: close two pixels in from
// the frame, then two pixels of space, maximise and minimise side by side.
constexpr int kButtonY = kFrame + 2 + 7;
constexpr int kCloseX = kFrame + 2 + 8;
constexpr int kMaxX = kCloseX + 16 + 2;
constexpr int kMinX = kMaxX + 16;

TEST_F(NonClient, HitTestingFollowsTheClassicFrame)
{
    struct Case {
        const char* where;
        POINT pt;
        LRESULT hit;
    };
    const int w = m_rect.right - m_rect.left, h = m_rect.bottom - m_rect.top;
    const Case cases[] = {
        {"caption", At(w / 2, kFrame + kCaption / 2), HTCAPTION},
        {"close button", FromRight(kCloseX, kButtonY), HTCLOSE},
        {"greyed maximise button", FromRight(kMaxX, kButtonY), HTMAXBUTTON},
        {"minimise button", FromRight(kMinX, kButtonY), HTMINBUTTON},
        {"just left of the buttons", FromRight(kMinX + 9, kButtonY), HTCAPTION},
        {"client area", At(w / 2, h / 2), HTCLIENT},
        {"first client row", At(w / 2, kFrame + kCaption), HTCLIENT},
        {"left frame", At(1, h / 2), HTBORDER},
        {"bottom frame", At(w / 2, h - 1), HTBORDER},
        {"outside", At(w + 5, h / 2), HTNOWHERE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitTest(c.pt), c.hit) << c.where;
}

TEST_F(NonClient, MouseOverTheCaptionReachesTheProcedureInScreenCoordinates)
{
    const POINT caption = At(120, kFrame + 9);
    kv::testing::MouseMove(m_wnd, ClientPoint(caption));
    kv::testing::MouseClick(m_wnd, ClientPoint(caption));
    ASSERT_GE(g_nc.size(), 2u);
    EXPECT_EQ(g_nc.front().msg, UINT(WM_NCMOUSEMOVE));
    const NcMessage& down = g_nc.back();
    EXPECT_EQ(down.msg, UINT(WM_NCLBUTTONDOWN));
    EXPECT_EQ(down.hit, WPARAM(HTCAPTION));
    EXPECT_EQ(down.pt.x, caption.x);
    EXPECT_EQ(down.pt.y, caption.y);
    // A click without a drag leaves the window where it was.
    RECT now{};
    GetWindowRect(m_wnd, &now);
    EXPECT_EQ(now.left, m_rect.left);
    EXPECT_EQ(now.top, m_rect.top);
}

TEST_F(NonClient, DraggingTheCaptionMovesTheWindowAndReportsWmMove)
{
    const POINT from = At(120, kFrame + 9);
    const POINT to{from.x + 30, from.y + 20};
    kv::testing::MouseDrag(m_wnd, ClientPoint(from), ClientPoint(to));
    RECT now{};
    GetWindowRect(m_wnd, &now);
    EXPECT_EQ(now.left, m_rect.left + 30);
    EXPECT_EQ(now.top, m_rect.top + 20);
    // WM_MOVE tells where the client area went, in screen coordinates.
    ASSERT_FALSE(g_moves.empty());
    EXPECT_EQ(g_moves.back().x, now.left + kFrame);
    EXPECT_EQ(g_moves.back().y, now.top + kFrame + kCaption);
}

TEST_F(NonClient, APressIsHitTestedActivatesAndADragGoesThroughScMove)
{
    const HWND other = CreateWindowExA(kExStyle, kClass, "other", kStyle, 400, 300, 100, 80, nullptr, nullptr, nullptr,
                                       nullptr);
    ShowWindow(other, SW_SHOW);
    SetActiveWindow(other);
    kv::testing::ProcessEvents();
    g_order.clear();

    const POINT from = At(120, kFrame + 9);
    kv::testing::MouseDrag(m_wnd, ClientPoint(from), ClientPoint(POINT{from.x + 12, from.y + 7}));
    // From the press on: hit test, mouse activation, the button message, the move command
    // with the hit code in its low bits, then the moves.
    std::vector<UINT> order;
    size_t press = 0;
    for (size_t i = 0; i < g_order.size(); ++i) {
        if (g_order[i].message == WM_MOUSEACTIVATE && press == 0)
            press = i - 1;
    }
    ASSERT_GT(press, 0u);
    for (size_t i = press; i < g_order.size() && order.size() < 5; ++i)
        order.push_back(g_order[i].message);
    const std::vector<UINT> expected = {WM_NCHITTEST, WM_MOUSEACTIVATE, WM_NCLBUTTONDOWN, WM_SYSCOMMAND, WM_MOVE};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(g_order[press + 3].wParam, WPARAM(SC_MOVE | HTCAPTION));
    EXPECT_EQ(GetActiveWindow(), m_wnd);
    RECT now{};
    GetWindowRect(m_wnd, &now);
    EXPECT_EQ(now.left, m_rect.left + 12);
    EXPECT_EQ(now.top, m_rect.top + 7);
    DestroyWindow(other);
}

TEST_F(NonClient, APressTheProcedureKeepsStartsNeitherAMoveNorAButton)
{
    g_swallowPress = true;
    const POINT caption = At(120, kFrame + 9);
    kv::testing::MouseDrag(m_wnd, ClientPoint(caption), ClientPoint(POINT{caption.x + 30, caption.y + 20}));
    kv::testing::MouseClick(m_wnd, ClientPoint(FromRight(kCloseX, kButtonY)));
    kv::testing::MouseClick(m_wnd, ClientPoint(FromRight(kMinX, kButtonY)));
    ASSERT_TRUE(IsWindow(m_wnd));
    EXPECT_FALSE(IsIconic(m_wnd));
    RECT now{};
    GetWindowRect(m_wnd, &now);
    EXPECT_EQ(now.left, m_rect.left);
    EXPECT_EQ(now.top, m_rect.top);
    for (const MSG& m : g_order)
        EXPECT_NE(m.message, UINT(WM_SYSCOMMAND));
}

TEST_F(NonClient, TheSystemButtonsMinimiseAndClose)
{
    kv::testing::MouseClick(m_wnd, ClientPoint(FromRight(kMinX, kButtonY)));
    EXPECT_TRUE(IsIconic(m_wnd));
    EXPECT_TRUE(IsWindowVisible(m_wnd));  // left on screen: there may be no task bar

    // The greyed maximise button does nothing; a click in the client area brings the window back.
    kv::testing::MouseClick(m_wnd, ClientPoint(FromRight(kMaxX, kButtonY)));
    EXPECT_FALSE(IsZoomed(m_wnd));
    kv::testing::MouseClick(m_wnd, POINT{100, 60});
    EXPECT_FALSE(IsIconic(m_wnd));

    // Close goes through WM_CLOSE, which destroys a plain window.
    kv::testing::MouseClick(m_wnd, ClientPoint(FromRight(kCloseX, kButtonY)));
    EXPECT_FALSE(IsWindow(m_wnd));
}

TEST_F(NonClient, TheClassicFrameIsPaintedWhereTheProgramCanPaintOverIt)
{
    // Raised frame, then the caption's gradient from navy (active) or grey (inactive).
    EXPECT_EQ(WindowPixel(0, 0), RGB(223, 223, 223));
    EXPECT_EQ(WindowPixel(1, 1), RGB(255, 255, 255));
    SendMessageA(m_wnd, WM_NCACTIVATE, TRUE, 0);
    EXPECT_EQ(WindowPixel(kFrame, kFrame + 5), RGB(0, 0, 128));
    SendMessageA(m_wnd, WM_NCACTIVATE, FALSE, 0);
    EXPECT_EQ(WindowPixel(kFrame, kFrame + 5), RGB(128, 128, 128));

    g_paintOverCaption = true;
    SendMessageA(m_wnd, WM_NCPAINT, 1, 0);
    EXPECT_EQ(WindowPixel(kFrame, kFrame + 5), RGB(255, 0, 0));
    EXPECT_EQ(WindowPixel(0, 0), RGB(255, 0, 0));
}

}  // namespace

namespace {

// The window menu that `open` brings up: its items (text, enabled) as it showed them; then
// `key` is pressed in it (Escape closes it, a letter chooses an item). Empty when no menu came.
struct ShownItem {
    QString text;
    bool enabled;
    bool operator==(const ShownItem& o) const { return text == o.text && enabled == o.enabled; }
};
std::vector<ShownItem> WindowMenuAfter(const std::function<void()>& open, int key, const QString& keyText = QString())
{
    std::vector<ShownItem> items;
    bool came = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        came = true;
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator())
                items.push_back({action->text(), action->isEnabled()});
        }
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, keyText);
        QApplication::sendEvent(menu, &press);
    });
    open();
    kv::testing::ProcessEvents();
    if (!came)
        return {};
    return items;
}

const std::vector<ShownItem> kMenuOfTheMainWindowsFrame = {
    {QStringLiteral("还原(&R)"), false},  {QStringLiteral("移动(&M)"), true},   {QStringLiteral("大小(&S)"), false},
    {QStringLiteral("最小化(&N)"), true}, {QStringLiteral("最大化(&X)"), false}, {QStringLiteral("关闭(&C)\tAlt+F4"), true},
};

TEST_F(NonClient, AltSpaceTheIconAndARightClickOnTheCaptionOpenTheWindowMenu)
{
    SendMessageA(m_wnd, WM_SETICON, ICON_SMALL, LPARAM(LoadIconA(nullptr, IDI_APPLICATION)));
    kv::testing::ProcessEvents();
    const POINT icon = ClientPoint(At(kFrame + 2 + 8, kFrame + 9));
    ASSERT_EQ(HitTest(At(kFrame + 2 + 8, kFrame + 9)), HTSYSMENU);
    const POINT caption = ClientPoint(At(150, kFrame + 9));

    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Alt+Space", [&] { kv::testing::KeyPress(m_wnd, VK_SPACE, kv::testing::kAlt); }},
        {"a click on the icon", [&] { kv::testing::MouseClick(m_wnd, icon); }},
        {"a right click on the caption", [&] { kv::testing::MouseClick(m_wnd, caption, 1); }},
    };
    for (const auto& [way, open] : ways) {
        SCOPED_TRACE(way);
        EXPECT_EQ(WindowMenuAfter(open, Qt::Key_Escape), kMenuOfTheMainWindowsFrame);
        EXPECT_TRUE(IsWindowVisible(m_wnd));
        EXPECT_FALSE(IsIconic(m_wnd));
    }

    // Its items are system commands: Minimise, Move and Close from the keyboard.
    g_order.clear();
    WindowMenuAfter([&] { kv::testing::KeyPress(m_wnd, VK_SPACE, kv::testing::kAlt); }, Qt::Key_N, QStringLiteral("n"));
    EXPECT_TRUE(IsIconic(m_wnd));
    ASSERT_FALSE(g_order.empty());
    EXPECT_EQ(g_order.back().message, UINT(WM_SYSCOMMAND));
    EXPECT_EQ(g_order.back().wParam & 0xFFF0, WPARAM(SC_MINIMIZE));
    ShowWindow(m_wnd, SW_RESTORE);

    // Move from the keyboard: the arrows move the window, Enter keeps the place, Escape takes
    // it back.
    const auto moveWith = [&](std::vector<int> keys) {
        QTimer::singleShot(50, [&, keys] {
            for (int vk : keys)
                kv::testing::KeyPress(m_wnd, vk);
        });
        WindowMenuAfter([&] { kv::testing::KeyPress(m_wnd, VK_SPACE, kv::testing::kAlt); }, Qt::Key_M, QStringLiteral("m"));
        RECT r{};
        GetWindowRect(m_wnd, &r);
        return POINT{r.left, r.top};
    };
    const POINT moved = moveWith({VK_RIGHT, VK_RIGHT, VK_DOWN, VK_RETURN});
    EXPECT_EQ(moved.x, m_rect.left + 16);
    EXPECT_EQ(moved.y, m_rect.top + 8);
    const POINT back = moveWith({VK_LEFT, VK_UP, VK_ESCAPE});
    EXPECT_EQ(back.x, moved.x);
    EXPECT_EQ(back.y, moved.y);

    WindowMenuAfter([&] { kv::testing::KeyPress(m_wnd, VK_SPACE, kv::testing::kAlt); }, Qt::Key_C, QStringLiteral("c"));
    EXPECT_FALSE(IsWindow(m_wnd)) << "Close reaches WM_CLOSE, which destroys a plain window";
}

}  // namespace
