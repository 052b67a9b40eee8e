/*
 * Keeps one process-wide registry of class descriptions, enum names, color hooks and palette
 * pages, and converts published properties to and from text. Adding a class or enum bumps a
 * generation counter, and TClassInfo::Refresh compares against it to rebuild its cached list of
 * published properties: the parent's list first, then republished names, then its own published
 * properties, each replacing a same-named entry. GetClassInfo maps an object's runtime type to a
 * registered class, falling back to the deepest registered class whose IsInstance accepts it, and
 * caches that answer. FindPublishedProp resolves dotted paths through class-kind sub-objects, and
 * GetPropText and SetPropText dispatch on the property kind, with ordinal kinds going through
 * OrdToText and TextToOrd. TEventBindings records which handler name was bound to each component's
 * event.
 */
#include "platform/core/typinfo.h"

#include <cxxabi.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <unordered_map>

#include "platform/core/numbers.h"
#include "platform/core/typinfo_text.h"

namespace qel {

using namespace valuetext;

namespace {

// The registry owns each TClassInfo through classes; order and resolved hold borrowed pointers
// into it, which stay valid because the map stores unique_ptrs and entries are never removed.
struct Registry {
    std::unordered_map<std::type_index, std::unique_ptr<TClassInfo>> classes;
    std::vector<TClassInfo*> order;  // registration order, for listing
    std::unordered_map<std::type_index, TEnumInfo> enums;
    // Cleared whenever a class is added, so a type that was cached against an ancestor's class can
    // later resolve to its own.
    std::unordered_map<std::type_index, const TClassInfo*> resolved;  // runtime type → class
    TColorNameHooks colorHooks;
    // Bumped by any change that can alter published property lists; compared by
    // TClassInfo::Refresh.
    uint64_t generation = 0;
    // A vector of pairs rather than a map, so pages are listed in the order they were first
    // registered.
    std::vector<std::pair<std::string, std::vector<TComponentClass>>> palette;
};

// Never destroyed: tearing down every class description at exit costs each program's end, and
// components destroyed by other static destructors may still look their classes up.
Registry& registry() {
    static auto* r = new Registry;
    return *r;
}

// Exact type match only; a derived type that was never registered gives null here.
const TClassInfo* lookup(std::type_index type) {
    auto& classes = registry().classes;
    auto it = classes.find(type);
    return it == classes.end() ? nullptr : it->second.get();
}

// Counts ancestors, so a root class has depth 0; GetClassInfo uses it to prefer the most derived
// match.
int depthOf(const TClassInfo* ci) {
    int d = 0;
    for (const TClassInfo* p = ci->Parent(); p; p = p->Parent()) ++d;
    return d;
}

// Case-insensitive; returns the first match or list.end().
std::vector<const TPropInfo*>::iterator findByName(std::vector<const TPropInfo*>& list,
                                                   const std::string& name) {
    return std::find_if(list.begin(), list.end(),
                        [&](const TPropInfo* p) { return SameText(p->Name, name); });
}

// Searches all declared properties, published or not, in the class and then each ancestor, so the
// nearest declaration wins.
const TPropInfo* findDeclared(const TClassInfo* ci, const std::string& name) {
    for (; ci; ci = ci->Parent())
        for (const auto& p : ci->Declared)
            if (SameText(p->Name, name)) return p.get();
    return nullptr;
}

// Splits "A.B.C" into its parts.
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t dot = path.find('.', start);
        parts.push_back(path.substr(start, dot - start));
        if (dot == std::string::npos) return parts;
        start = dot + 1;
    }
}

}  // namespace

namespace typinfo_detail {

// Forces every class to rebuild its published list on its next lookup.
void RegistryChanged() { ++registry().generation; }

// make is only called for a type not yet registered; a second call for the same type returns the
// existing description untouched.
TClassInfo& EnsureClass(std::type_index type, const std::function<TClassInfo()>& make) {
    Registry& r = registry();
    auto it = r.classes.find(type);
    if (it != r.classes.end()) return *it->second;
    auto info = std::make_unique<TClassInfo>(make());
    TClassInfo* raw = info.get();
    r.classes.emplace(type, std::move(info));
    r.order.push_back(raw);
    // A cached fallback may now have a more exact registered class, so the whole cache is dropped.
    r.resolved.clear();
    ++r.generation;
    return *raw;
}

// Replaces any names already registered for the type; always returns true, so the call can
// initialise a static bool.
bool RegisterEnumInfo(std::type_index type, TEnumInfo names) {
    registry().enums[type] = std::move(names);
    ++registry().generation;
    return true;
}

// Falls back to the raw type name when demangling fails, then keeps only the text after the last
// "::", e.g. "qel::TButton" gives "TButton".
std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace typinfo_detail

// Case-insensitive position in Names, -1 when absent.
int TEnumInfo::Ordinal(const std::string& name) const {
    for (size_t i = 0; i < Names.size(); ++i)
        if (SameText(Names[i], name)) return static_cast<int>(i);
    return -1;
}

// Empty for an ordinal outside Names; callers treat the empty name as "no name" and write the
// number instead.
std::string TEnumInfo::Name(int64_t ordinal) const {
    if (ordinal < 0 || ordinal >= static_cast<int64_t>(Names.size())) return {};
    return Names[static_cast<size_t>(ordinal)];
}

const TEnumInfo* FindEnumInfo(std::type_index type) {
    auto& enums = registry().enums;
    auto it = enums.find(type);
    return it == enums.end() ? nullptr : &it->second;
}

void SetColorNameHooks(TColorNameHooks hooks) { registry().colorHooks = std::move(hooks); }

// An installed ToText hook always decides; otherwise the value is written as "$" followed by eight
// hex digits.
std::string ColorValueToText(uint32_t color) {
    const auto& hooks = registry().colorHooks;
    if (hooks.ToText) return hooks.ToText(color);
    return "$" + hexText(color, 8);
}

bool ColorValueFromText(const std::string& text, uint32_t& color) {
    const auto& hooks = registry().colorHooks;
    // A FromText hook that declines or is absent leaves parsing to ParseWholePattern32.
    if (hooks.FromText && hooks.FromText(text, color)) return true;
    return ParseWholePattern32(text, color);
}

// Each overload returns the property so registration calls chain, as in .Default(int64_t{0})
// below.
TPropInfo& TPropInfo::Default(int64_t v) {
    DefaultValue = v;
    return *this;
}
TPropInfo& TPropInfo::Default(double v) {
    DefaultValue = v;
    return *this;
}
TPropInfo& TPropInfo::Default(const std::string& v) {
    DefaultValue = v;
    return *this;
}

namespace {
// A sub-object is stored when any of its own properties is.
bool subObjectStored(TPersistent* sub) {
    // Recursive through IsStored, so nested class-kind properties count too; a null or
    // unregistered sub-object is never stored.
    const TClassInfo* ci = sub ? GetClassInfo(*sub) : nullptr;
    if (!ci) return false;
    for (const TPropInfo* p : ci->PublishedProps())
        if (p->IsStored(*sub)) return true;
    return false;
}
}  // namespace

// A StoredFn returning false vetoes first. Method, component and class kinds are decided by
// presence, not by a default; the rest are stored when no default is set or the value differs from
// it. A float default may be given as an integer and is converted, and a string list is stored
// whenever it is non-empty, whatever its default.
bool TPropInfo::IsStored(TPersistent& obj) const {
    if (StoredFn && !StoredFn(obj)) return false;
    switch (Kind) {
        case tkMethod:
            return HasHandler(obj);
        case tkComponent:
            return GetObject(obj) != nullptr;
        case tkClass:
            return subObjectStored(GetObject(obj));
        default:
            break;
    }
    if (!DefaultValue) return true;
    const TPropDefault& d = *DefaultValue;
    switch (Kind) {
        case tkFloat: {
            const double def = std::holds_alternative<double>(d)
                                   ? std::get<double>(d)
                                   : static_cast<double>(std::get<int64_t>(d));
            return GetFloat(obj) != def;
        }
        case tkString:
            return GetStr(obj) != std::get<std::string>(d);
        case tkStrings:
            return !GetStrings(obj).empty();
        default:
            return GetOrd(obj) != std::get<int64_t>(d);
    }
}

const TClassInfo* TClassInfo::Parent() const {
    // typeid(void) marks a root; a parent type that was never registered also ends the chain here.
    if (ParentType == typeid(void)) return nullptr;
    return lookup(ParentType);
}

// True for the class itself as well as for each ancestor.
bool TClassInfo::InheritsFrom(const TClassInfo* other) const {
    for (const TClassInfo* c = this; c; c = c->Parent())
        if (c == other) return true;
    return false;
}

// Example: the parent publishes Tag and declares a hidden Caption; Republished names Caption, so
// it is appended after Tag, and an own published Tag takes the parent's Tag slot in place, keeping
// its position. A republished name not declared in any ancestor throws. The result is cached until
// the generation changes.
void TClassInfo::Refresh() const {
    const uint64_t generation = registry().generation;
    if (FGeneration == generation) return;
    std::vector<const TPropInfo*> list;
    // Refreshes the parent first, recursively up the chain.
    if (const TClassInfo* parent = Parent()) list = parent->PublishedProps();
    for (const std::string& name : Republished) {
        if (findByName(list, name) != list.end()) continue;
        const TPropInfo* p = findDeclared(Parent(), name);
        if (!p) throw Exception(Name + " publishes the unknown property " + name);
        list.push_back(p);
    }
    for (const auto& own : Declared) {
        if (!own->Published) continue;
        auto it = findByName(list, own->Name);
        if (it != list.end())
            *it = own.get();
        else
            list.push_back(own.get());
    }
    FByName.clear();
    // Lowercased keys make FindProp's published lookup case-insensitive.
    for (const TPropInfo* p : list) FByName[LowerCase(p->Name)] = p;
    FPublished = std::move(list);
    FGeneration = generation;
}

// The reference is replaced by the next rebuild, i.e. after any registry change.
const std::vector<const TPropInfo*>& TClassInfo::PublishedProps() const {
    Refresh();
    return FPublished;
}

// The nearest class that set a lister supplies it; an empty function when none did.
std::function<std::vector<TComponent*>(TComponent&)> TClassInfo::FindChildLister() const {
    for (const TClassInfo* c = this; c; c = c->Parent())
        if (c->ChildLister) return c->ChildLister;
    return {};
}

// Same nearest-ancestor rule as FindChildLister.
std::function<void(TComponent&, TComponent&)> TClassInfo::FindParentSetter() const {
    for (const TClassInfo* c = this; c; c = c->Parent())
        if (c->ParentSetter) return c->ParentSetter;
    return {};
}

// With publishedOnly false, unpublished declarations are found too, by walking the parent chain;
// otherwise the cached lowercased map is used.
const TPropInfo* TClassInfo::FindProp(const std::string& name, bool publishedOnly) const {
    if (!publishedOnly) return findDeclared(this, name);
    Refresh();
    auto it = FByName.find(LowerCase(name));
    return it == FByName.end() ? nullptr : it->second;
}

// Linear and case-insensitive; of two classes with the same name, the one registered first wins.
TComponentClass FindClass(const std::string& name) {
    for (const TClassInfo* ci : registry().order)
        if (SameText(ci->Name, name)) return ci;
    return nullptr;
}

// Example: a TMyButton instance with no registration of its own, where TButton (depth 2) and
// TComponent (depth 0) both accept it, resolves to TButton. Equal depths keep the earlier
// registered class. A miss is not cached, so it is retried on each call.
TComponentClass GetClassInfo(const TPersistent& obj) {
    Registry& r = registry();
    const std::type_index type = typeid(obj);
    if (auto it = r.resolved.find(type); it != r.resolved.end()) return it->second;
    const TClassInfo* best = lookup(type);
    if (!best) {
        int bestDepth = -1;
        for (const TClassInfo* ci : r.order) {
            if (!ci->IsInstance || !ci->IsInstance(&obj)) continue;
            const int d = depthOf(ci);
            if (d > bestDepth) best = ci, bestDepth = d;
        }
    }
    if (best) r.resolved[type] = best;
    return best;
}

// A copy in registration order, unaffected by later registrations.
std::vector<TComponentClass> RegisteredClasses() {
    return {registry().order.begin(), registry().order.end()};
}

// For "Font.Size", Font is looked up on obj, must be a class-kind property with a non-null object,
// and Size is then looked up in that object's class; target receives the object holding the final
// property. Any unknown part, non-class intermediate or null sub-object gives null.
const TPropInfo* FindPublishedProp(TPersistent& obj, const std::string& path,
                                   TPersistent** target) {
    TPersistent* holder = &obj;
    const TPropInfo* prop = nullptr;
    for (const std::string& part : splitPath(path)) {
        if (prop) {
            if (prop->Kind != tkClass) return nullptr;
            holder = prop->GetObject(*holder);
            if (!holder) return nullptr;
        }
        const TClassInfo* ci = GetClassInfo(*holder);
        prop = ci ? ci->FindProp(part) : nullptr;
        if (!prop) return nullptr;
    }
    if (target) *target = holder;
    return prop;
}

// Example: bits 5 (binary 101) with names {"A","B","C"} gives "[A, C]"; a bit without a name is
// written as its number, and 0 gives "[]".
std::string SetToText(const TEnumInfo* names, uint64_t bits) {
    std::string text = "[";
    for (unsigned i = 0; i < 64; ++i) {
        if (!(bits & (uint64_t{1} << i))) continue;
        if (text.size() > 1) text += ", ";
        const std::string name = names ? names->Name(i) : std::string();
        text += name.empty() ? std::to_string(i) : name;
    }
    return text + "]";
}

// Any nonzero boolean is "True"; enumerations and plain ordinals fall back to the number when no
// name matches.
std::string OrdToText(const TPropInfo& p, int64_t v) {
    switch (p.Kind) {
        case tkBoolean:
            return v ? "True" : "False";
        case tkEnumeration: {
            const TEnumInfo* names = p.EnumInfo();
            const std::string name = names ? names->Name(v) : std::string();
            return name.empty() ? std::to_string(v) : name;
        }
        case tkSet:
            return SetToText(p.EnumInfo(), static_cast<uint64_t>(v));
        case tkColor:
            return ColorValueToText(static_cast<uint32_t>(v));
        default:
            if (p.Idents)
                for (const auto& [value, name] : *p.Idents)
                    if (value == v) return name;
            return std::to_string(v);
    }
}

namespace {

// The brackets are required after trimming; "[]" or "[ ]" gives the empty set without calling
// splitList.
bool textToSet(const TEnumInfo* names, const std::string& text, int64_t& v) {
    const std::string t = Trim(text);
    if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
    const std::string inner = t.substr(1, t.size() - 2);
    return NamesToSet(names, Trim(inner).empty() ? std::vector<std::string>{} : splitList(inner),
                      v);
}

}  // namespace

// One unknown member, or one with an ordinal of 64 or more, fails the whole set and leaves v
// unchanged; without names, only an empty list succeeds, giving 0.
bool NamesToSet(const TEnumInfo* names, const std::vector<std::string>& members, int64_t& v) {
    uint64_t bits = 0;
    for (const std::string& member : members) {
        const int ord = names ? names->Ordinal(Trim(member)) : -1;
        if (ord < 0 || ord >= 64) return false;
        bits |= uint64_t{1} << ord;
    }
    v = static_cast<int64_t>(bits);
    return true;
}

// Booleans and enumeration names match case-insensitively. For other ordinal kinds, Idents names
// are tried first, then an integer that must lie within MinValue..MaxValue inclusive.
bool TextToOrd(const TPropInfo& p, const std::string& text, int64_t& v) {
    switch (p.Kind) {
        case tkBoolean:
            if (SameText(text, "True")) return v = 1, true;
            if (SameText(text, "False")) return v = 0, true;
            return false;
        case tkEnumeration: {
            const TEnumInfo* names = p.EnumInfo();
            const int ord = names ? names->Ordinal(text) : -1;
            if (ord < 0) return false;
            v = ord;
            return true;
        }
        case tkSet:
            return textToSet(p.EnumInfo(), text, v);
        case tkColor: {
            uint32_t c = 0;
            if (!ColorValueFromText(text, c)) return false;
            v = c;
            return true;
        }
        default:
            if (p.Idents)
                for (const auto& [value, name] : *p.Idents)
                    if (SameText(name, text)) return v = value, true;
            return parseInt(text, v) && v >= p.MinValue && v <= p.MaxValue;
    }
}

// A string list is joined with a "\n" after every line, e.g. {"a","b"} gives "a\nb\n"; class and
// method kinds give only the placeholder "(Name)".
std::string GetPropText(TPersistent& obj, const std::string& path) {
    TPersistent* holder = nullptr;
    const TPropInfo* p = FindPublishedProp(obj, path, &holder);
    if (!p) throw Exception("Unknown property " + path);
    switch (p->Kind) {
        case tkString:
            return p->GetStr(*holder);
        case tkFloat:
            return floatText(p->GetFloat(*holder));
        case tkStrings: {
            std::string text;
            for (const std::string& line : p->GetStrings(*holder)) text += line + "\n";
            return text;
        }
        case tkComponent: {
            auto* c = dynamic_cast<TComponent*>(p->GetObject(*holder));
            return c ? c->GetName() : std::string();
        }
        case tkClass:
        case tkMethod:
            return "(" + p->Name + ")";
        default:
            return OrdToText(*p, p->GetOrd(*holder));
    }
}

namespace {

// Checks the holder itself and its owned components, then each owner outward in turn; a holder
// that is not a TComponent finds nothing.
TComponent* findNamed(TPersistent& holder, const std::string& name) {
    auto* self = dynamic_cast<TComponent*>(&holder);
    for (TComponent* c = self; c; c = c->GetOwner()) {
        if (SameText(c->GetName(), name)) return c;
        if (TComponent* found = c->FindComponent(name)) return found;
    }
    return nullptr;
}

}  // namespace

// Throws for an unknown path, for text that does not parse, or for class and method kinds. For a
// component property, empty text clears the reference, and a name that cannot be found throws
// instead of clearing it.
void SetPropText(TPersistent& obj, const std::string& path, const std::string& text) {
    TPersistent* holder = nullptr;
    const TPropInfo* p = FindPublishedProp(obj, path, &holder);
    if (!p) throw Exception("Unknown property " + path);
    const auto invalid = [&] { return Exception("Invalid value '" + text + "' for " + path); };
    switch (p->Kind) {
        case tkString:
            return p->SetStr(*holder, text);
        case tkFloat: {
            double v = 0;
            if (!parseFloat(text, v)) throw invalid();
            return p->SetFloat(*holder, v);
        }
        case tkStrings:
            return p->SetStrings(*holder, splitLines(text));
        case tkComponent: {
            TComponent* c = text.empty() ? nullptr : findNamed(*holder, text);
            if (!text.empty() && !c) throw invalid();
            return p->SetComponent(*holder, c);
        }
        case tkClass:
        case tkMethod:
            throw Exception("Property " + path + " cannot be set from a text");
        default: {
            int64_t v = 0;
            if (!TextToOrd(*p, text, v)) throw invalid();
            return p->SetOrd(*holder, v);
        }
    }
}

// Names are matched lowercased; the stored pair's second member is the handler itself.
const std::any* TEventBindings::Find(const std::string& handlerName) const {
    auto it = FHandlers.find(LowerKey(handlerName));
    return it == FHandlers.end() ? nullptr : &it->second.second;
}

// The event must be a method-kind property found by FindProp. With AllowUnknown, an unknown
// handler name is still recorded, but nothing is set on the component.
void TEventBindings::Bind(TComponent& component, const std::string& event,
                          const std::string& handlerName) {
    const TClassInfo* ci = GetClassInfo(component);
    const TPropInfo* p = ci ? ci->FindProp(event) : nullptr;
    if (!p || p->Kind != tkMethod)
        throw Exception("Unknown event " + event + " of " + component.GetName());
    const std::any* handler = Find(handlerName);
    if (!handler && !AllowUnknown) throw Exception("Unknown event handler " + handlerName);
    if (handler) p->SetHandler(component, *handler);
    // Keyed by the property's own name, lowercased, so BoundName matches whatever casing the event
    // was given in.
    FBound[{&component, LowerKey(p->Name)}] = handlerName;
}

std::string TEventBindings::BoundName(const TComponent& component, const std::string& event) const {
    auto it = FBound.find({&component, LowerKey(event)});
    return it == FBound.end() ? std::string() : it->second;
}

// Drops only the recorded names; handlers already set on the component stay set. Entries are keyed
// by address, so a later component at the same address would otherwise see them.
void TEventBindings::Forget(const TComponent& component) {
    std::erase_if(FBound, [&](const auto& entry) { return entry.first.first == &component; });
}

std::string TEventBindings::LowerKey(const std::string& s) { return LowerCase(s); }

// Pages match case-sensitively and are created at the end on first use; null and already-listed
// classes are skipped, and the given order is kept.
void RegisterComponents(const std::string& page, std::initializer_list<TComponentClass> classes) {
    auto& palette = registry().palette;
    auto it = std::find_if(palette.begin(), palette.end(),
                           [&](const auto& entry) { return entry.first == page; });
    if (it == palette.end()) it = palette.insert(palette.end(), {page, {}});
    for (TComponentClass c : classes)
        if (c && std::find(it->second.begin(), it->second.end(), c) == it->second.end())
            it->second.push_back(c);
}

std::vector<std::string> GetPalettePages() {
    std::vector<std::string> pages;
    for (const auto& entry : registry().palette) pages.push_back(entry.first);
    return pages;
}

// A copy; empty for an unknown page.
std::vector<TComponentClass> GetPaletteClasses(const std::string& page) {
    for (const auto& entry : registry().palette)
        if (entry.first == page) return entry.second;
    return {};
}

namespace {
// The name is written in an object's header, never among its properties.
const bool componentPublished = PublishClass<TComponent>("TComponent", [](auto& p) {
    // Name stays readable and settable by path, but its StoredFn always returns false, so IsStored
    // never writes it among the properties.
    p.Prop("Name", &TComponent::GetName, &TComponent::SetName).Stored([](TPersistent&) {
        return false;
    });
    // With a default of 0, Tag is stored only when nonzero.
    p.Prop("Tag", &TComponent::GetTag, &TComponent::SetTag).Default(int64_t{0});
});
}  // namespace

}  // namespace qel
