// Named objects that own and free one another, go through a loading phase, and tell each
// other when they are destroyed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/controls/component_names.h"

namespace ff {

class TComponent;
template <class Target>
class PropertyTableOf;
using PropertyTable = PropertyTableOf<TComponent>;

enum class TOperation { opInsert, opRemove };

#define FF_WIDE_TEXT(text) L##text
#define FF_WIDE(text) FF_WIDE_TEXT(text)
// A component class's name, as stored descriptions, the class registry and window classes
// know it: one line in the class's declaration.
#define FF_CLASS_NAME(name)                                            \
    static const wchar_t* StaticClassName() { return FF_WIDE(#name); } \
    const wchar_t* ClassName() const override { return StaticClassName(); }
// What a description needs of a component class, in one line of its declaration: its name
// and the table of the properties a description may set on it, which the class's source
// defines (ClassProperties) extending its base class's. The table is made on first use,
// inside the program's guard: made before main, a failure could only end the process. The
// class registry also needs a constructor that takes the owner alone, which each class
// declares itself, beside its other constructors.
#define FF_COMPONENT_CLASS(name)                   \
    FF_CLASS_NAME(name)                            \
    static const PropertyTable& ClassProperties(); \
    const PropertyTable& Properties() const override { return ClassProperties(); }

// A field of a component that refers to a component it owns, by the owned one's name (a
// published field of a window class, which the description fills): read and emptied
// through the field's own type.
struct FieldReference {
    void* field = nullptr;
    TComponent* (*read)(void* field) = nullptr;
    void (*clear)(void* field) = nullptr;
};

class TComponent {
public:
    explicit TComponent(TComponent* owner);
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    virtual const wchar_t* ClassName() const { return L"TComponent"; }
    // The published properties a stored description may set on this class.
    static const PropertyTable& ClassProperties();
    virtual const PropertyTable& Properties() const { return ClassProperties(); }

    const std::wstring& Name() const { return name_; }
    // Fails, and the old name stays, when the owner has no room to list the new one.
    void SetName(std::wstring name);

    TComponent* Owner() const { return owner_; }
    TComponent* FindComponent(std::wstring_view name) const;

    bool IsLoading() const { return loading_; }
    bool IsDestroying() const { return destroying_; }
    void BeginLoading() { loading_ = true; }
    // End of loading: runs once the whole description is read and every reference resolved.
    virtual void Loaded() { loading_ = false; }
    // Runs on the root of a description once every object read has ended its loading.
    virtual void DescriptionLoaded() {}

    // Marks this component and, recursively, every component it owns as being destroyed.
    void Destroying();

    // Asks this component to call other->Notification(this, opRemove) when it goes. Each
    // direction is its own registration: two components may watch each other.
    void FreeNotification(TComponent* other);
    // Withdraws that registration only; one that `other` made on this component stays.
    void RemoveFreeNotification(TComponent* other);

    // Empties `reference` whenever the owned component it refers to leaves this one (is
    // freed), so that the field never refers to a freed component.
    void KeepFieldReference(const FieldReference& reference);

protected:
    virtual void Notification(TComponent* component, TOperation operation);

    // First step of every destructor that has work to do: marks the component as being
    // destroyed and tells its owner and watchers, while the object is still whole.
    void BeforeDestruction();
    void DestroyComponents();

private:
    void TellRemoved(TComponent* other) noexcept;
    void InsertComponent(TComponent* c);
    void RemoveComponent(TComponent* c);

    std::wstring name_;
    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
    ComponentNames names_;                   // components_ by name: each one named is listed, and no other
    std::uint64_t taken_ = 0;                // how many components this one has taken as their owner
    std::uint64_t order_ = 0;                // when the owner took this one
    ComponentNames::Entry nameEntry_;        // this one in its owner's names_
    std::vector<TComponent*> freeNotifies_;  // told when this goes
    std::vector<TComponent*> notifiedBy_;    // will tell this when they go
    std::vector<FieldReference> fields_;     // emptied when what they refer to leaves
    bool loading_ = false;
    bool destroying_ = false;
    bool announcedRemoval_ = false;
};

// Frees a component the way its owner would: marked as being destroyed first.
void Free(TComponent* component);

// Where a failure goes that cannot travel on to a caller: one raised while a component is
// destroyed (a watcher's handler, a control given back its enabled state) must not end the
// process, and the destruction completes; one raised while a control handles a message of
// its window must not cross the system's frame. The application object installs its
// report. Call ReportFailure from a catch block; it returns false when no report is
// installed, and the caller decides what that means (destruction drops the failure, the
// window-message guard shows the last-chance report).
using FailureReport = void (*)(TComponent* sender) noexcept;
// Installs `report` and returns the one it replaces.
FailureReport SetFailureReport(FailureReport report) noexcept;
bool ReportFailure(TComponent* sender) noexcept;

}  // namespace ff
