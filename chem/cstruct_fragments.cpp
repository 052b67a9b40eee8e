// Fragment codes (an atom with its direct neighbours as one number), their text form, and counts
// of bond kinds and functional groups. All of them read the explicit atoms only.

#include "chem/cstruct.h"
#include "maker/math1.h"

namespace qel::Cstruct {
namespace {

// The table has 15 usable indices (1..15), so an element fits in 4 bits; codeIndex gives 0 for an
// element outside it, which FragmentCode treats as not codable.
constexpr int kCodeEntries = 15;
// Index -> atomic number of the code table; index 15 (atomic number 0) is an unspecified atom.
constexpr uint8_t kCodeAtNum[kCodeEntries + 1] = {0,  1,  5,  6,  7,  8,  9,  14,
                                                  15, 16, 17, 33, 35, 50, 53, 0};
// FragmentStr indexes this with 4-bit values, so its 16 entries cover every value it can look up.
constexpr const char* kCodeText[kCodeEntries + 1] = {"",  "H", "B",  "C",  "N",  "O",  "F", "Si",
                                                     "P", "S", "Cl", "As", "Br", "Sn", "I", "RR"};
// Bond code (type and 3) -> text; an aromatic bond (4) has code 0.
constexpr const char* kBondText[4] = {"4", "1", "2", "3"};
// A code holds the central atom in 4 bits and each of up to four neighbours in 6 bits, 28 bits in
// all, so a valid code stays positive.
constexpr int kMaxCodedNeighbours = 4;

// The search starts at index 1, so atomic number 0 finds index 15, the unspecified atom, and never
// the empty entry 0.
int codeIndex(uint8_t atNum) {
    for (int i = 1; i <= kCodeEntries; ++i)
        if (kCodeAtNum[i] == atNum) return i;
    return 0;
}

}  // namespace

// Each neighbour becomes index*4 + (bond type & 3), and the values are sorted so that slot order
// does not change the code. The k-th value is shifted left by 6k-2 bits. Example: carbon (3)
// singly bonded to oxygen (5) gives 5*4+1 = 21, and the code is 3 + (21 << 4) = 339. branching
// sums, over the neighbours, each one's bonds other than the one back to this atom.
int32_t TCTab::FragmentCode(int atom, int32_t& branching) const {
    branching = 0;
    // An atom outside the table has no element, so it is reported like an unknown element.
    if (!validAtom(atom)) return -1;
    const int central = codeIndex(GetAtNum(atom));
    if (central == 0) return -1;
    bool unknown = false;
    int32_t values[MaxConn] = {};
    int nNbr = 0;
    for (int k = 1; k <= MaxConn; ++k) {
        const int n = GetConnTo(atom, k);
        if (n == 0) continue;
        branching += GetNBonds(n) - 1;
        const int index = validAtom(n) ? codeIndex(GetAtNum(n)) : 0;
        if (index == 0) unknown = true;
        values[nNbr++] = index * 4 + (GetTypConn(atom, k) & 3);
    }
    // An unknown neighbour is checked before the neighbour count, so an atom with both problems
    // gives -1, not -2.
    if (unknown) return -1;
    if (nNbr > kMaxCodedNeighbours) return -2;
    Math1::SortArray(values, false);
    int32_t code = central;
    for (int k = 1; k <= nNbr; ++k) code += values[k - 1] << (6 * k - 2);
    return code;
}

// Reverses FragmentCode. For 339, 339 & 15 = 3 gives "C". The rest is 21: bond 21 & 3 = 1 and
// element (21 >> 2) & 15 = 5, so the text is "C1O". A neighbour value is at least 4, so a
// remainder of 0 means no neighbours are left.
std::string FragmentStr(int32_t code) {
    if (code < 0) return "ERROR";
    std::string text = kCodeText[code & 15];
    code >>= 4;
    for (int k = 0; k < kMaxCodedNeighbours && code != 0; ++k) {
        text += kBondText[code & 3];
        text += kCodeText[(code >> 2) & 15];
        code >>= 6;
    }
    return text;
}

namespace {

constexpr uint8_t kC = 6, kN = 7, kO = 8, kS = 16, kCl = 17, kBr = 35, kI = 53;

// Neighbour tests on the explicit atoms of one table.
class FragmentCounter {
  public:
    explicit FragmentCounter(const TCTab& t) : t_(t) {}

    // Bond kinds are counted per bond. Every other kind adds up atomCount over the atoms, which
    // gives 0 or 1 per atom, except NNH2, which can give 2.
    int Count(FrgType kind) const {
        switch (kind) {
            case NSglBnd:
                return bondCount(btSingle, false);
            case NCCSgl:
                return bondCount(btSingle, true);
            case NDblBnd:
                return bondCount(btDouble, false);
            case NCCDbl:
                return bondCount(btDouble, true);
            case NTrplBnd:
                return bondCount(btTriple, false);
            case NCCTrpl:
                return bondCount(btTriple, true);
            case NAroBnd:
                return bondCount(btAromatic, false);
            default:
                break;
        }
        int total = 0;
        for (int a = 1; a <= t_.GetNAtoms(); ++a) total += atomCount(kind, a);
        return total;
    }

  private:
    uint8_t el(int a) const { return t_.GetAtNum(a); }
    int nb(int a) const { return t_.GetNBonds(a); }
    int conn(int a, int slot) const { return t_.GetConnTo(a, slot); }
    int typ(int a, int slot) const { return t_.GetTypConn(a, slot); }

    // Used slots of bond type `type` (0: any) whose neighbour has atomic number `atNum` (0: any).
    int countNbrs(int a, uint8_t atNum, int type) const {
        int n = 0;
        for (int k = 1; k <= MaxConn; ++k) {
            const int b = conn(a, k);
            if (b != 0 && (atNum == 0 || el(b) == atNum) && (type == 0 || typ(a, k) == type)) ++n;
        }
        return n;
    }
    // The neighbour and bond type of the first used slot.
    int firstNbr(int a, int& type) const {
        for (int k = 1; k <= MaxConn; ++k)
            if (conn(a, k) != 0) {
                type = typ(a, k);
                return conn(a, k);
            }
        type = 0;
        return 0;
    }
    bool hasBond(int a, int type) const { return countNbrs(a, 0, type) > 0; }
    bool hasDoubleO(int a) const { return countNbrs(a, kO, btDouble) > 0; }
    bool isCarbonyl(int a) const { return el(a) == kC && hasDoubleO(a); }
    bool anyNbr(int a, bool (FragmentCounter::*test)(int) const) const {
        for (int k = 1; k <= MaxConn; ++k)
            if (conn(a, k) != 0 && (this->*test)(conn(a, k))) return true;
        return false;
    }
    bool isNitrogen(int a) const { return el(a) == kN; }
    bool isHalogenCOX(int a) const { return el(a) == kCl || el(a) == kBr || el(a) == kI; }
    bool isMethyl(int a) const { return el(a) == kC && nb(a) == 1; }
    // The bond type must be below btTriple, so a triple-bonded end is left out.
    bool isTerminalN(int a) const {
        if (el(a) != kN || nb(a) != 1) return false;
        int type = 0;
        firstNbr(a, type);
        return type < btTriple;
    }
    // A singly bonded O neighbour with one connection (acid) or more (ester).
    bool hasSingleO(int a, bool terminal) const {
        for (int k = 1; k <= MaxConn; ++k) {
            const int b = conn(a, k);
            if (b != 0 && el(b) == kO && typ(a, k) == btSingle && (nb(b) == 1) == terminal)
                return true;
        }
        return false;
    }

    // Each bond is seen from both of its atoms, so the ends are halved. One C=C gives one end at
    // each carbon, and 2 / 2 = 1. With carbonOnly, only carbons count their carbon neighbours, so
    // only C-C bonds remain.
    int bondCount(int type, bool carbonOnly) const {
        int ends = 0;
        for (int a = 1; a <= t_.GetNAtoms(); ++a)
            if (!carbonOnly || el(a) == kC) ends += countNbrs(a, carbonOnly ? kC : 0, type);
        return ends / 2;
    }

    int atomCount(FrgType kind, int a) const;

    const TCTab& t_;
};

// Element, bond count and first neighbour are read once and shared by the cases below.
int FragmentCounter::atomCount(FrgType kind, int a) const {
    const uint8_t e = el(a);
    const int n = nb(a);
    int type = 0;
    const int first = firstNbr(a, type);
    switch (kind) {
        case NBranch:
            return n > 2;
        case XCnt:
            return e == kCl || e == kBr;
        case COOH:
            return e == kC && n == 3 && hasDoubleO(a) && hasSingleO(a, true);
        case COO:
            return e == kC && n == 3 && hasDoubleO(a) && hasSingleO(a, false);
        case NO2: {
            if (e != kN || n != 3) return 0;
            const int dbl = countNbrs(a, kO, btDouble), sgl = countNbrs(a, kO, btSingle);
            // Either two N=O bonds, or the charge-separated form: one N=O, one N-O and a charge of
            // +1 on the nitrogen.
            return dbl == 2 || (dbl == 1 && sgl == 1 && t_.GetCharge(a) == 1);
        }
        case AnyCO:
            return e == kC && n <= 3 && hasDoubleO(a);
        case AroCl:
            // Only slot 1 is examined: the halogen counts when the atom in that slot has any
            // aromatic bond.
            return e == kCl && conn(a, 1) != 0 && hasBond(conn(a, 1), btAromatic);
        case AroBr:
            return e == kBr && conn(a, 1) != 0 && hasBond(conn(a, 1), btAromatic);
        case AnyOH:
            return e == kO && n == 1 && type == btSingle;
        case PhOH:
            return e == kO && n == 1 && type == btSingle && el(first) == kC &&
                   hasBond(first, btAromatic);
        case NH2:
            // A nitrogen next to another nitrogen or to a carbonyl carbon does not count.
            return e == kN && n == 1 && type == btSingle && el(first) != kN && !isCarbonyl(first);
        case NHR:
        case NR2:
            // NHR needs two bonds and NR2 three, all single, with no nitrogen or carbonyl
            // neighbour.
            return e == kN && n == (kind == NHR ? 2 : 3) && countNbrs(a, 0, btSingle) == n &&
                   !anyNbr(a, &FragmentCounter::isNitrogen) &&
                   !anyNbr(a, &FragmentCounter::isCarbonyl);
        case NCON:
        case CONR2:
            // A carbonyl carbon with three bonds counts as NCON when two single bonds go to
            // nitrogen, and as CONR2 when exactly one does.
            return e == kC && n == 3 && countNbrs(a, kO, btDouble) == 1 &&
                   countNbrs(a, kN, btSingle) == (kind == NCON ? 2 : 1);
        case CN:
            return e == kC && n == 2 && countNbrs(a, kN, btTriple) > 0;
        case CHO:
            // Only the first two slots are compared: a carbon with double bonds in both is left
            // out.
            return e == kC && n <= 2 && hasDoubleO(a) &&
                   !(typ(a, 1) == btDouble && typ(a, 2) == btDouble);
        case COX:
            return e == kC && n <= 3 && hasDoubleO(a) && anyNbr(a, &FragmentCounter::isHalogenCOX);
        case AnySO:
            return e == kS && n <= 3 && hasDoubleO(a);
        case OCH3:
            return e == kO && n == 2 && (isMethyl(conn(a, 1)) || isMethyl(conn(a, 2)));
        case NO:
            return e == kN && n == 2 && hasDoubleO(a);
        case NNH2:
            if (e != kN || n != 2) return 0;
            // Each of the first two slots counts once when its bond is single and the other slot
            // holds a terminal nitrogen, so one atom can add 2.
            return (typ(a, 1) == btSingle && isTerminalN(conn(a, 2))) +
                   (typ(a, 2) == btSingle && isTerminalN(conn(a, 1)));
        default:
            return 0;
    }
}

}  // namespace

int TCTab::FragmentCount(FrgType kind) const {
    // Kinds ordered after NNH2 give 0 without building a counter; this depends on the order of the
    // enum.
    if (kind > NNH2) return 0;
    return FragmentCounter(*this).Count(kind);
}

}  // namespace qel::Cstruct
