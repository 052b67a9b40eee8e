/*
 * Implements Format, a printf-like formatter over a list of TVarRec values whose Value is read as
 * an int64, a string, a pointer or a double. For each %, Formatter copies the literal text before
 * it and parses [index:][-][width][.precision]type into a Spec. It then converts the next argument
 * by type and pads the result to width. The argument cursor next_ carries over between specifiers,
 * and an index resets it. Every error, from a malformed specifier to a missing or mismatched
 * argument, throws EConvertError.
 */
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "platform/core/numbers.h"
#include "platform/core/rtl.h"

namespace qel {

namespace {

// Widths and precisions beyond this are a mistake rather than a layout.
constexpr int64_t kMaxWidth = 1000000;

struct Spec {
    bool left = false;
    // width and precision stay -1 when the specifier gives none.
    int width = -1;
    int precision = -1;
    char type = 0;  // lower case
};

class Formatter {
  public:
    // Keeps the format by reference and points into the caller's argument list, so it must not
    // outlive the Format call that creates it.
    Formatter(const std::string& fmt, std::initializer_list<TVarRec> args)
        : fmt_(fmt), args_(args.begin()), count_(args.size()) {}

    std::string Run() {
        while (pos_ < fmt_.size()) {
            // Copies literal text up to the next %, then handles one specifier per pass.
            const size_t percent = fmt_.find('%', pos_);
            out_.append(fmt_, pos_, percent == std::string::npos ? percent : percent - pos_);
            if (percent == std::string::npos) break;
            pos_ = percent + 1;
            // %% writes one percent sign and takes no argument.
            if (pos_ < fmt_.size() && fmt_[pos_] == '%') {
                out_ += '%';
                ++pos_;
                continue;
            }
            const Spec spec = ParseSpec();
            Pad(spec, Convert(spec));
        }
        return out_;
    }

  private:
    [[noreturn]] void Invalid() const {
        throw EConvertError("Format '" + fmt_ + "' invalid or incompatible with argument");
    }

    const TVarRec& NextArg() {
        // Arguments are consumed left to right from next_, which an index specifier can reset.
        if (next_ >= count_) throw EConvertError("No argument for format '" + fmt_ + "'");
        return args_[next_++];
    }

    int64_t IntArg() {
        // Only an int64 value is accepted; any other alternative throws.
        const auto* v = std::get_if<int64_t>(&NextArg().Value);
        if (!v) Invalid();
        return *v;
    }

    bool At(char c) const { return pos_ < fmt_.size() && fmt_[pos_] == c; }

    // A number of the specifier: digits, or "*" for the next argument.
    std::optional<int64_t> Number() {
        // A * takes the next argument, which must be an int64 within ±kMaxWidth.
        if (At('*')) {
            ++pos_;
            const int64_t n = IntArg();
            if (n < -kMaxWidth || n > kMaxWidth) Invalid();
            return n;
        }
        if (pos_ >= fmt_.size() || !IsDigit(fmt_[pos_])) return std::nullopt;
        constexpr uint64_t kMax = kMaxWidth;
        uint64_t n = 0;
        pos_ = ScanDigits(fmt_, pos_, kMax + 1, n);
        if (n > kMax) Invalid();
        return static_cast<int64_t>(n);
    }

    // [index:][-][width][.precision]type
    Spec ParseSpec() {
        Spec spec;
        std::optional<int64_t> n = Number();
        // A number followed by ':' is an argument index, so "%1:s %s" formats argument 1 and then
        // argument 2.
        if (At(':')) {
            if (!n || *n < 0 || *n >= static_cast<int64_t>(count_)) Invalid();
            next_ = static_cast<size_t>(*n);
            ++pos_;
            n.reset();
        }
        // The '-' flag is read only before a width, so in "%5-d" the '-' is taken as the type and
        // throws.
        if (!n) {
            spec.left = At('-');
            if (spec.left) ++pos_;
            n = Number();
        }
        if (n) {
            spec.left = spec.left || *n < 0;  // a negative "*" width aligns left, as in C
            spec.width = static_cast<int>(*n < 0 ? -*n : *n);
        }
        if (At('.')) {
            ++pos_;
            const std::optional<int64_t> p = Number();
            // A negative * precision counts as none.
            spec.precision = p && *p >= 0 ? static_cast<int>(*p) : -1;
        }
        // A % at the end of the format has no type and throws.
        if (pos_ >= fmt_.size()) Invalid();
        const char c = fmt_[pos_++];
        spec.type = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        return spec;
    }

    std::string Convert(const Spec& spec) {
        switch (spec.type) {
            case 'd':
                return Integer(spec, 10);
            case 'u':
                return Integer(spec, 10, true);
            case 'x':
                return Integer(spec, 16);
            case 's':
                return Text(spec);
            case 'p':
                return Pointer();
            case 'e':
                // Defaults: e takes 15 significant digits and three exponent digits; g takes 15
                // digits; f and n take two places and m takes CurrencyDecimals, all with 18
                // significant digits.
                return Float(ffExponent, spec.precision < 0 ? 15 : spec.precision, 3);
            case 'f':
                return Float(ffFixed, 18, spec.precision < 0 ? 2 : spec.precision);
            case 'g':
                return Float(ffGeneral, spec.precision < 0 ? 15 : spec.precision, 0);
            case 'n':
                return Float(ffNumber, 18, spec.precision < 0 ? 2 : spec.precision);
            case 'm':
                return Float(ffCurrency, 18,
                             spec.precision < 0 ? CurrencyDecimals : spec.precision);
            default:
                // Invalid never returns, so no value is needed here.
                Invalid();
        }
    }

    std::string Integer(const Spec& spec, int base, bool asUnsigned = false) {
        const int64_t v = IntArg();
        std::string digits;
        bool negative = false;
        if (base == 16) {
            // Hex goes through IntToHex, so a negative value within int32 prints as eight digits.
            digits = IntToHex(v, 1);
        } else if (asUnsigned || v >= 0) {
            uint64_t u = static_cast<uint64_t>(v);
            // %u reads a negative value within int32 as 32-bit unsigned, so -1 gives 4294967295.
            if (v < 0 && v >= std::numeric_limits<int32_t>::min()) u &= 0xFFFFFFFFu;
            digits = std::to_string(u);
        } else {
            negative = true;
            // Negating in unsigned arithmetic gives the magnitude even for the lowest int64.
            digits = std::to_string(0 - static_cast<uint64_t>(v));
        }
        // Precision zero-pads the digits inside the sign, so %.4d of -5 gives -0005.
        if (spec.precision > static_cast<int>(digits.size()))
            digits.insert(0, static_cast<size_t>(spec.precision) - digits.size(), '0');
        return negative ? "-" + digits : digits;
    }

    std::string Text(const Spec& spec) {
        const auto* s = std::get_if<std::string>(&NextArg().Value);
        if (!s) Invalid();
        // Precision caps the length of a string.
        if (spec.precision >= 0 && spec.precision < static_cast<int>(s->size()))
            return s->substr(0, static_cast<size_t>(spec.precision));
        return *s;
    }

    std::string Pointer() {
        const auto* p = std::get_if<const void*>(&NextArg().Value);
        if (!p) Invalid();
        // Pointers print as 16 zero-padded hex digits.
        return IntToHex(static_cast<int64_t>(reinterpret_cast<uintptr_t>(*p)), 16);
    }

    std::string Float(TFloatFormat format, int precision, int digits) {
        const auto* v = std::get_if<double>(&NextArg().Value);
        // Float specifiers need a double argument; an integer throws.
        if (!v) Invalid();
        return FloatToStrF(*v, format, precision, digits);
    }

    void Pad(const Spec& spec, const std::string& text) {
        // Width only adds spaces; longer text is never cut.
        const size_t fill = spec.width > static_cast<int>(text.size())
                                ? static_cast<size_t>(spec.width) - text.size()
                                : 0;
        if (!spec.left) out_.append(fill, ' ');
        out_ += text;
        if (spec.left) out_.append(fill, ' ');
    }

    const std::string& fmt_;
    const TVarRec* args_;
    size_t count_;
    size_t next_ = 0;
    size_t pos_ = 0;
    std::string out_;
};

}  // namespace

// Each call runs a fresh Formatter over the whole format.
std::string Format(const std::string& fmt, std::initializer_list<TVarRec> args) {
    return Formatter(fmt, args).Run();
}

}  // namespace qel
