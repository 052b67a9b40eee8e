/*
 * Tests ScanDateTime against FormatDateTime and against hand-written input. Each call takes text,
 * a format and 0 as its third argument; it sets err to 0 on success or to a one-based error
 * position and returns the moment.
 */
#include <gtest/gtest.h>

#include <string>

#include "maker/math1.h"
#include "platform/core/rtl.h"

namespace qel::Math1 {
namespace {

// Each moment formatted with each format must scan back within 1e-9 with err 0, covering quoted
// literals, month and day names, am/pm and milliseconds.
TEST(ScanDateTime, ReadsWhatFormatDateTimeWrites) {
    const TDateTime moments[] = {EncodeDate(2024, 2, 29) + EncodeTime(13, 5, 9, 42),
                                 EncodeDate(1999, 12, 31),
                                 EncodeDate(2001, 1, 1) + EncodeTime(0, 0, 1, 0)};
    const char* formats[] = {"dd.mm.yyyy hh:nn:ss.zzz", "yyyy-mm-dd hh:nn:ss.zzz",
                             "d mmmm yyyy h:mm:ss.z", "ddd, d mmm yyyy hh:nn:ss.zzz am/pm",
                             "'day' dd 'of' mm/yyyy hh:nn:ss.zzz"};
    for (const char* f : formats)
        for (TDateTime m : moments) {
            const std::string text = FormatDateTime(f, m);
            int32_t err = -1;
            EXPECT_NEAR(ScanDateTime(text, f, 0, err), m, 1e-9) << f << ": " << text;
            EXPECT_EQ(err, 0) << f << ": " << text;
        }
}

// Scanning accepts surrounding spaces, separators that differ from the format's, two-digit years
// and one-digit fields; on failure it returns 0 and err points at the problem, as 11 just past a
// ten-character date followed by junk.
TEST(ScanDateTime, LenientInputAndErrorPositions) {
    const struct {
        const char *text, *format;
        TDateTime value;
        int errPos;
    } cases[] = {
        {" 5.3.24 ", "dd/mm/yy", EncodeDate(2024, 3, 5), 0},
        {"05-03-1987", "dd/mm/yyyy", EncodeDate(1987, 3, 5), 0},
        {"10:30", "hh:nn", EncodeTime(10, 30, 0, 0), 0},
        {"12:15 am", "hh:nn am/pm", EncodeTime(0, 15, 0, 0), 0},
        {"1:15 PM", "h:nn am/pm", EncodeTime(13, 15, 0, 0), 0},
        {"31.02.2024", "dd.mm.yyyy", 0, 1},  // no such day
        {"12.x3.2024", "dd.mm.yyyy", 0, 4},  // not a number where the month goes
        {"12.03.2024 junk", "dd.mm.yyyy", 0, 11},
        {"12.03", "dd.mm.yyyy", 0, 6},  // the text ends too early
        {"25:00", "hh:nn", 0, 1},
        {"", "dd.mm.yyyy", 0, 1},
    };
    for (const auto& c : cases) {
        int32_t err = -1;
        EXPECT_NEAR(ScanDateTime(c.text, c.format, 0, err), c.value, 1e-9) << c.text;
        EXPECT_EQ(err, c.errPos) << c.text;
    }
}

}  // namespace
}  // namespace qel::Math1
