/*
 * Resolves a family and style to a font file: the pinned file for every request, or else a
 * fontconfig match for the family after Windows names are mapped to their twins. Results are
 * cached by lower-cased family and style. One mutex-guarded registry holds the pin, a generation
 * counter bumped when the pin changes, and the cache. findFace holds the lock across the
 * fontconfig query, so lookups run one at a time.
 */
#include "platform/fonts/fonts_lookup.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/fonts/fonts.h"
#include "platform/fonts/fonts_libraries.h"

namespace qel::fonts {

namespace {

// The cache key is (lower-cased family, bold, italic); a failed match is cached too, as a FaceFile
// with an empty path.
struct Registry {
    std::mutex mutex;
    std::string pinned;
    unsigned generation = 0;
    std::map<std::tuple<std::string, bool, bool>, FaceFile> cache;
};

Registry& registry() {
    static Registry r;
    return r;
}

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

FaceFile queryFontconfig(const std::string& family, bool bold, bool italic) {
    // Fontconfig's caches are released at exit, so that leak checkers see a clean process.
    static const bool ready = [] {
        const FontconfigCalls* calls = fontconfig();
        if (calls == nullptr || calls->FcInit() != FcTrue) return false;
        std::atexit(calls->FcFini);
        return true;
    }();
    FaceFile f;
    // If fontconfig could not be opened or initialised, every query returns an empty path.
    if (!ready) return f;
    const FontconfigCalls& fc = *fontconfig();
    FcPattern* pat = fc.FcPatternCreate();
    fc.FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    fc.FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    fc.FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    fc.FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    // Config and default substitution fill in what the pattern leaves open, as fontconfig needs
    // before matching.
    fc.FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    fc.FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* match = fc.FcFontMatch(nullptr, pat, &result);
    fc.FcPatternDestroy(pat);
    if (match == nullptr) return f;
    FcChar8* file = nullptr;
    // If the match reports no weight or slant, it counts as regular and roman, so a requested bold
    // or italic is then synthesised.
    int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    if (fc.FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
        f.path = reinterpret_cast<const char*>(file);
    fc.FcPatternGetInteger(match, FC_INDEX, 0, &f.index);
    fc.FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    fc.FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    fc.FcPatternDestroy(match);
    // A match lighter than demibold is emboldened; only an upright match is slanted, so an oblique
    // face counts as italic.
    f.synthBold = bold && weight < FC_WEIGHT_DEMIBOLD;
    f.synthItalic = italic && slant == FC_SLANT_ROMAN;
    return f;
}

}  // namespace

std::string mappedFamily(const std::string& family) {
    static const std::map<std::string, std::string> aliases = {
        {"", "Liberation Sans"},
        {"default", "Liberation Sans"},
        {"system", "Liberation Sans"},
        {"ms sans serif", "Liberation Sans"},
        {"microsoft sans serif", "Liberation Sans"},
        {"ms shell dlg", "Liberation Sans"},
        {"ms shell dlg 2", "Liberation Sans"},
        {"tahoma", "Liberation Sans"},
        {"segoe ui", "Liberation Sans"},
        {"arial", "Liberation Sans"},
        {"helvetica", "Liberation Sans"},
        {"verdana", "DejaVu Sans"},
        {"courier new", "Liberation Mono"},
        {"courier", "Liberation Mono"},
        {"lucida console", "Liberation Mono"},
        {"fixedsys", "Liberation Mono"},
        {"terminal", "Liberation Mono"},
        {"times new roman", "Liberation Serif"},
        {"times", "Liberation Serif"},
        {"ms serif", "Liberation Serif"},
    };
    // Lookup ignores case: "Courier New" becomes "courier new" and maps to Liberation Mono, while
    // an unknown name comes back unchanged.
    const auto it = aliases.find(lower(family));
    return it != aliases.end() ? it->second : family;
}

FaceFile findFace(const std::string& family, bool bold, bool italic) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // A pinned file bypasses fontconfig and the cache, with index 0 and the requested styles
    // synthesised.
    if (!r.pinned.empty()) return {r.pinned, 0, bold, italic};
    const auto key = std::make_tuple(lower(family), bold, italic);
    const auto it = r.cache.find(key);
    if (it != r.cache.end()) return it->second;
    // The key keeps the requested name, so two aliases of one family get separate entries with
    // equal results.
    FaceFile f = queryFontconfig(mappedFamily(family), bold, italic);
    r.cache[key] = f;
    return f;
}

unsigned lookupGeneration() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.generation;
}

void pinFontFile(const std::string& path) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Pinning the same path again keeps the generation, so fonts realised under it stay current.
    if (r.pinned == path) return;
    r.pinned = path;
    ++r.generation;
}

}  // namespace qel::fonts
