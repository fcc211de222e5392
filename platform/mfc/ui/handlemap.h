// Inside the framework only: the per-thread maps from handles to the objects that wrap them.
// A permanent entry is an object the program attached (a CWnd member, a CDC, a CBrush); a
// temporary one is a wrapper the framework made for FromHandle and deletes itself.
#pragma once

#include <memory>
#include <unordered_map>

#include "platform/mfc/gdiobj.h"
#include "platform/mfc/wnd.h"

namespace kv::mfc {

template <class Handle, class Object, Handle Object::*Member>
class HandleMap {
public:
    HandleMap() = default;
    ~HandleMap() { DeleteTemporaries(); }
    HandleMap(const HandleMap&) = delete;
    HandleMap& operator=(const HandleMap&) = delete;

    // A run of messages goes to one window: the last answer is kept, where it is read without
    // reaching the thread's map (there is one map of each kind per thread).
    static Object* LastPermanent(Handle h) { return h == t_lastHandle && h != nullptr ? t_lastObject : nullptr; }
    Object* LookupPermanent(Handle h) const
    {
        if (Object* obj = LastPermanent(h))
            return obj;
        const auto it = m_permanent.find(h);
        if (it == m_permanent.end())
            return nullptr;
        t_lastHandle = h;
        t_lastObject = it->second;
        return it->second;
    }
    void SetPermanent(Handle h, Object* obj)
    {
        m_permanent[h] = obj;
        t_lastHandle = nullptr;
    }
    void RemovePermanent(Handle h)
    {
        m_permanent.erase(h);
        t_lastHandle = nullptr;
    }

    // The attached object, else the temporary wrapper, made on first request (by `make`, when
    // the wrapper's class depends on the handle).
    Object* FromHandle(Handle h, std::unique_ptr<Object> (*make)(Handle) = nullptr)
    {
        if (h == nullptr)
            return nullptr;
        if (Object* obj = LookupPermanent(h))
            return obj;
        std::unique_ptr<Object>& temp = m_temporary[h];
        if (!temp) {
            temp = make ? make(h) : std::make_unique<Object>();
            (*temp).*Member = h;
        }
        return temp.get();
    }

    bool IsTemporary(const Object* obj) const
    {
        if (obj == nullptr)
            return false;
        const auto it = m_temporary.find((*obj).*Member);
        return it != m_temporary.end() && it->second.get() == obj;
    }
    size_t TemporaryCount() const { return m_temporary.size(); }

    void DeleteTemporary(Handle h)
    {
        const auto it = m_temporary.find(h);
        if (it != m_temporary.end())
            Release(it);
    }
    // Deletes the temporaries whose handle matches.
    template <class Pred>
    void DeleteTemporariesIf(Pred pred)
    {
        for (auto it = m_temporary.begin(); it != m_temporary.end();) {
            if (pred(it->first))
                it = Release(it);
            else
                ++it;
        }
    }
    void DeleteTemporaries()
    {
        DeleteTemporariesIf([](Handle) { return true; });
    }

private:
    using TempMap = std::unordered_map<Handle, std::unique_ptr<Object>>;
    // The wrapper lets go of its handle first, so its destructor frees nothing the program owns.
    typename TempMap::iterator Release(typename TempMap::iterator it)
    {
        (*it->second).*Member = nullptr;
        return m_temporary.erase(it);
    }

    std::unordered_map<Handle, Object*> m_permanent;
    // One load each, as the GUI thread's flag (platform/win32/startup.h): AfxWndProc reads them
    // on every message.
    [[gnu::tls_model("initial-exec")]] static inline thread_local Handle t_lastHandle = nullptr;
    [[gnu::tls_model("initial-exec")]] static inline thread_local Object* t_lastObject = nullptr;
    TempMap m_temporary;
};

using WindowMap = HandleMap<HWND, CWnd, &CWnd::m_hWnd>;
using DcMap = HandleMap<HDC, CDC, &CDC::m_hDC>;
using GdiMap = HandleMap<HGDIOBJ, CGdiObject, &CGdiObject::m_hObject>;

// The current thread's maps.
WindowMap& Windows();
DcMap& Dcs();
GdiMap& GdiObjects();

// What the framework does when the thread goes back to its message loop: the temporary device
// contexts and drawing objects of the finished message are freed, and so are the temporary
// wrappers of windows that have died.
void FreeTemporaryObjects();

}  // namespace kv::mfc
