/*
 * Tests for the type-information registry, run on the fixture classes from stream_fixture.h. They
 * cover class lookup and fallback, ordered published property lists, reading and writing property
 * text by dotted path, component references, colour literals and the stored rule. They also cover
 * event binding and the component palette.
 */
#include "platform/core/typinfo.h"

#include <gtest/gtest.h>

#include <utility>

#include "tests/platform/core/stream_fixture.h"

namespace qel {
namespace {

using namespace streamtest;

// Collects the property names in order so whole lists can be compared.
std::vector<std::string> names(const std::vector<const TPropInfo*>& props) {
    std::vector<std::string> out;
    for (const TPropInfo* p : props) out.push_back(p->Name);
    return out;
}

TEST(TypInfo, PublishedListHasInheritedRepublishedAndOwnInOrder) {
    // The lookup ignores case, and the class keeps its declared spelling.
    TComponentClass widget = FindClass("twidget");
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->Name, "TWidget");
    const auto list = names(widget->PublishedProps());
    const std::vector<std::string> expected = {
        "Name",  "Tag",     "Left", "Count", "Ratio", "Caption", "Shape",  "Options",
        "Color", "Enabled", "Big",  "Style", "Buddy", "Items",   "OnPing", "OnNumber"};
    // Left is published here even though TBase does not publish it, as the last check shows.
    EXPECT_EQ(list, expected);
    // Declared but not published: reachable for descendants, invisible to streaming.
    EXPECT_EQ(widget->FindProp("Secret"), nullptr);
    // Passing false widens the search to unpublished properties, and the name still ignores case.
    EXPECT_NE(widget->FindProp("secret", false), nullptr);
    EXPECT_EQ(FindClass("TBase")->FindProp("Left"), nullptr);
}

TEST(TypInfo, UnregisteredDescendantUsesNearestRegisteredClass) {
    TUnregisteredWidget w(nullptr);
    // A class that is not registered maps to its nearest registered ancestor.
    EXPECT_EQ(GetClassInfo(w), FindClass("TWidget"));
    TComponent plain(nullptr);
    EXPECT_EQ(GetClassInfo(plain), FindClass("TComponent"));
}

TEST(TypInfo, FactoryCreatesOwnedComponent) {
    TComponent owner(nullptr);
    TComponent* c = FindClass("TWidget")->Factory(&owner);
    EXPECT_NE(dynamic_cast<TWidget*>(c), nullptr);
    // The owner lists the new component as its first child.
    EXPECT_EQ(owner.GetComponent(0), c);
}

TEST(TypInfo, PropTextByPathReadsAndWritesEveryScalarKind) {
    TWidget w(nullptr);
    TStyle inner;
    // Setting Inner lets the path "style.inner.width" resolve through it, and path parts ignore
    // case.
    w.Style.Inner = &inner;
    const struct {
        const char* path;
        const char* text;
    } cases[] = {
        {"Count", "-42"},
        {"Ratio", "0.1"},
        {"Caption", "it's"},
        {"Shape", "shTriangle"},
        {"Options", "[opWide, opTall]"},
        {"Enabled", "False"},
        {"Big", "-9000000000"},
        {"Style.Width", "7"},
        {"style.inner.width", "9"},
        {"Options", "[]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        SetPropText(w, c.path, c.text);
        // Each text must read back exactly as written, for example "0.1" for a real or "[]" for an
        // empty set.
        EXPECT_EQ(GetPropText(w, c.path), c.text);
    }
    EXPECT_EQ(w.GetCount(), -42);
    EXPECT_EQ(w.Shape, shTriangle);
    EXPECT_EQ(inner.Width, 9);
    SetPropText(w, "Shape", "SHSQUARE");  // identifiers ignore case
    EXPECT_EQ(w.Shape, shSquare);
}

TEST(TypInfo, PropTextRejectsValuesThatDoNotFit) {
    TWidget w(nullptr);
    const struct {
        const char* path;
        const char* text;
    } cases[] = {
        {"Count", "2147483648"},
        {"Count", "12x"},
        {"Ratio", "1,5"},
        {"Shape", "shHexagon"},
        {"Options", "[opBold, nope]"},
        {"Options", "opBold"},
        {"Enabled", "yes"},
        {"Nope", "1"},
        {"Style.Nope", "1"},
        {"Buddy", "Missing"},
        {"Secret", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " = " + c.text);
        // Values out of range (2147483648 for a 32-bit int), a comma as the point, unknown names,
        // a set without brackets and unpublished properties all throw Exception.
        EXPECT_THROW(SetPropText(w, c.path, c.text), Exception);
    }
    // Failed sets leave the fields at their initial values.
    EXPECT_EQ(w.GetCount(), 3);
    EXPECT_EQ(w.Shape, shCircle);
}

TEST(TypInfo, ComponentReferenceResolvesThroughOwner) {
    TComponent root(nullptr);
    auto* a = new TWidget(&root);
    auto* b = new TWidget(&root);
    a->SetName("A");
    b->SetName("B");
    // The name is looked up among the components of a's owner, ignoring case.
    SetPropText(*a, "Buddy", "b");
    EXPECT_EQ(a->Buddy, b);
    EXPECT_EQ(GetPropText(*a, "Buddy"), "B");
    // An empty text clears the reference to null.
    SetPropText(*a, "Buddy", "");
    EXPECT_EQ(a->Buddy, nullptr);
}

TEST(TypInfo, ColourLiteralsReadWithoutNameHooks) {
    TWidget w(nullptr);
    // The $ prefix marks a hexadecimal colour.
    SetPropText(w, "Color", "$0000FF");
    EXPECT_EQ(w.Color, 0x0000FFu);
    uint32_t c = 0;
    ASSERT_TRUE(ColorValueFromText(ColorValueToText(0x00123456), c));
    EXPECT_EQ(c, 0x00123456u);
    // The numbers StringToColor takes, and nothing beyond 32 bits.
    for (const auto& [text, colour] : {std::pair{"0x10", 0x10u},
                                       {"-1", 0xFFFFFFFFu},
                                       {"4294967295", 0xFFFFFFFFu},
                                       {"-$80000000", 0x80000000u}}) {
        EXPECT_TRUE(ColorValueFromText(text, c)) << text;
        EXPECT_EQ(c, colour) << text;
    }
    // Values beyond 32 bits, a bare $ and a decimal point are all refused.
    for (const char* text : {"$FFFFFFFFFFFFFFFF", "4294967296", "-2147483649", "$", "1.0"})
        EXPECT_FALSE(ColorValueFromText(text, c)) << text;
}

TEST(TypInfo, StoredRuleAndDefaults) {
    TWidget w(nullptr);
    const TClassInfo* ci = GetClassInfo(w);
    // A fresh widget holds the default of each of these properties, so none of them is stored.
    for (const char* name : {"Count", "Ratio", "Caption", "Shape", "Options", "Color", "Enabled",
                             "Left", "Style", "Buddy", "Items", "OnPing", "Name", "Tag"})
        EXPECT_FALSE(ci->FindProp(name)->IsStored(w)) << name;
    EXPECT_TRUE(ci->FindProp("Big")->IsStored(w)) << "no default: always stored";
    w.SetCount(4);
    // Options default to a non-empty set, so an empty set differs from the default and is stored.
    w.Options = {};
    w.Items = {"x"};
    w.OnPing = [](TObject*) {};
    for (const char* name : {"Count", "Options", "Items", "OnPing"})
        EXPECT_TRUE(ci->FindProp(name)->IsStored(w)) << name;
}

TEST(TypInfo, EventBindingChecksHandlerType) {
    TWidget w(nullptr);
    TEventBindings bindings;
    int pings = 0;
    bindings.Add("Ping", TNotifyEvent([&](TObject*) { ++pings; }));
    bindings.Add("Number",
                 std::function<void(TObject*, int)>([&](TObject*, int n) { pings += n; }));
    // Both the property name and the handler name match without regard to case, and BoundName
    // reports the handler name as it was given.
    bindings.Bind(w, "onping", "PING");
    w.OnPing(&w);
    EXPECT_EQ(pings, 1);
    EXPECT_EQ(bindings.BoundName(w, "OnPing"), "PING");
    // The handler's signature must match the event type; a non-event property, a mismatched type
    // or an unknown handler name each throw.
    EXPECT_THROW(bindings.Bind(w, "OnPing", "Number"), Exception);
    EXPECT_THROW(bindings.Bind(w, "OnPing", "Missing"), Exception);
    EXPECT_THROW(bindings.Bind(w, "Count", "Ping"), Exception);
    bindings.AllowUnknown = true;
    // With AllowUnknown set, an unknown handler name is recorded instead of rejected.
    bindings.Bind(w, "OnNumber", "Later");
    EXPECT_EQ(bindings.BoundName(w, "OnNumber"), "Later");
}

TEST(TypInfo, PaletteKeepsPagesAndClassesInRegistrationOrder) {
    RegisterComponents<TWidget>("Test-B");
    RegisterComponents("Test-A", {ClassOf<TBase>(), ClassOf<TWidget>()});
    RegisterComponents<TWidget>("Test-A");  // a second registration adds nothing
    const auto pages = GetPalettePages();
    const auto b = std::find(pages.begin(), pages.end(), "Test-B");
    const auto a = std::find(pages.begin(), pages.end(), "Test-A");
    ASSERT_NE(a, pages.end());
    // Pages are listed in the order of their first registration.
    EXPECT_LT(b, a);
    EXPECT_EQ(GetPaletteClasses("Test-A"),
              (std::vector<TComponentClass>{FindClass("TBase"), FindClass("TWidget")}));
    EXPECT_TRUE(GetPaletteClasses("No such page").empty());
}

}  // namespace
}  // namespace qel
