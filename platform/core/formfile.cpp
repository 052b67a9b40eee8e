/*
 * Turns a parsed form tree into live components, and live components back into form text. Reading
 * first checks every class in the tree, then fills the root and creates its children depth first.
 * Component references are held until every object exists, and Loaded is called in fill order; any
 * exception deletes what the read created. Writing walks the root's owned components, nests those
 * a child lister reports under that lister, and emits published properties, with sub-objects
 * written as dotted names. The public functions pair a parse or file read with a Reader, or a
 * Writer with an atomic file write.
 */
#include "platform/core/formfile.h"

#include <algorithm>
#include <memory>
#include <set>

#include "platform/core/formfile_tree.h"
#include "platform/core/streams.h"
#include "platform/core/typinfo_text.h"

namespace qel {

EFormFileError::EFormFileError(int line, const std::string& message)
    : Exception("Line " + std::to_string(line) + ": " + message), Line(line) {}

namespace {

using formfile::Object;
using formfile::Property;
using formfile::Value;

class Reader {
  public:
    Reader(TComponent& root, TEventBindings* bindings) : root_(root), bindings_(bindings) {}

    // The order matters. References are set only after every named component exists, and Loaded
    // runs only after all properties and references are in place. loaded_ is in pre-order, so the
    // root's Loaded comes first.
    void read(const Object& top) {
        checkClasses(top, true);
        try {
            fill(root_, top);
            resolveReferences();
            for (TComponent* c : loaded_) c->SetComponentStateFlag(csReading, false);
            for (TComponent* c : loaded_) {
                c->Loaded();
                c->SetComponentStateFlag(csLoading, false);
            }
        } catch (...) {
            // Created components are deleted newest first. The root was not created here, so it
            // only has its flags cleared.
            for (auto it = created_.rbegin(); it != created_.rend(); ++it) delete *it;
            root_.SetComponentStateFlag(csReading, false);
            root_.SetComponentStateFlag(csLoading, false);
            throw;
        }
    }

  private:
    // A component-valued property seen while filling. It is kept until resolveReferences can look
    // the name up, and line is where the property appeared.
    struct Reference {
        TPersistent* holder;
        const TPropInfo* prop;
        std::string name;
        int line;
    };

    // Every class is known before anything is created.
    void checkClasses(const Object& o, bool isRoot) {
        // A root whose class derives from the described class is accepted. Nested classes must
        // have a Factory, because they are created here, and the check runs before anything is
        // created.
        TComponentClass ci = FindClass(o.className);
        if (isRoot) {
            TComponentClass rootClass = GetClassInfo(root_);
            if (!ci || !rootClass || !rootClass->InheritsFrom(ci))
                throw EFormFileError(o.line, "the description is of class " + o.className +
                                                 ", not " + root_.ClassName());
        } else if (!ci || !ci->Factory) {
            throw EFormFileError(o.line, "unknown class " + o.className);
        }
        for (const Object& child : o.children) checkClasses(child, false);
    }

    void fill(TComponent& c, const Object& o) {
        // The flags go on before any property is set, so setters can tell that they run during
        // loading.
        c.SetComponentStateFlag(csLoading, true);
        c.SetComponentStateFlag(csReading, true);
        loaded_.push_back(&c);
        if (&c == &root_ && !o.name.empty()) c.SetName(o.name);
        for (const Property& p : o.properties) apply(c, p);
        // An object's properties are applied before its children are created, and each child is
        // filled right after creation. This gives loaded_ a depth-first pre-order.
        for (const Object& child : o.children) fill(create(child, c), child);
    }

    TComponent& create(const Object& o, TComponent& parent) {
        // On first use the name set is seeded, in lower case, with the root and the components it
        // already owns. New names therefore clash case-insensitively with existing ones too.
        // Unnamed objects are never checked.
        if (names_.empty()) {
            names_.insert(LowerCase(root_.GetName()));
            for (int i = 0; i < root_.ComponentCount(); ++i)
                names_.insert(LowerCase(root_.GetComponent(i)->GetName()));
        }
        if (!o.name.empty() && !names_.insert(LowerCase(o.name)).second)
            throw EFormFileError(o.line, "duplicate component name " + o.name);
        TComponentClass ci = FindClass(o.className);
        // Every created component is owned by the root, however deeply it is nested. The enclosing
        // object becomes its parent only through the class's parent setter, if the class has one.
        TComponent* c =
            guarded(o.line, "creating " + o.className, [&] { return ci->Factory(&root_); });
        // Recorded right after creation, so a failure in SetName or in the parent setter still
        // gets the component deleted.
        created_.push_back(c);
        guarded(o.line, "creating " + o.className, [&] {
            c->SetName(o.name);
            if (auto setParent = ci->FindParentSetter()) setParent(*c, parent);
        });
        return *c;
    }

    template <class F>
    static auto guarded(int line, const std::string& what, F f) -> decltype(f()) {
        try {
            return f();
        } catch (const EFormFileError&) {
            throw;
        } catch (const std::exception& e) {
            throw EFormFileError(line, "error " + what + ": " + e.what());
        }
    }

    void apply(TComponent& c, const Property& p) {
        TPersistent* holder = nullptr;
        // A dotted path such as Font.Name walks into sub-objects. holder receives the object that
        // actually carries the final property.
        const TPropInfo* prop = FindPublishedProp(c, p.path, &holder);
        if (!prop) {
            TComponentClass ci = GetClassInfo(c);
            throw EFormFileError(
                p.line, "unknown property " + p.path + " of " + (ci ? ci->Name : c.ClassName()));
        }
        guarded(p.line, "setting " + p.path, [&] { assign(c, *holder, *prop, p); });
    }

    [[noreturn]] static void invalid(const Property& p) {
        throw EFormFileError(p.line, "invalid value for " + p.path);
    }

    void assign(TComponent& c, TPersistent& holder, const TPropInfo& prop, const Property& p) {
        const Value& v = p.value;
        // Each property kind accepts only matching value kinds. A float property also takes an
        // integer token, so 3 is valid for a double.
        switch (prop.Kind) {
            case tkString:
                if (v.kind != Value::String) invalid(p);
                return prop.SetStr(holder, v.text);
            case tkFloat: {
                double d = 0;
                if (v.kind != Value::Integer && v.kind != Value::Float) invalid(p);
                if (!valuetext::parseFloat(v.text, d)) invalid(p);
                return prop.SetFloat(holder, d);
            }
            case tkStrings:
                if (v.kind != Value::List) invalid(p);
                return prop.SetStrings(holder, v.items);
            // Only recorded here, because the target may be described later in the text.
            case tkComponent:
                if (v.kind != Value::Ident) invalid(p);
                references_.push_back({&holder, &prop, v.text, p.line});
                return;
            case tkMethod:
                return bindEvent(c, holder, prop, p);
            case tkClass:
                // A sub-object as a whole has no text value; its fields are set through dotted
                // paths instead. invalid never returns, so this case does not reach the ordinal
                // cases.
                invalid(p);
            case tkInteger:
            case tkBoolean:
            case tkEnumeration:
            case tkSet:
            case tkColor:
                break;
        }
        assignOrdinal(holder, prop, p);
    }

    static void assignOrdinal(TPersistent& holder, const TPropInfo& prop, const Property& p) {
        const Value& v = p.value;
        if (v.kind != Value::Set && v.kind != Value::Ident && v.kind != Value::Integer) invalid(p);
        // A bracketed set is valid only for a tkSet property, and a tkSet property accepts only a
        // set. Options = [goVertLine] goes through NamesToSet, while Left = 8 or ColorBakG =
        // clYellow goes through TextToOrd.
        if ((v.kind == Value::Set) != (prop.Kind == tkSet)) invalid(p);
        int64_t ord = 0;
        const bool read = v.kind == Value::Set ? NamesToSet(prop.EnumInfo(), v.items, ord)
                                               : TextToOrd(prop, v.text, ord);
        if (!read) invalid(p);
        prop.SetOrd(holder, ord);
    }

    void bindEvent(TComponent& c, TPersistent& holder, const TPropInfo& prop, const Property& p) {
        // Events bind only on the component itself, not on a sub-object reached through a dotted
        // path. This matches what the writer emits.
        if (p.value.kind != Value::Ident || &holder != &c) invalid(p);
        if (!bindings_) throw EFormFileError(p.line, "no event handlers given for " + p.value.text);
        bindings_->Bind(c, prop.Name, p.value.text);
    }

    // "Name" is the root or one of its components; "Owner.Name" a component of that one.
    TComponent* findReference(const std::string& name) const {
        // Looks each dot-separated part up in turn. For A.B, A is matched against the root's name
        // and then among the root's components, and B is searched among A's components. Any
        // missing part yields nullptr.
        TComponent* scope = nullptr;
        size_t start = 0;
        for (;;) {
            const size_t dot = name.find('.', start);
            const std::string part =
                name.substr(start, dot == std::string::npos ? dot : dot - start);
            TComponent* found =
                scope ? scope->FindComponent(part)
                      : (SameText(root_.GetName(), part) ? &root_ : root_.FindComponent(part));
            if (!found || dot == std::string::npos) return found;
            scope = found;
            start = dot + 1;
        }
    }

    void resolveReferences() {
        for (const Reference& r : references_) {
            TComponent* target = findReference(r.name);
            if (!target) throw EFormFileError(r.line, "unknown component " + r.name);
            // Runs after fill has finished, so names from anywhere in the description resolve; an
            // unknown name fails on the line of its property.
            guarded(r.line, "setting " + r.prop->Name,
                    [&] { r.prop->SetComponent(*r.holder, target); });
        }
    }

    TComponent& root_;
    TEventBindings* bindings_;
    std::vector<TComponent*> created_;
    std::vector<TComponent*> loaded_;
    std::vector<Reference> references_;
    std::set<std::string> names_;  // lower case, of the root and its components
};

// --- writing ---

constexpr size_t kStringChunk = 64;

// Alternates quoted runs of printable ASCII with #nn codes for other bytes, opening or closing a
// quote at each switch. A CR LF between a and b gives 'a'#13#10'b', and an apostrophe is doubled.
// An empty string still yields '' so that the value text is never empty.
std::string quotePart(const std::string& s) {
    if (s.empty()) return "''";
    std::string out;
    bool quoted = false;
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        const bool printable = c >= 32 && c < 127;
        if (printable != quoted) {
            out += '\'';
            quoted = printable;
        }
        if (!printable)
            out += "#" + std::to_string(c);
        else
            out += ch == '\'' ? std::string("''") : std::string(1, ch);
    }
    if (quoted) out += '\'';
    return out;
}

// Long strings continue on the next line after "+".
std::string quote(const std::string& s, const std::string& indent) {
    std::string out;
    // The i == 0 test gives one pass for an empty string. A 130-byte string becomes parts of 64,
    // 64 and 2 bytes, each after the first on a new line indented two further spaces.
    for (size_t i = 0; i == 0 || i < s.size(); i += kStringChunk) {
        if (i > 0) out += " +\n" + indent + "  ";
        out += quotePart(s.substr(i, kStringChunk));
    }
    return out;
}

class Writer {
  public:
    Writer(TComponent& root, const TEventBindings* bindings) : root_(root), bindings_(bindings) {}

    std::string write() {
        // Must run before writeObject, so that components listed under another component are not
        // also written at the root's top level.
        collectListed(root_);
        writeObject(root_, "");
        return out_;
    }

  private:
    static TComponentClass classOf(TComponent& c) {
        TComponentClass ci = GetClassInfo(c);
        if (!ci) throw Exception("The class " + c.ClassName() + " is not registered");
        return ci;
    }

    std::vector<TComponent*> listedChildren(TComponent& c) {
        std::vector<TComponent*> children;
        // Only components owned by the root are nested here. The reader creates every child with
        // the root as owner.
        if (auto lister = classOf(c)->FindChildLister())
            for (TComponent* child : lister(c))
                if (child->GetOwner() == &root_) children.push_back(child);
        return children;
    }

    void collectListed(TComponent& c) {
        for (TComponent* child : listedChildren(c))
            if (child != &root_ && listed_.insert(child).second) collectListed(*child);
    }

    void writeObject(TComponent& c, const std::string& indent) {
        TComponentClass ci = classOf(c);
        out_ +=
            indent + "object " + (c.GetName().empty() ? "" : c.GetName() + ": ") + ci->Name + "\n";
        writeProperties(c, c, "", indent + "  ", 0);
        std::vector<TComponent*> children;
        // For the root, owned components that no lister reports come first, then those its own
        // lister returns. written_ ensures that a component reached twice is written once.
        if (&c == &root_)
            for (int i = 0; i < root_.ComponentCount(); ++i)
                if (!listed_.count(root_.GetComponent(i)))
                    children.push_back(root_.GetComponent(i));
        for (TComponent* child : listedChildren(c)) children.push_back(child);
        for (TComponent* child : children)
            if (child != &root_ && written_.insert(child).second)
                writeObject(*child, indent + "  ");
        out_ += indent + "end\n";
    }

    void writeProperties(TComponent& owner, TPersistent& obj, const std::string& prefix,
                         const std::string& indent, int depth) {
        // Caps recursion through sub-object properties at 16 levels.
        if (depth > 16) throw Exception("Sub-objects nested too deeply in " + owner.GetName());
        TComponentClass ci = GetClassInfo(obj);
        if (!ci) return;
        for (const TPropInfo* p : ci->PublishedProps()) {
            // An event bound by name is kept even when its handler was not available.
            const bool named = p->Kind == tkMethod && !valueText(owner, obj, *p, indent).empty();
            if (!named && !p->IsStored(obj)) continue;
            // A sub-object writes its own properties with a dotted prefix, such as Font.Name, at
            // the same indent.
            if (p->Kind == tkClass) {
                writeProperties(owner, *p->GetObject(obj), prefix + p->Name + ".", indent,
                                depth + 1);
                continue;
            }
            const std::string value = valueText(owner, obj, *p, indent);
            // An empty text leaves the property out, for example an unbound event or a reference
            // to an unnamed component.
            if (!value.empty()) out_ += indent + prefix + p->Name + " = " + value + "\n";
        }
    }

    std::string referenceName(TComponent* c) const {
        // The root and root-owned components are written by bare name, and a component owned by a
        // named owner as Owner.Name, which findReference can read back. Anything else gives an
        // empty name, and the reference is not written.
        if (c == &root_ || c->GetOwner() == &root_) return c->GetName();
        if (c->GetOwner() && !c->GetOwner()->GetName().empty())
            return c->GetOwner()->GetName() + "." + c->GetName();
        return {};
    }

    std::string valueText(TComponent& owner, TPersistent& obj, const TPropInfo& p,
                          const std::string& indent) const {
        switch (p.Kind) {
            case tkString:
                return quote(p.GetStr(obj), indent);
            case tkFloat:
                return valuetext::floatText(p.GetFloat(obj));
            case tkStrings: {
                std::string text = "(";
                for (const std::string& item : p.GetStrings(obj))
                    text += "\n" + indent + "  " + quote(item, indent + "  ");
                return text + ")";
            }
            case tkComponent: {
                auto* c = dynamic_cast<TComponent*>(p.GetObject(obj));
                return c && !c->GetName().empty() ? referenceName(c) : std::string();
            }
            case tkMethod:
                // Handlers belong to the component itself, never to a sub-object, mirroring
                // bindEvent in the reader.
                return bindings_ && &obj == &owner ? bindings_->BoundName(owner, p.Name)
                                                   : std::string();
            default:
                return OrdToText(p, p.GetOrd(obj));
        }
    }

    TComponent& root_;
    const TEventBindings* bindings_;
    std::set<TComponent*> listed_;
    std::set<TComponent*> written_;
    std::string out_;
};

}  // namespace

std::string WriteComponentText(TComponent& root, const TEventBindings* bindings) {
    return Writer(root, bindings).write();
}

void ReadComponentText(const std::string& text, TComponent& root, TEventBindings* bindings) {
    const Object top = formfile::parse(text);
    Reader(root, bindings).read(top);
}

TComponent* CreateComponentFromText(const std::string& text, TComponent* owner,
                                    TEventBindings* bindings) {
    const Object top = formfile::parse(text);
    TComponentClass ci = FindClass(top.className);
    if (!ci || !ci->Factory) throw EFormFileError(top.line, "unknown class " + top.className);
    // Held in a unique_ptr so that a failed read destroys the new component. It is released to the
    // caller only after the read succeeds.
    std::unique_ptr<TComponent> c(ci->Factory(owner));
    Reader(*c, bindings).read(top);
    return c.release();
}

namespace {
std::string readFile(const std::string& fileName) {
    TMemoryStream stream;
    stream.LoadFromFile(fileName);
    return std::string(reinterpret_cast<const char*>(stream.GetMemory()),
                       static_cast<size_t>(stream.GetSize()));
}
}  // namespace

void ReadComponentFile(const std::string& fileName, TComponent& root, TEventBindings* bindings) {
    ReadComponentText(readFile(fileName), root, bindings);
}

TComponent* CreateComponentFromFile(const std::string& fileName, TComponent* owner,
                                    TEventBindings* bindings) {
    return CreateComponentFromText(readFile(fileName), owner, bindings);
}

void WriteComponentFile(const std::string& fileName, TComponent& root,
                        const TEventBindings* bindings) {
    const std::string text = WriteComponentText(root, bindings);
    // The whole text is built before the file is touched, so an error while producing it leaves
    // the existing file alone.
    WriteFileAtomically(fileName, text.data(), text.size());
}

}  // namespace qel
