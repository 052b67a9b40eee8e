#pragma once
// The component model: per class a list of published properties with their readers, writers and
// default/stored rules, a registry of classes by name (so form descriptions can create
// components) and the component palette. Classes register themselves at load time from their
// own .cpp through a small builder:
//
//   const bool published = PublishClass<TMeter, TGraphicControl>("TMeter", [](auto& p) {
//       p.Publish("Align", "Font", "Visible");                  // inherited, published again
//       p.Prop("Value", &TMeter::GetValue, &TMeter::SetValue);  // kind from the getter's type
//       p.Color("ColorBakG", &TMeter::GetColorBakG, &TMeter::SetColorBakG).Default(clWhite);
//       p.Object("NeedleLayout", &TMeter::GetNeedleLayout);     // TPersistent sub-object
//       p.Event("OnOverFlow", &TMeter::OnOverFlow);
//   });
//
// Base classes declare properties unpublished (p.Unpublished()) so that each descendant chooses
// which of them it publishes, as the platform does. Property names are matched without regard to
// case. Registration order does not matter: parents and enumeration names are looked up lazily.

#include <any>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/classes.h"

namespace qel {

enum TTypeKind : uint8_t {
    tkInteger,
    tkFloat,
    tkBoolean,
    tkString,
    tkEnumeration,
    tkSet,
    tkColor,
    tkClass,      // an owned TPersistent sub-object, streamed by dotted names (Font.Name)
    tkComponent,  // a reference to another component, streamed by its name
    tkMethod,     // an event, streamed by the name of its handler
    tkStrings     // a list of strings, streamed as ('a' 'b')
};

// The names of an enumeration's values in ordinal order.
class TEnumInfo {
  public:
    TEnumInfo() = default;
    TEnumInfo(std::initializer_list<std::string> names) : Names(names) {}
    int Ordinal(const std::string& name) const;  // -1 when unknown; case-insensitive
    std::string Name(int64_t ordinal) const;     // empty when out of range
    std::vector<std::string> Names;
};

// Registers the value names of an enumeration type; sets of it use the same names.
template <class E>
bool RegisterEnum(TEnumInfo names);
const TEnumInfo* FindEnumInfo(std::type_index type);

// Identifiers that stand for integer values of one property (cursor names and the like).
using TIdentMap = std::vector<std::pair<int64_t, std::string>>;

// Colour names live above this layer; graphics installs the conversions. Without them colours
// read and write as $XXXXXXXX literals.
struct TColorNameHooks {
    std::function<std::string(uint32_t)> ToText;
    std::function<bool(const std::string&, uint32_t&)> FromText;
};
void SetColorNameHooks(TColorNameHooks hooks);
std::string ColorValueToText(uint32_t color);
bool ColorValueFromText(const std::string& text, uint32_t& color);

using TPropDefault = std::variant<int64_t, double, std::string>;

template <class R, class L, class A>
A ArgumentOf(R (L::*)(A) const);

struct TPropInfo {
    std::string Name;
    TTypeKind Kind = tkInteger;
    std::type_index ValueType = typeid(void);  // enumeration type, or set element type
    const TIdentMap* Idents = nullptr;
    bool Published = true;
    int64_t MinValue = INT64_MIN, MaxValue = INT64_MAX;  // range of the integer type

    // Ordinal kinds (integer, Boolean, enumeration ordinal, set bits, colour).
    std::function<int64_t(TPersistent&)> GetOrd;
    std::function<void(TPersistent&, int64_t)> SetOrd;
    std::function<double(TPersistent&)> GetFloat;
    std::function<void(TPersistent&, double)> SetFloat;
    std::function<std::string(TPersistent&)> GetStr;
    std::function<void(TPersistent&, const std::string&)> SetStr;
    std::function<std::vector<std::string>(TPersistent&)> GetStrings;
    std::function<void(TPersistent&, const std::vector<std::string>&)> SetStrings;
    std::function<TPersistent*(TPersistent&)> GetObject;  // sub-object or referenced component
    std::function<void(TPersistent&, TComponent*)> SetComponent;
    std::function<bool(TPersistent&)> HasHandler;
    // Assigns the handler held by the any; an empty any clears the event. Raises Exception
    // when the handler's type does not fit the event.
    std::function<void(TPersistent&, const std::any&)> SetHandler;

    std::function<bool(TPersistent&)> StoredFn;
    std::optional<TPropDefault> DefaultValue;

    // Builder helpers, chained after the declaration.
    TPropInfo& Default(int64_t v);
    TPropInfo& Default(double v);
    TPropInfo& Default(const std::string& v);
    TPropInfo& Default(const char* v) { return Default(std::string(v)); }
    TPropInfo& Default(bool v) { return Default(int64_t{v}); }
    template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    TPropInfo& Default(E v) {
        return Default(static_cast<int64_t>(v));
    }
    template <class E>
    TPropInfo& Default(TSet<E> v) {
        return Default(static_cast<int64_t>(v.Bits()));
    }
    // The stored rule; f takes the object as the class that declared the property.
    template <class F>
    TPropInfo& Stored(F f) {
        using Arg = decltype(ArgumentOf(&F::operator()));
        StoredFn = [f](TPersistent& o) { return f(static_cast<Arg>(o)); };
        return *this;
    }
    TPropInfo& WithIdents(const TIdentMap& map) {
        Idents = &map;
        return *this;
    }

    const TEnumInfo* EnumInfo() const { return FindEnumInfo(ValueType); }
    // Whether a description would store this property of obj: the stored rule holds and the
    // value differs from the declared default.
    bool IsStored(TPersistent& obj) const;
};

class TClassInfo;
using TComponentClass = const TClassInfo*;

class TClassInfo {
  public:
    std::string Name;
    std::type_index Type = typeid(void);
    std::type_index ParentType = typeid(void);
    std::function<TComponent*(TComponent*)> Factory;  // empty for classes that cannot be created
    std::function<bool(const TPersistent*)> IsInstance;
    // The nesting of objects in a description: the components shown inside this one (controls
    // of a window, items of a menu) and how a component is put inside the object it is read in.
    std::function<std::vector<TComponent*>(TComponent&)> ChildLister;
    std::function<void(TComponent& child, TComponent& parent)> ParentSetter;

    const TClassInfo* Parent() const;
    bool InheritsFrom(const TClassInfo* other) const;
    // Published properties: the parent's first, then those published again, then the own.
    const std::vector<const TPropInfo*>& PublishedProps() const;
    // Published or not; searches the own declarations, then the ancestors'.
    const TPropInfo* FindProp(const std::string& name, bool publishedOnly = true) const;

    // The nearest ChildLister and ParentSetter along the ancestors, or empty functions.
    std::function<std::vector<TComponent*>(TComponent&)> FindChildLister() const;
    std::function<void(TComponent&, TComponent&)> FindParentSetter() const;

    std::vector<std::unique_ptr<TPropInfo>> Declared;
    std::vector<std::string> Republished;

  private:
    // The published list and a lower-case name index, rebuilt after any registration.
    void Refresh() const;
    mutable uint64_t FGeneration = UINT64_MAX;
    mutable std::vector<const TPropInfo*> FPublished;
    mutable std::map<std::string, const TPropInfo*> FByName;
};

namespace typinfo_detail {
// Counts registrations, so that cached property lists know when to rebuild.
void RegistryChanged();
TClassInfo& EnsureClass(std::type_index type, const std::function<TClassInfo()>& make);
bool RegisterEnumInfo(std::type_index type, TEnumInfo names);

template <class T>
struct IsTSet : std::false_type {};
template <class E>
struct IsTSet<TSet<E>> : std::true_type {
    using Element = E;
};

template <class T>
using Plain = std::remove_cv_t<std::remove_reference_t<T>>;

template <class C, class G>
auto Read(G get, TPersistent& o) -> decltype(auto) {
    return std::invoke(get, static_cast<C&>(o));
}
template <class C, class S, class V>
void Write(S set, TPersistent& o, V&& v) {
    if constexpr (std::is_member_object_pointer_v<S>)
        static_cast<C&>(o).*set = std::forward<V>(v);
    else
        std::invoke(set, static_cast<C&>(o), std::forward<V>(v));
}
std::string DemangledName(const std::type_info& type);

// Hidden, as TPublisher below.
template <class C>
__attribute__((visibility("hidden"))) TClassInfo MakeClassInfo() {
    TClassInfo ci;
    ci.Name = DemangledName(typeid(C));
    ci.Type = typeid(C);
    ci.IsInstance = [](const TPersistent* p) { return dynamic_cast<const C*>(p) != nullptr; };
    if constexpr (std::is_base_of_v<TComponent, C> && !std::is_abstract_v<C> &&
                  std::is_constructible_v<C, TComponent*>)
        ci.Factory = [](TComponent* owner) -> TComponent* { return new C(owner); };
    return ci;
}
}  // namespace typinfo_detail

template <class E>
bool RegisterEnum(TEnumInfo names) {
    return typinfo_detail::RegisterEnumInfo(typeid(E), std::move(names));
}

// The registry entry of C, created on first use.
template <class C>
TComponentClass ClassOf() {
    return &typinfo_detail::EnsureClass(typeid(C), typinfo_detail::MakeClassInfo<C>);
}

// The builder handed to PublishClass. Hidden: each library instantiates the publishers of its own
// classes, and the type information of every accessor closure would otherwise be exported and
// bound by the dynamic loader at each program's start.
template <class C>
class __attribute__((visibility("hidden"))) TPublisher {
  public:
    explicit TPublisher(TClassInfo& info) : FInfo(info) {}

    // Following declarations are available to descendants but not published.
    void Unpublished() { FPublished = false; }
    // Publishes inherited, so far unpublished properties again.
    template <class... Names>
    void Publish(Names... names) {
        (FInfo.Republished.emplace_back(names), ...);
    }

    template <class F>
    void Children(F lister) {
        FInfo.ChildLister = [lister](TComponent& c) { return lister(static_cast<C&>(c)); };
    }
    template <class F>
    void ParentSetter(F setter) {
        FInfo.ParentSetter = [setter](TComponent& c, TComponent& p) {
            setter(static_cast<C&>(c), p);
        };
    }

    // A scalar property whose kind follows from the getter's type: bool, enumeration, TSet,
    // integer, floating point or std::string. Getters and setters may be member functions,
    // data members or callables taking C&.
    template <class G, class S>
    TPropInfo& Prop(const std::string& name, G get, S set) {
        using namespace typinfo_detail;
        using T = Plain<decltype(Read<C>(get, std::declval<TPersistent&>()))>;
        TPropInfo& p = Add(name);
        if constexpr (std::is_same_v<T, std::string>) {
            p.Kind = tkString;
            p.GetStr = [get](TPersistent& o) { return std::string(Read<C>(get, o)); };
            p.SetStr = [set](TPersistent& o, const std::string& v) { Write<C>(set, o, v); };
        } else if constexpr (std::is_floating_point_v<T>) {
            p.Kind = tkFloat;
            p.GetFloat = [get](TPersistent& o) { return static_cast<double>(Read<C>(get, o)); };
            p.SetFloat = [set](TPersistent& o, double v) { Write<C>(set, o, static_cast<T>(v)); };
        } else if constexpr (IsTSet<T>::value) {
            p.Kind = tkSet;
            p.ValueType = typeid(typename IsTSet<T>::Element);
            p.GetOrd = [get](TPersistent& o) {
                return static_cast<int64_t>(Read<C>(get, o).Bits());
            };
            p.SetOrd = [set](TPersistent& o, int64_t v) {
                Write<C>(set, o, T::FromBits(static_cast<uint64_t>(v)));
            };
        } else {
            static_assert(std::is_integral_v<T> || std::is_enum_v<T>, "unsupported property type");
            p.Kind = std::is_same_v<T, bool> ? tkBoolean
                                             : (std::is_enum_v<T> ? tkEnumeration : tkInteger);
            if constexpr (std::is_enum_v<T>) p.ValueType = typeid(T);
            if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
                p.MinValue = static_cast<int64_t>(std::numeric_limits<T>::min());
                p.MaxValue = std::numeric_limits<T>::max() > INT64_MAX
                                 ? INT64_MAX
                                 : static_cast<int64_t>(std::numeric_limits<T>::max());
            }
            p.GetOrd = [get](TPersistent& o) { return static_cast<int64_t>(Read<C>(get, o)); };
            p.SetOrd = [set](TPersistent& o, int64_t v) { Write<C>(set, o, static_cast<T>(v)); };
        }
        return p;
    }

    // A TColor property ($00BBGGRR or a system colour), streamed by name or as a literal.
    template <class G, class S>
    TPropInfo& Color(const std::string& name, G get, S set) {
        using namespace typinfo_detail;
        TPropInfo& p = Add(name);
        p.Kind = tkColor;
        p.GetOrd = [get](TPersistent& o) {
            return static_cast<int64_t>(static_cast<uint32_t>(Read<C>(get, o)));
        };
        p.SetOrd = [set](TPersistent& o, int64_t v) { Write<C>(set, o, static_cast<uint32_t>(v)); };
        return p;
    }

    // An owned TPersistent sub-object (a font, a needle layout) whose own published properties
    // are streamed with dotted names. The getter returns a pointer or a reference.
    template <class G>
    TPropInfo& Object(const std::string& name, G get) {
        using namespace typinfo_detail;
        TPropInfo& p = Add(name);
        p.Kind = tkClass;
        p.GetObject = [get](TPersistent& o) -> TPersistent* {
            decltype(auto) r = Read<C>(get, o);
            if constexpr (std::is_pointer_v<Plain<decltype(r)>>)
                return r;
            else
                return &r;
        };
        return p;
    }

    // A reference to another component of the form (PopupMenu = PopupMenu1).
    template <class G, class S>
    TPropInfo& Component(const std::string& name, G get, S set) {
        using namespace typinfo_detail;
        using T = Plain<decltype(Read<C>(get, std::declval<TPersistent&>()))>;
        static_assert(std::is_pointer_v<T>, "a component reference is read as a pointer");
        using Target = std::remove_pointer_t<T>;
        TPropInfo& p = Add(name);
        p.Kind = tkComponent;
        p.ValueType = typeid(Target);
        p.GetObject = [get](TPersistent& o) -> TPersistent* { return Read<C>(get, o); };
        p.SetComponent = [set, name](TPersistent& o, TComponent* c) {
            auto* t = dynamic_cast<Target*>(c);
            if (c && !t) throw Exception("Component " + c->GetName() + " does not fit " + name);
            Write<C>(set, o, t);
        };
        return p;
    }

    // A list of strings (Items, Lines).
    template <class G, class S>
    TPropInfo& Strings(const std::string& name, G get, S set) {
        using namespace typinfo_detail;
        TPropInfo& p = Add(name);
        p.Kind = tkStrings;
        p.GetStrings = [get](TPersistent& o) { return std::vector<std::string>(Read<C>(get, o)); };
        p.SetStrings = [set](TPersistent& o, const std::vector<std::string>& v) {
            Write<C>(set, o, v);
        };
        p.DefaultValue = std::string();  // an empty list is not stored
        return p;
    }

    // An event held in a public std::function member, or read and written through accessors.
    template <class E, class B>
    TPropInfo& Event(const std::string& name, E B::*member) {
        static_assert(std::is_base_of_v<B, C>, "the event must be a member of the class");
        return Event(name, member, member);
    }
    template <class G, class S>
    TPropInfo& Event(const std::string& name, G get, S set) {
        using namespace typinfo_detail;
        using E = Plain<decltype(Read<C>(get, std::declval<TPersistent&>()))>;
        TPropInfo& p = Add(name);
        p.Kind = tkMethod;
        p.HasHandler = [get](TPersistent& o) { return static_cast<bool>(Read<C>(get, o)); };
        p.SetHandler = [set, name](TPersistent& o, const std::any& h) {
            if (!h.has_value()) return Write<C>(set, o, E());
            const E* e = std::any_cast<E>(&h);
            if (!e) throw Exception("The handler does not fit the event " + name);
            Write<C>(set, o, *e);
        };
        return p;
    }

  private:
    TPropInfo& Add(const std::string& name) {
        FInfo.Declared.push_back(std::make_unique<TPropInfo>());
        TPropInfo& p = *FInfo.Declared.back();
        p.Name = name;
        p.Published = FPublished;
        return p;
    }

    TClassInfo& FInfo;
    bool FPublished = true;
};

// Registers class C under name with parent class Parent (void for none) and its properties.
// Components constructible from an owner get a factory, so descriptions can create them.
template <class C, class Parent = void>
bool PublishClass(const std::string& name, const std::function<void(TPublisher<C>&)>& body = {}) {
    TClassInfo& ci = const_cast<TClassInfo&>(*ClassOf<C>());
    ci.Name = name;
    ci.ParentType = typeid(Parent);
    if (body) {
        TPublisher<C> publisher(ci);
        body(publisher);
    }
    typinfo_detail::RegistryChanged();
    return true;
}

// The registered class by name (case-insensitive), or nullptr.
TComponentClass FindClass(const std::string& name);
// The most derived registered class of obj, or nullptr.
TComponentClass GetClassInfo(const TPersistent& obj);
std::vector<TComponentClass> RegisteredClasses();

// Finds a published property by name or dotted path ("NeedleLayout.ColorBody"); target receives
// the object that holds the last part. nullptr when unknown.
const TPropInfo* FindPublishedProp(TPersistent& obj, const std::string& path,
                                   TPersistent** target = nullptr);

// The property's value as a description writes it (strings unquoted, enumerations and colours
// by name, sets as [a, b], referenced components by name), and setting it from such a text.
// Unknown paths and values that do not fit raise Exception.
std::string GetPropText(TPersistent& obj, const std::string& path);
void SetPropText(TPersistent& obj, const std::string& path, const std::string& text);

// Reading and writing of single values by kind, shared by the description reader and writer.
std::string OrdToText(const TPropInfo& p, int64_t v);
bool TextToOrd(const TPropInfo& p, const std::string& text, int64_t& v);
// The bits of a set from the names of its members; false for a name the enumeration lacks.
bool NamesToSet(const TEnumInfo* names, const std::vector<std::string>& members, int64_t& v);
std::string SetToText(const TEnumInfo* names, uint64_t bits);

// Event handlers by name, which a form hands to the description reader, and the handler name
// each component event was bound to, so the writer can name it again.
class TEventBindings {
  public:
    template <class E>
    void Add(const std::string& handlerName, E handler) {
        FHandlers[LowerKey(handlerName)] = {handlerName, std::any(std::move(handler))};
    }
    const std::any* Find(const std::string& handlerName) const;
    // Binds the named handler to the event of component; raises Exception when unknown (unless
    // AllowUnknown, in which case only the name is kept) or when it does not fit the event.
    void Bind(TComponent& component, const std::string& event, const std::string& handlerName);
    std::string BoundName(const TComponent& component, const std::string& event) const;
    void Forget(const TComponent& component);

    bool AllowUnknown = false;

  private:
    static std::string LowerKey(const std::string& s);
    std::map<std::string, std::pair<std::string, std::any>> FHandlers;
    std::map<std::pair<const TComponent*, std::string>, std::string> FBound;
};

// The component palette: pages in order of first registration, classes in order within a page.
void RegisterComponents(const std::string& page, std::initializer_list<TComponentClass> classes);
template <class... C>
void RegisterComponents(const std::string& page) {
    RegisterComponents(page, {ClassOf<C>()...});
}
std::vector<std::string> GetPalettePages();
std::vector<TComponentClass> GetPaletteClasses(const std::string& page);

}  // namespace qel
