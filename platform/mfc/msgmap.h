// CCmdTarget and message maps. A message-map entry carries a small thunk that unpacks the
// message's parameters and calls the member handler with MFC's handler signature.
#pragma once

#include "platform/mfc/object.h"
#include "platform/win32/commctl.h"
#include "platform/win32/shellapi.h"
#include "platform/win32/user.h"

class CCmdTarget;
class CPoint;

// Returns the handler's result. For WM_NOTIFY the thunk stores the handler's *pResult.
typedef LRESULT (*AFX_MSGTHUNK)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;  // WM_*; 0 ends the map
    UINT nCode;     // control notification code (WM_COMMAND, WM_NOTIFY)
    UINT nID;       // control id (WM_COMMAND, WM_NOTIFY); 0 for window messages
    UINT nLastID;
    AFX_MSGTHUNK pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    // Looks for a WM_COMMAND entry (nCode, nID) in this object's maps, most derived first.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, WPARAM wParam, LPARAM lParam);
    // The first entry for (message, code, id) in this object's maps, or nullptr.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message, UINT code, UINT id) const;

    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

namespace kv::mfc {
// The class whose maps the last look-up walked, and whether they hold no entry at all. Most
// controls a program wraps add no handler: every message they are sent is answered here.
struct LastChain {
    const AFX_MSGMAP* map = nullptr;
    bool empty = false;
};
inline thread_local LastChain t_lastChain;
const AFX_MSGMAP_ENTRY* LookUpMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id);
}  // namespace kv::mfc

inline const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message, UINT code, UINT id) const
{
    const AFX_MSGMAP* map = GetMessageMap();
    if (map == kv::mfc::t_lastChain.map && kv::mfc::t_lastChain.empty)
        return nullptr;
    return kv::mfc::LookUpMessageEntry(map, message, code, id);
}

#define afx_msg

#define DECLARE_MESSAGE_MAP()                    \
protected:                                       \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                      \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                 \
    {                                                                               \
        using ThisClass [[maybe_unused]] = theClass;  /* empty maps name no handler */ \
        typedef baseClass TheBaseClass;                                             \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {
#define END_MESSAGE_MAP()                                                      \
    {0, 0, 0, 0, nullptr}                                                      \
    }                                                                          \
    ;                                                                          \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
    return &messageMap;                                                        \
    }

#define KV_THIS(p) static_cast<ThisClass*>(p)

// commands
#define ON_COMMAND(id, memberFxn) \
    {WM_COMMAND, 0, (UINT)(id), (UINT)(id), [](CCmdTarget* p, WPARAM, LPARAM) -> LRESULT { (KV_THIS(p)->*(memberFxn))(); return 0; }},
#define ON_BN_CLICKED(id, memberFxn) \
    {WM_COMMAND, BN_CLICKED, (UINT)(id), (UINT)(id), [](CCmdTarget* p, WPARAM, LPARAM) -> LRESULT { (KV_THIS(p)->*(memberFxn))(); return 0; }},
#define ON_NOTIFY(code, id, memberFxn)                                                          \
    {WM_NOTIFY, (UINT)(code), (UINT)(id), (UINT)(id), [](CCmdTarget* p, WPARAM, LPARAM l) -> LRESULT { \
         LRESULT result = 0;                                                                    \
         (KV_THIS(p)->*(memberFxn))(reinterpret_cast<NMHDR*>(l), &result);                      \
         return result;                                                                         \
     }},

// window messages
#define ON_WM_PAINT() \
    {WM_PAINT, 0, 0, 0, [](CCmdTarget* p, WPARAM, LPARAM) -> LRESULT { KV_THIS(p)->OnPaint(); return 0; }},
#define ON_WM_CLOSE() \
    {WM_CLOSE, 0, 0, 0, [](CCmdTarget* p, WPARAM, LPARAM) -> LRESULT { KV_THIS(p)->OnClose(); return 0; }},
#define ON_WM_QUERYDRAGICON() \
    {WM_QUERYDRAGICON, 0, 0, 0, [](CCmdTarget* p, WPARAM, LPARAM) -> LRESULT { return (LRESULT)KV_THIS(p)->OnQueryDragIcon(); }},
#define ON_WM_TIMER() \
    {WM_TIMER, 0, 0, 0, [](CCmdTarget* p, WPARAM w, LPARAM) -> LRESULT { KV_THIS(p)->OnTimer((UINT_PTR)w); return 0; }},
#define ON_WM_SYSCOMMAND() \
    {WM_SYSCOMMAND, 0, 0, 0, [](CCmdTarget* p, WPARAM w, LPARAM l) -> LRESULT { KV_THIS(p)->OnSysCommand((UINT)w, l); return 0; }},
#define ON_WM_DROPFILES() \
    {WM_DROPFILES, 0, 0, 0, [](CCmdTarget* p, WPARAM w, LPARAM) -> LRESULT { KV_THIS(p)->OnDropFiles((HDROP)w); return 0; }},
#define ON_WM_NCMOUSEMOVE()                                                                       \
    {WM_NCMOUSEMOVE, 0, 0, 0, [](CCmdTarget* p, WPARAM w, LPARAM l) -> LRESULT {                  \
         KV_THIS(p)->OnNcMouseMove((UINT)w, CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l)));            \
         return 0;                                                                                \
     }},
#define ON_WM_NCLBUTTONDOWN()                                                                     \
    {WM_NCLBUTTONDOWN, 0, 0, 0, [](CCmdTarget* p, WPARAM w, LPARAM l) -> LRESULT {                \
         KV_THIS(p)->OnNcLButtonDown((UINT)w, CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l)));          \
         return 0;                                                                                \
     }},
