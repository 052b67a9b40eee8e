#include "platform/core/gzip_stream.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/gzip_data.h"

namespace qel {
namespace {

// Everything the stream gives, read in pieces of the given size.
std::string inflateAll(const std::string& gz, int64_t piece) {
    TStringStream source(gz);
    TGzipStream z(source);
    std::string out, buf(static_cast<size_t>(piece), '\0');
    for (int64_t n; (n = z.Read(buf.data(), piece)) > 0;) out.append(buf.data(), n);
    return out;
}

std::string textOf(size_t size) {
    std::string t;
    for (size_t i = 0; t.size() < size; ++i) t += "line " + std::to_string(i) + "\n";
    t.resize(size);
    return t;
}

TEST(GzipStream, InflatesMembersInAnyPieces) {
    const std::string big = textOf(300000);  // beyond one input chunk and one stored block
    struct Case {
        const char* name;
        std::string gz, text;
    } cases[] = {
        {"one member", test::GzipMember("hello\n"), "hello\n"},
        {"empty member", test::GzipMember(""), ""},
        {"members in a row", test::GzipMember("ab") + test::GzipMember("") + test::GzipMember("c"),
         "abc"},
        {"large members", test::GzipMember(big) + test::GzipMember(big), big + big},
        {"zero padding after the last", test::GzipMember("x") + std::string(512, '\0'), "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const int64_t piece : {1, 7, 4096, 1 << 20})
            EXPECT_EQ(inflateAll(c.gz, piece), c.text);
    }
}

TEST(GzipStream, DamagedOrTruncatedDataRaises) {
    const std::string good = test::GzipMember(textOf(5000));
    std::string badChecksum = good;
    badChecksum[good.size() - 6] ^= 0x40;
    std::string badBlock = good;
    badBlock[10] = '\x07';  // a block type that does not exist
    for (const std::string& gz :
         {good.substr(0, good.size() - 3), good.substr(0, 200), badChecksum, badBlock}) {
        EXPECT_THROW(inflateAll(gz, 1000), EReadError);
    }
}

// What the stream gives before it raises, read in pieces of the given size.
std::string inflateUntilDamage(const std::string& gz, int64_t piece) {
    TStringStream source(gz);
    TGzipStream z(source);
    std::string out, buf(static_cast<size_t>(piece), '\0');
    try {
        for (int64_t n; (n = z.Read(buf.data(), piece)) > 0;) out.append(buf.data(), n);
    } catch (const EReadError&) {
        return out;
    }
    ADD_FAILURE() << "no error at the damage";
    return out;
}

// The bytes inflated before the damage are given before the error, whatever the reads ask for:
// a reader taking large pieces loses none of the text before it.
TEST(GzipStream, TheTextBeforeTheDamageComesWhole) {
    const std::string text = textOf(300000);
    const std::string gz = test::GzipMember(text);
    std::string badChecksum = gz;
    badChecksum[gz.size() - 6] ^= 0x40;
    for (const std::string& damaged : {gz.substr(0, gz.size() * 2 / 3), badChecksum}) {
        const std::string before = inflateUntilDamage(damaged, 1);
        EXPECT_GT(before.size(), text.size() / 2);
        EXPECT_EQ(text.compare(0, before.size(), before), 0) << "not the text's start";
        for (const int64_t piece : {7, 4096, 1 << 20})
            EXPECT_TRUE(inflateUntilDamage(damaged, piece) == before) << piece;
    }
}

TEST(GzipStream, SeeksOnlyForwardAndIsReadOnly) {
    TStringStream source(test::GzipMember("0123456789"));
    TGzipStream z(source);
    EXPECT_EQ(z.GetSize(), -1);
    EXPECT_EQ(z.Seek(4, soBeginning), 4);
    EXPECT_EQ(z.Seek(2, soCurrent), 6);
    char c = 0;
    EXPECT_EQ(z.Read(&c, 1), 1);
    EXPECT_EQ(c, '6');
    EXPECT_EQ(z.GetPosition(), 7);
    EXPECT_EQ(z.Seek(100, soBeginning), 10) << "a seek beyond the end stops there";
    EXPECT_THROW(z.Seek(0, soBeginning), EStreamError);
    EXPECT_THROW(z.Seek(0, soEnd), EStreamError);
    EXPECT_THROW(z.Write("x", 1), EWriteError);
    EXPECT_TRUE(TGzipStream::IsGzip("\x1f\x8b\x08", 3));
    EXPECT_FALSE(TGzipStream::IsGzip("\x1f", 1));
}

}  // namespace
}  // namespace qel
