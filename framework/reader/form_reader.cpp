/*
 * Builds a form's components from a description in passes: Read applies the root's properties,
 * creates the children depth first, resolves the queued references and then runs the Loaded steps.
 * One ReadContext serves all of them: setters queue references in it while properties are applied,
 * and ResolveReferences works through the queue once the tree is complete. A failure leaves as an
 * exception, so the later passes do not run.
 */
#include "framework/reader/form_reader.h"

#include <windows.h>

#include "core/description/parser.h"
#include "core/description/words.h"
#include "core/exceptions.h"
#include "framework/base/properties.h"
#include "framework/base/text.h"
#include "framework/controls/win_control.h"
#include "framework/reader/class_registry.h"

namespace ff {

using description::Object;
using description::ShortenForMessage;

namespace {
std::wstring Place(const Object& o) { return description::TextPlace(o.line, o.column); }

// Applies one stored value. A setter or a reference may refuse its value with a failure of
// its own ("Cannot link to owner control"), which knows nothing of the text; it is raised
// again as a reading error at the property's place, so every rejected description says
// where it went wrong.
template <class Step>
void AtPropertyPlace(const ReadContext& context, Step&& step) {
    try {
        step();
    } catch (const EReadError&) {
        // Already names its place; wrapping it would put a second place in the message.
        throw;
    } catch (const EAbort&) {
        // The silent failure must keep its type, or it would be reported as a reading error.
        throw;
    } catch (const Exception& e) {
        context.Fail(e.Message());
    }
}

// Goes back to the place of a property read earlier, to resolve what it queued there.
void ReturnTo(ReadContext& context, const std::wstring& objectName, const std::wstring& propertyName, int line,
              int column) {
    description::Property where;
    where.name = propertyName;
    where.line = line;
    where.column = column;
    // Enter changes only the place, not the queue, so this may be called while the queue is being
    // walked.
    context.Enter(objectName, where);
}
}  // namespace

void FormReader::ReadFromResource(const std::wstring& className) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC resource = FindResourceW(module, className.c_str(), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    // A failed step above yields null for the ones after it, so this one test covers finding,
    // loading and locking.
    if (!data) throw EResNotFound(L"Resource " + className + L" not found");
    // The resource data need not end in a null character, so its size bounds the text.
    const DWORD size = SizeofResource(module, resource);
    Read(description::Parse(std::string_view(static_cast<const char*>(data), size)));
}

void FormReader::Read(const Object& root) {
    // Checked before anything is changed, so a description of another class leaves the form as it
    // was.
    if (!SameText(root.className, root_.ClassName()))
        throw EReadError(L"The description at " + Place(root) + L" is of class " + ShortenForMessage(root.className) +
                         L", not " + ShortenForMessage(root_.ClassName()));
    root_.BeginLoading();
    root_.SetName(root.name);
    ApplyProperties(root_, root.name, root.properties);
    CreateChildren(root_, root.children);
    root_.FixupTabOrders();
    // Every component has its name by now, so a reference may point to an object stored later than
    // itself.
    ResolveReferences();
    RunLoaded();
}

void FormReader::ApplyProperties(TComponent& target, const std::wstring& objectName,
                                 const std::vector<description::Property>& properties) {
    const PropertyTable& table = target.Properties();
    for (const auto& property : properties) {
        // Comes before the lookup so that an unknown property is reported at its own place, not at
        // the previous one's.
        context_.BeginProperty(target, objectName, property);
        const PropertySetter* setter = table.Find(property.name);
        if (!setter)
            context_.Fail(L"property " + ShortenForMessage(property.name) + L" does not exist in class " +
                          ShortenForMessage(target.ClassName()));
        AtPropertyPlace(context_, [&] { (*setter)(target, property.value, context_); });
    }
}

void FormReader::CreateChildren(TWinControl& parent, const std::vector<Object>& children) {
    for (const Object& child : children) {
        const ComponentFactory* factory = FindClass(child.className);
        if (!factory)
            throw EReadError(L"Class " + ShortenForMessage(child.className) + L" not found (object " +
                             ShortenForMessage(child.name) + L" at " + Place(child) + L")");
        // Names are unique across the whole form, not just among siblings, because references and
        // fields find components by name alone.
        if (root_.FindComponent(child.name))
            throw EReadError(L"A component named " + ShortenForMessage(child.name) + L" already exists (" +
                             Place(child) + L")");

        // The form owns every component however deeply it is nested; `parent` only becomes the
        // control's parent below.
        TComponent* component = (*factory)(&root_);
        component->BeginLoading();
        // Added before its children are created: a container holding an edit box, followed by a
        // label, is recorded as container, edit box, label.
        created_.push_back(component);
        component->SetName(child.name);
        BindField(*component, child);

        auto* control = dynamic_cast<TControl*>(component);
        // Done before the properties are applied, so setters run with the parent in place. A
        // component that is not a control gets none.
        if (control) control->SetParent(&parent);
        ApplyProperties(*component, child.name, child.properties);

        if (!child.children.empty()) {
            // Only a TWinControl can be a parent; the error points at the first child, the object
            // that cannot be placed.
            auto* container = dynamic_cast<TWinControl*>(component);
            if (!container)
                throw EReadError(L"Object " + ShortenForMessage(child.name) + L" of class " +
                                 ShortenForMessage(child.className) + L" cannot hold other objects (" +
                                 Place(child.children.front()) + L")");
            CreateChildren(*container, child.children);
        }
    }
}

// An object without a matching field is simply left unbound, and the first field that matches ends
// the search.
void FormReader::BindField(TComponent& component, const Object& object) {
    for (const FieldBinding& field : fields_) {
        if (!SameText(field.name, object.name)) continue;
        // Kept before it is filled: a field filled and not kept could outlive its component.
        root_.KeepFieldReference(field.reference);
        // For a field declared as TEdit and an object of class TStaticText, the cast gives null,
        // assign returns false and reading stops.
        if (!field.assign(field.reference.field, &component))
            throw EReadError(L"Field " + field.name + L" of " + ShortenForMessage(root_.ClassName()) + L" is a " +
                             field.expectedClass + L", but the description makes it a " +
                             ShortenForMessage(object.className) + L" (" + Place(object) + L")");
        return;
    }
}

void FormReader::ResolveReferences() {
    // An assign must not queue another reference, as that would grow the vector this loop is
    // walking.
    for (auto& fixup : context_.Fixups()) {
        ReturnTo(context_, fixup.objectName, fixup.propertyName, fixup.line, fixup.column);
        // The form can be a target too, and its own name is tried before those of its components.
        TComponent* target = SameText(fixup.target, root_.Name()) ? &root_ : root_.FindComponent(fixup.target);
        if (!target) context_.Fail(L"there is no component named " + ShortenForMessage(fixup.target));
        // Has to stay below the lookup: a property stored first as Gone and then as Edit1 still
        // fails on Gone.
        if (fixup.superseded) continue;
        AtPropertyPlace(context_, [&] { fixup.assign(target); });
    }
    // The batches that waited for their references end, each at its property's place.
    for (auto& resolved : context_.ResolvedSteps()) {
        // These steps start only after the loop above has finished, so they can count on every
        // reference that was to be assigned.
        const ReadContext::Place& place = resolved.place;
        ReturnTo(context_, place.objectName, place.propertyName, place.line, place.column);
        AtPropertyPlace(context_, resolved.step);
    }
}

void FormReader::RunLoaded() {
    // The form comes first, then the components with each container before its contents;
    // DescriptionLoaded runs when all of them are through.
    root_.Loaded();
    for (TComponent* c : created_) c->Loaded();
    root_.DescriptionLoaded();
}

}  // namespace ff
