// CObject and run-time class information (DECLARE_DYNAMIC / IMPLEMENT_DYNAMIC).
#pragma once

#include "platform/win32/wintypes.h"

// Gives classes run-time type information through one static CRuntimeClass record per class, each
// linked to its base's record. The virtual GetRuntimeClass returns the record of the object's real
// class, even through a base pointer. DECLARE_DYNAMIC goes in the class body and IMPLEMENT_DYNAMIC
// in a single source file.
class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;
    CObject* (*m_pfnCreateObject)();  // nullptr: not creatable by name
    const CRuntimeClass* m_pBaseClass;

    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
    CObject* CreateObject() const;
};

class CObject {
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    BOOL IsKindOf(const CRuntimeClass* cls) const;

    static const CRuntimeClass classCObject;

protected:
    CObject() = default;
};

// RUNTIME_CLASS(CDialog) becomes &CDialog::classCDialog, so the named class must declare its own
// record.
#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

// Leaves the access level at public for whatever follows it in the class.
#define DECLARE_DYNAMIC(class_name)                       \
public:                                                   \
    static const CRuntimeClass class##class_name;         \
    const CRuntimeClass* GetRuntimeClass() const override;

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                              \
    const CRuntimeClass class_name::class##class_name = {#class_name, sizeof(class class_name),      \
                                                         0xFFFF, nullptr, RUNTIME_CLASS(base_class_name)}; \
    const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }
