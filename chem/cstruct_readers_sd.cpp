// The SD record reader: header, atom and bond blocks read as blank-separated fields, the
// property block, and the data items up to the "$$$$" line.
#include <algorithm>
#include <string>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "chem/cstruct_readers_internal.h"
#include "platform/core/rtl.h"

namespace qel::Cstruct {

using scan::TextCursor;

namespace {

constexpr std::string_view kItemNames[NumPropRecs] = {
    "MELTP", "BOILP", "DENSI", "REFRX", "LGKOC", "ACCOF", "WAALA", "WAALB", "WSOLU", "DHF0",
    "DFF0",  "LOGKF", "ENTR0", "LOGHY", "DIPOL", "HEATV", "MOLVL", "RETIX", "CRITT", "POLAR"};
static_assert(std::all_of(std::begin(kItemNames), std::end(kItemNames),
                          [](std::string_view n) { return n.size() == 4 || n.size() == 5; }));

// A blank line ends a data item's value.
bool endsValue(std::string_view line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return IsBlank(c); });
}

// isValueLine of a line that starts or ends as one of the lines that end a value may.
bool valueLineByWhole(std::string_view line) {
    return !endsValue(line) && !mdl::IsRecordEnd(line) && !mdl::IsCountsLine(line);
}

// A line of a data item's value: not its end, nor a record's end or a counts line. Inlined: most
// values start and end with characters none of those lines has there.
[[gnu::always_inline]] inline bool isValueLine(std::string_view line) {
    if (!line.empty()) {
        const char first = line.front(), last = line.back();
        if (!IsBlank(first) && first != '$' && !IsBlank(last) && last != '0') return true;
    }
    return valueLineByWhole(line);
}

// The lines of a buffered text that end with a lone LF, one after the other.
class BufferedLines {
  public:
    explicit BufferedLines(std::string_view text) : text_(text) {}
    // The next such line; false at an unusual line end or one not wholly in the text. Inlined:
    // it is called for every line of the data items.
    [[gnu::always_inline]] bool Next(std::string_view& line) {
        if (next_ >= text_.size()) return false;
        const size_t end = ends_.Next(text_.data(), next_);
        if (end >= text_.size() || text_[end] != '\n') return false;
        line = text_.substr(next_, end - next_);
        next_ = end + 1;
        return true;
    }
    // Where the next line starts.
    size_t Next() const { return next_; }

  private:
    std::string_view text_;
    scan::LineEnds ends_;
    size_t next_ = 0;
};

}  // namespace

bool TableReader::readSDRecord(TextCursor& in, TPropRec* dataItems) {
    // Name, two header lines and the counts line; a "$$$$" among them ends a broken record.
    std::string name;
    std::string_view line;
    int n = 0, m = 0, headerLines = 0;
    bool ended = false;
    for (; headerLines < 4 && !ended && in.ReadLine(line); ++headerLines) {
        ended = mdl::IsRecordEnd(line);
        if (headerLines == 0) name = line;
        if (headerLines == 3) n = scan::IntField(line, 1, 3), m = scan::IntField(line, 4, 3);
    }
    const bool whole = !ended && headerLines == 4;
    const bool wide = whole && (mdl::IsV3000(line) || (n > MaxAtoms && foldH_));
    bool accepted = whole && n >= 1 && n <= MaxAtoms && !wide;
    bool ok = accepted;
    if (!whole)
        refuse("the record ends inside its header");
    else if (!accepted && !wide)
        refuse(mdl::AtomCountError(n, line));
    if (accepted) {
        t_.Clear();
        t_.FStrucName = std::move(name);
        t_.FNAtoms = n;
        ok = readSDBlocks(in, m);
        ok &= readPropertyBlock(in);
    } else if (wide) {
        ok = readWide(in, std::string(line), accepted);
        if (accepted) t_.FStrucName = std::move(name);
    }
    if (dataItems)
        for (int k = 0; k < NumPropRecs; ++k) dataItems[k].Name.clear();
    if (!ended) ok &= readDataItems(in, dataItems, accepted);
    t_.Changed();
    return ok;
}

// Each item is its header line and the value lines up to a blank line; other lines between
// items are passed over.
bool TableReader::readDataItems(TextCursor& in, TPropRec* dataItems, bool accepted) {
    bool ok = true, foreign = false;
    std::string_view line;
    std::string ownName;  // the name when the record's items are not kept
    while (foreign || !takeBufferedItems(in, dataItems, accepted)) {
        if (!in.ReadLine(line) || mdl::IsRecordEnd(line)) break;
        // Without its "$$$$" line the record runs into the next one: what follows is not its.
        if (foreign || mdl::IsCountsLine(line)) {
            if (!foreign) ok = refuse("no $$$$ line before the record at " + scan::Quote(line));
            foreign = true;
            continue;
        }
        const std::string_view field = mdl::DataFieldName(line);
        if (field.empty()) continue;
        // The line's text goes with the next line read: the name is copied first.
        std::string_view name;
        if (keepData_) {
            name = x_->data.emplace_back(std::string(field), std::string()).first;
        } else {
            ownName.assign(field);
            name = ownName;
        }
        std::string_view value;
        for (bool first = true; in.PeekLine(value) && isValueLine(value); first = false) {
            in.SkipLine();
            if (first) takeDataValue(name, value, dataItems, accepted);
            if (!keepData_) continue;
            std::string& text = x_->data.back().second;
            if (!first) text += '\n';
            text += value;
        }
        if (in.PeekLine(value) && endsValue(value)) in.SkipLine();
    }
    return ok;
}

// The data items whole in the cursor's buffered text, each its header, value lines and the
// blank line or the record's end after them, and the lines between them, as readDataItems takes
// them; true when the record's "$$$$" line was taken too. Anything else is left to readDataItems,
// from the start of the item it is in.
bool TableReader::takeBufferedItems(TextCursor& in, TPropRec* dataItems, bool accepted) {
    const std::string_view text = in.Ahead();
    BufferedLines lines(text);
    size_t taken = 0;  // the bytes of the items taken and their lines
    int64_t takenLines = 0;
    bool ended = false;
    std::string_view line;
    for (bool have = lines.Next(line); have;) {
        if (mdl::IsRecordEnd(line)) {
            taken = lines.Next(), ++takenLines, ended = true;
            break;
        }
        if (mdl::IsCountsLine(line)) break;
        const std::string_view name = mdl::DataFieldName(line);
        if (name.empty()) {
            // A line between items (the blocks of a refused record among them) is passed over.
            taken = lines.Next(), ++takenLines;
            have = lines.Next(line);
            continue;
        }
        // The value lines lie together, their LFs between them: the value is their text.
        const size_t valueStart = lines.Next();
        size_t valueEnd = valueStart, firstEnd = valueStart;
        int64_t valueLines = 0;
        while ((have = lines.Next(line)) && isValueLine(line)) {
            valueEnd = lines.Next() - 1;
            firstEnd = valueLines == 0 ? valueEnd : firstEnd;
            ++valueLines;
        }
        if (!have) break;
        takeDataItem(name, text.substr(valueStart, valueEnd - valueStart), firstEnd - valueStart,
                     dataItems, accepted);
        taken = valueLines ? valueEnd + 1 : valueStart;
        takenLines += 1 + valueLines;
        // A blank line ends the item; a record's end or a counts line is looked at as the next.
        if (endsValue(line)) {
            taken = lines.Next(), ++takenLines;
            have = lines.Next(line);
        }
    }
    in.Take(taken, takenLines);
    return ended;
}

// One data item: its first value line (its first firstLength characters) is read, the whole kept.
void TableReader::takeDataItem(std::string_view name, std::string_view value, size_t firstLength,
                               TPropRec* dataItems, bool accepted) {
    if (!value.empty()) takeDataValue(name, value.substr(0, firstLength), dataItems, accepted);
    if (keepData_) x_->data.emplace_back(std::string(name), std::string(value));
}

// The first value line of the CAS number and of the numeric items.
void TableReader::takeDataValue(std::string_view name, std::string_view value, TPropRec* dataItems,
                                bool accepted) {
    // The CAS number of a refused record must not land on the structure left in the table.
    if (name == "CAS_RN" || name == "CASREGNR") {
        if (accepted) t_.SetCASNr(std::string(value));
        return;
    }
    // Every numeric item's name has four or five characters; most names are longer.
    if (!dataItems || name.size() < 4 || name.size() > 5) return;
    const auto item = std::find(std::begin(kItemNames), std::end(kItemNames), name);
    double v = 0;
    if (item == std::end(kItemNames) || ScanRealPrefix(TrimBlanks(value), v) == 0) return;
    TPropRec* free = std::find_if(dataItems, dataItems + NumPropRecs,
                                  [](const TPropRec& p) { return p.Name.empty(); });
    if (free != dataItems + NumPropRecs) {
        free->Name = *item;
        free->Value = v;
    }
}

// The rows of the scaled atoms divided (all at once when every row is), and the bounds of all.
RawBounds TableReader::unscale(double (*raw)[3], uint64_t scaled) const {
    const int n = t_.FNAtoms;
    const uint64_t all = (~uint64_t{0} >> (63 - n)) & ~uint64_t{1};
    if (scaled == all)
        scan::Unscale(raw[1], 3 * static_cast<size_t>(n));
    else
        for (int i = 1; i <= n; ++i)
            if (scaled >> i & 1) scan::Unscale(raw[i], 3);
    RawBounds bounds;
#if defined(__SSE2__)
    // X and Y side by side: the vector minimum and maximum choose as Take's comparisons do. The
    // odd and the even atoms go to bounds of their own, joined at the end: with one set each atom
    // would wait for the comparisons of the one before. Only which of two zeros of different
    // signs is kept may differ, and placing the atoms gives the same with either.
    struct Vectors {
        __m128d lo, hi, loZ, hiZ;
        void take(const double (&xyz)[3]) {
            const __m128d xy = _mm_loadu_pd(xyz), z = _mm_load_sd(&xyz[2]);
            lo = _mm_min_pd(xy, lo);
            hi = _mm_max_pd(xy, hi);
            loZ = _mm_min_sd(z, loZ);
            hiZ = _mm_max_sd(z, hiZ);
        }
    };
    Vectors odd{_mm_loadu_pd(bounds.lo), _mm_loadu_pd(bounds.hi), _mm_load_sd(&bounds.lo[2]),
                _mm_load_sd(&bounds.hi[2])};
    Vectors even = odd;
    int i = 1;
    for (; i < n; i += 2) {
        odd.take(raw[i]);
        even.take(raw[i + 1]);
    }
    if (i == n) odd.take(raw[i]);
    _mm_storeu_pd(bounds.lo, _mm_min_pd(even.lo, odd.lo));
    _mm_storeu_pd(bounds.hi, _mm_max_pd(even.hi, odd.hi));
    _mm_store_sd(&bounds.lo[2], _mm_min_sd(even.loZ, odd.loZ));
    _mm_store_sd(&bounds.hi[2], _mm_max_sd(even.hiZ, odd.hiZ));
#else
    for (int i = 1; i <= n; ++i) bounds.Take(raw[i]);
#endif
    return bounds;
}

namespace {

// Takes up to count lines of a block straight from the cursor's buffered text, each one that
// ends with a lone LF and does not end the block, handing each to use; the lines taken. What
// is left (a line at the buffer's end, an unusual line end, the block's end) is the cursor's.
template <typename Use>
int takeBufferedLines(TextCursor& in, int count, Use&& use) {
    BufferedLines lines(in.Ahead());
    size_t at = 0;
    int taken = 0;
    for (std::string_view line; taken < count && lines.Next(line) && !mdl::EndsBlock(line);
         ++taken) {
        use(line);
        at = lines.Next();
    }
    in.Take(at, taken);
    return taken;
}

}  // namespace

// One atom line: the usual columns are read in place; the blank-separated reading gives the
// same.
bool TableReader::readAtomLine(std::string_view line, int i, double (&xyz)[3], uint64_t& scaled) {
    std::string_view symbol;
    int32_t massDiff = 0, chargeCode = 0;
    bool tenThousandths = false;
    const bool fixed = scan::FixedCoordinatesScaled(line, xyz, tenThousandths);
    scaled |= uint64_t{tenThousandths} << i;
    if (scan::AtomColumns a; fixed && scan::UsualAtomColumns(line, a)) {
        if (x_) keepParity(i, a.parity);
        return setUsualAtom(i, a, mdl::UsualElements());
    }
    if (fixed && scan::FixedAtomFields(line, symbol, massDiff, chargeCode)) {
        if (x_) keepParity(i, scan::IntField3(line, 40));
    } else {
        scan::LineFields fields(line, 30);
        if (!fixed) {
            fields = scan::LineFields(line);
            for (double& c : xyz) c = fields.Real();
        }
        // The blank before the symbol and two characters of it: longer symbols are cut.
        symbol = TrimBlanks(fields.Chars(3));
        massDiff = fields.Int();
        chargeCode = fields.Int();
        if (x_) keepParity(i, fields.Int());
    }
    return setReadAtom(i, symbol, massDiff, chargeCode);
}

int TableReader::takeUsualAtoms(TextCursor& in, int count, int first, double (*raw)[3],
                                uint64_t& scaled, bool& ok) {
    scan::AtomColumns columns[MaxAtoms];
    size_t used = 0;
    const int taken = scan::UsualAtomLines(in.Ahead(), count, raw + first, columns, used);
    const uint16_t* const elements = mdl::UsualElements();
    // Held here: through t_, every byte stored would make the compiler fetch the table again.
    PArray<CTElem, 1, MaxAtoms>& atoms = t_.FAtoms;
    for (int k = 0; k < taken; ++k)
        if (!usualAtom(atoms[first + k], columns[k], elements))
            ok &= setUsualAtom(first + k, columns[k], elements);
    if (x_)
        for (int k = 0; k < taken; ++k) keepParity(first + k, columns[k].parity);
    scaled |= ((uint64_t{1} << taken) - 1) << first;
    in.Take(used, taken);
    return taken;
}

int TableReader::takeUsualBonds(TextCursor& in, int count, int32_t (*abt)[3]) {
    int32_t stereo[mdl::kMaxBondLines];
    size_t used = 0;
    const int taken = scan::UsualBondLines(in.Ahead(), count, abt, stereo, used);
    if (x_)
        for (int k = 0; k < taken; ++k) keepBondStereo(abt[k][0], abt[k][1], stereo[k]);
    in.Take(used, taken);
    return taken;
}

void TableReader::readBondLine(std::string_view line, int32_t (&abt)[3]) {
    if (scan::FixedBond(line, abt)) {
        if (x_) keepBondStereo(abt[0], abt[1], scan::IntField3(line, 10));
        return;
    }
    scan::LineFields fields(line);
    for (int32_t& v : abt) v = fields.Int();
    if (x_) keepBondStereo(abt[0], abt[1], fields.Int());
}

// Atom and bond lines of an SD record, read as blank-separated fields. Both blocks end early at
// an "M  " or "$$$$" line, which is left for the data-item scan. The lines are taken from the
// buffered text while they are whole there, otherwise one by one through the cursor.
bool TableReader::readSDBlocks(TextCursor& in, int bonds) {
    auto nextLine = [&in](std::string_view& line) {
        if (!in.PeekLine(line) || mdl::EndsBlock(line)) return false;
        in.SkipLine();
        return true;
    };
    bool ok = true;
    std::string_view line;
    double raw[MaxAtoms + 1][3];  // every atom's row is written before it is used
    uint64_t scaled = 0;          // the atoms whose row holds its values times 10^4
    const int n = t_.FNAtoms;
    int i = 1;
    const auto atom = [&](std::string_view l) {
        ok &= readAtomLine(l, i, raw[i], scaled);
        ++i;
    };
    while (i <= n) {
        i += takeUsualAtoms(in, n - i + 1, i, raw, scaled, ok);
        if (i > n || takeBufferedLines(in, 1, atom) == 1) continue;
        if (!nextLine(line)) break;
        atom(line);
    }
    if (i <= n)
        return refuse("atom block ends after " + std::to_string(i - 1) + " of " +
                      std::to_string(n) + " atoms");
    const RawBounds bounds = unscale(raw, scaled);
    int32_t bondLines[mdl::kMaxBondLines][3];
    int j = 0;
    const auto bond = [&](std::string_view l) { readBondLine(l, bondLines[j++]); };
    while (j < bonds) {
        j += takeUsualBonds(in, bonds - j, bondLines + j);
        if (j >= bonds || takeBufferedLines(in, 1, bond) == 1) continue;
        if (!nextLine(line)) break;
        bond(line);
    }
    ok &= enterReadBonds(bondLines, j, j == bonds);
    if (j < bonds)
        return refuse("bond block ends after " + std::to_string(j) + " of " +
                      std::to_string(bonds) + " bonds");
    placeCoordinates(raw, bounds);
    return ok;
}
}  // namespace qel::Cstruct
