/*
 * Builds version resource data byte by byte and checks what TUltraVersionBlock reads from it: the
 * fixed info, file flags, string tables, entries, translations and per-key values. A TBlock tree
 * describes the data, and TBuilder::Bytes lays it out recursively in the wide or the narrow
 * layout. Walk then hands over an exactly sized copy of those bytes. Most tests build the sample
 * root from SampleRoot and then break one field, such as a type, a length or a key, or cut the
 * data short. This checks that the walk stops there and keeps the entries read before the fault.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>

#include "Encoding.h"
#include "Exceptions.h"
#include "UltraVersionBlock.h"

namespace {

enum class TLayout { Wide, Narrow };

// One block of version data before it is laid out: header fields, key, value bytes, children.
struct TBlock {
    std::string Key;
    // The helpers set 1 for text blocks and 0 for binary ones.
    uint16_t Type = 1;
    // Written as given and never taken from Value. Text blocks count characters with their NUL, so
    // "1.0" gives 4 in both layouts; binary blocks count bytes.
    uint16_t ValueLength = 0;
    std::vector<uint8_t> Value;
    std::vector<TBlock> Children;
    // A value set here replaces the true size in the header, which lets the tests write a wrong
    // length.
    std::optional<uint16_t> TotalLength; // the length that was laid out, unless set
};

// Writes the low byte first, so 0x1234 becomes 34 12. It takes 32 bits so that Put32 can pass word
// >> 16; bits above 16 are dropped.
void Put16(std::vector<uint8_t>& out, uint32_t word)
{
    out.push_back(static_cast<uint8_t>(word));
    out.push_back(static_cast<uint8_t>(word >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t word)
{
    Put16(out, word);
    Put16(out, word >> 16);
}

// Appends zeros up to the next multiple of 4; for example, a size of 13 becomes 16.
void Pad(std::vector<uint8_t>& out)
{
    while (out.size() % 4 != 0)
        out.push_back(0);
}

// Lays blocks out as the resource compiler does: in the wide layout keys are UTF-16 and every
// header has a type word; the narrow layout has single-byte keys and no type.
class TBuilder {
public:
    explicit TBuilder(TLayout layout) : FWide(layout == TLayout::Wide) {}

    // The total length is written as 0 first and patched at the end, once the size with all
    // children is known. In the narrow layout, key "Comments" gives a header of 4 bytes and a key
    // of 9, padded from 13 to 16.
    std::vector<uint8_t> Bytes(const TBlock& block) const
    {
        std::vector<uint8_t> out;
        Put16(out, 0);
        Put16(out, block.ValueLength);
        if (FWide)
            Put16(out, block.Type);
        // In the wide layout each byte is zero-extended to one 16-bit unit, so only ASCII keys
        // come out right.
        for (const char c : block.Key) {
            if (FWide)
                Put16(out, static_cast<uint8_t>(c));
            else
                out.push_back(static_cast<uint8_t>(c));
        }
        if (FWide)
            Put16(out, 0);
        else
            out.push_back(0);
        Pad(out);
        out.insert(out.end(), block.Value.begin(), block.Value.end());
        for (const TBlock& child : block.Children) {
            // Padding goes before each child but not after the last one, so a block's total need
            // not be a multiple of 4.
            Pad(out);
            const std::vector<uint8_t> bytes = Bytes(child);
            out.insert(out.end(), bytes.begin(), bytes.end());
        }
        // Only the two length bytes are patched; a TotalLength of 0xFFFF claims more data than
        // there is.
        const uint16_t total = block.TotalLength.value_or(static_cast<uint16_t>(out.size()));
        out[0] = static_cast<uint8_t>(total);
        out[1] = static_cast<uint8_t>(total >> 8);
        return out;
    }

    // ASCII text in the layout's characters, NUL included.
    TBlock Text(const std::string& key, const std::string& value) const
    {
        if (!FWide)
            return NarrowText(key, value);
        std::u16string wide;
        for (const char c : value)
            wide += static_cast<char16_t>(static_cast<uint8_t>(c));
        return WideText(key, wide);
    }

    static TBlock WideText(const std::string& key, const std::u16string& value)
    {
        // A wide "1.0" gives a ValueLength of 4 characters but 8 value bytes.
        TBlock block{key, 1, static_cast<uint16_t>(value.size() + 1), {}, {}, {}};
        for (const char16_t c : value)
            Put16(block.Value, c);
        Put16(block.Value, 0);
        return block;
    }

    static TBlock NarrowText(const std::string& key, const std::string& value)
    {
        // The narrow value is the text's bytes plus a NUL, so the byte count equals ValueLength.
        TBlock block{key, 1, static_cast<uint16_t>(value.size() + 1), {value.begin(), value.end()}, {}, {}};
        block.Value.push_back(0);
        return block;
    }

    static TBlock Binary(const std::string& key, const std::vector<uint8_t>& value)
    {
        // A binary value gets type 0, no terminator, and a length in bytes.
        return {key, 0, static_cast<uint16_t>(value.size()), value, {}, {}};
    }

    // A table has no value of its own; its key holds the language and code page in hexadecimal.
    static TBlock Table(const std::string& key, std::vector<TBlock> strings)
    {
        return {key, 1, 0, {}, std::move(strings), {}};
    }

    static TBlock StringFileInfo(std::vector<TBlock> tables)
    {
        return {"StringFileInfo", 1, 0, {}, std::move(tables), {}};
    }

    static TBlock VarFileInfo(const std::vector<uint32_t>& words)
    {
        std::vector<uint8_t> value;
        for (const uint32_t word : words)
            Put32(value, word);
        // Each word becomes 4 little-endian bytes of a single binary Translation child.
        return {"VarFileInfo", 1, 0, {}, {Binary("Translation", value)}, {}};
    }

    static TBlock Root(std::vector<TBlock> children, uint32_t flags = 0, uint32_t mask = 0x3F,
                       uint32_t signature = 0xFEEF04BD)
    {
        std::vector<uint8_t> fixed;
        // 13 words are 52 bytes, matching the ValueLength of 52. Word 0 is the signature, word 6
        // the mask and word 7 the flags; the tests read words 2 and 3 as FileVersionMS and
        // FileVersionLS.
        const uint32_t words[13] = {signature, 0x10000, 0x60001, 1001, 0x60001, 1001, mask, flags, 4, 1, 0, 0, 0};
        for (const uint32_t word : words)
            Put32(fixed, word);
        return {"VS_VERSION_INFO", 0, 52, fixed, std::move(children), {}};
    }

private:
    bool FWide;
};

// Walks a copy of exactly these bytes, so that the sanitizer sees any read past them.
TUltraVersionBlock Walk(const std::vector<uint8_t>& bytes, size_t size)
{
    // The copy is freed when Walk returns, yet the tests read the returned block afterwards, so
    // they rely on it keeping what it read.
    const auto copy = std::make_unique<uint8_t[]>(size);
    std::memcpy(copy.get(), bytes.data(), size);
    return TUltraVersionBlock(copy.get(), size);
}

TUltraVersionBlock Walk(const std::vector<uint8_t>& bytes)
{
    return Walk(bytes, bytes.size());
}

std::vector<std::string> Texts(const TUltraVersionBlock& block)
{
    std::vector<std::string> texts;
    for (const TUltraVersionEntry& entry : block.Entries())
        texts.push_back(entry.Text);
    return texts;
}

using Strings = std::vector<std::string>;

TBlock SampleRoot(const TBuilder& b)
{
    return TBuilder::Root({TBuilder::StringFileInfo({TBuilder::Table("040904B0", {
                                                         b.Text("CompanyName", "Vokaro"),
                                                         b.Text("FileVersion", "6.1.0.1001"),
                                                         b.Text("LegalTrademarks", "none"),
                                                     })}),
                           TBuilder::VarFileInfo({0x04B00409})});
}

// Entries come out as "Key=Value" in their stored order.
const Strings SampleTexts = {"CompanyName=Vokaro", "FileVersion=6.1.0.1001", "LegalTrademarks=none"};

const TLayout Layouts[] = {TLayout::Wide, TLayout::Narrow};

} // namespace

TEST(VersionBlock, ReadsTablesTranslationAndFixedInfoInBothLayouts)
{
    for (const TLayout layout : Layouts) {
        // Labels every failure in the loop with the layout being tested.
        SCOPED_TRACE(layout == TLayout::Wide ? "wide" : "narrow");
        const TBuilder b(layout);
        const TUltraVersionBlock block = Walk(b.Bytes(SampleRoot(b)));

        ASSERT_NE(block.FixedFileInfo(), nullptr);
        EXPECT_EQ(block.FixedFileInfo()->FileVersionMS, 0x60001u);
        EXPECT_EQ(block.FixedFileInfo()->FileVersionLS, 1001u);
        EXPECT_EQ(Texts(block), SampleTexts);
        // Key "040904B0" splits into language 0x0409 and code page 0x04B0.
        EXPECT_EQ(block.Tables(), (std::vector<TUltraVersionTable>{{0x0409, 0x04B0}}));
        // In the laid-out word 0x04B00409, the code page is in the high half and the language in
        // the low half.
        EXPECT_EQ(block.Translations(), (std::vector<uint32_t>{0x04B00409}));
        ASSERT_EQ(block.SelectedEntries().size(), 3u);
        EXPECT_EQ(block.SelectedEntries()[1].Text, "FileVersion=6.1.0.1001");
        EXPECT_EQ(block.SelectedEntries()[1].Table, (TUltraVersionTable{0x0409, 0x04B0}));

        EXPECT_EQ(block.GetValue(TUltraVersionKey::FileVersion), "6.1.0.1001");
        EXPECT_EQ(block.GetValue(TUltraVersionKey::LegalTradeMarks), "none");
        // A key with no entry gives an empty text.
        EXPECT_EQ(block.GetValue(TUltraVersionKey::Comments), "");
    }
}

TEST(VersionBlock, EveryKeyFindsItsStandardEntryWhateverTheLetterCase)
{
    const struct {
        TUltraVersionKey Key;
        const char* StoredKey;
    } cases[] = {
        {TUltraVersionKey::Comments, "Comments"},
        {TUltraVersionKey::CompanyName, "CompanyName"},
        {TUltraVersionKey::FileDescription, "FileDescription"},
        {TUltraVersionKey::FileVersion, "FILEVERSION"},
        {TUltraVersionKey::InternalName, "InternalName"},
        {TUltraVersionKey::LegalCopyright, "LegalCopyright"},
        {TUltraVersionKey::LegalTradeMarks, "LegalTrademarks"},
        {TUltraVersionKey::OriginalFilename, "OriginalFilename"},
        {TUltraVersionKey::ProductName, "productname"},
        {TUltraVersionKey::ProductVersion, "ProductVersion"},
        {TUltraVersionKey::SpecialBuild, "SpecialBuild"},
        {TUltraVersionKey::PrivateBuild, "PrivateBuild"},
    };
    const TBuilder b(TLayout::Wide);
    std::vector<TBlock> strings;
    for (const auto& c : cases)
        strings.push_back(b.Text(c.StoredKey, std::string("value of ") + c.StoredKey));
    const TUltraVersionBlock block =
        Walk(b.Bytes(TBuilder::Root({TBuilder::StringFileInfo({TBuilder::Table("040904B0", strings)})})));

    for (const auto& c : cases)
        EXPECT_EQ(block.GetValue(c.Key), std::string("value of ") + c.StoredKey) << c.StoredKey;
}

TEST(VersionBlock, OnlyTheFirstTableGivesValues)
{
    const TBuilder b(TLayout::Wide);
    const TUltraVersionBlock block = Walk(b.Bytes(TBuilder::Root({TBuilder::StringFileInfo({
        TBuilder::Table("040904b0", {b.Text("FileVersion", "1.0")}),
        TBuilder::Table("080403A8", {b.Text("FileVersion", "2.0"), b.Text("Comments", "second")}),
    })})));

    // The lowercase "040904b0" reads the same as the uppercase form.
    EXPECT_EQ(block.Tables(), (std::vector<TUltraVersionTable>{{0x0409, 0x04B0}, {0x0804, 0x03A8}}));
    ASSERT_EQ(block.Entries().size(), 3u);
    // In Entries, Table is the table's index; in SelectedEntries, it is the language and code page
    // pair.
    EXPECT_EQ(block.Entries()[0].Table, 0);
    EXPECT_EQ(block.Entries()[1].Table, 1);
    EXPECT_EQ(block.Entries()[2].Table, 1);
    ASSERT_EQ(block.SelectedEntries().size(), 1u);
    EXPECT_EQ(block.SelectedEntries()[0].Table, (TUltraVersionTable{0x0409, 0x04B0}));
    // The second table also has FileVersion, but values come from the first table only, and
    // Comments, found only in the second, is empty.
    EXPECT_EQ(block.GetValue(TUltraVersionKey::FileVersion), "1.0");
    EXPECT_EQ(block.GetValue(TUltraVersionKey::Comments), "");
}

TEST(VersionBlock, TableKeyThatIsNotHexadecimalGivesZero)
{
    const TBuilder b(TLayout::Wide);
    const TUltraVersionBlock block = Walk(b.Bytes(TBuilder::Root({TBuilder::StringFileInfo({
        TBuilder::Table("0x09+4B0", {b.Text("FileVersion", "1.0")}),
    })})));
    // The key cannot be read, so the table gets {0, 0}, but its strings are still used.
    EXPECT_EQ(block.Tables(), (std::vector<TUltraVersionTable>{{0, 0}}));
    EXPECT_EQ(block.GetValue(TUltraVersionKey::FileVersion), "1.0");
}

// Bytes are read as a little-endian number and shown after "$" in lowercase, most significant byte
// first; {0x34, 0x12} gives "$1234". Empty values and 5-byte values give no text.
TEST(VersionBlock, BinaryValuesShowTheirBytesInHexadecimal)
{
    const struct {
        std::vector<uint8_t> Bytes;
        const char* Expected;
    } cases[] = {
        {{0x01}, "$01"},
        {{0x34, 0x12}, "$1234"},
        {{0x03, 0x02, 0x01}, "$010203"},
        {{0x0A, 0x00, 0x00, 0x00}, "$0000000a"},
        {{0xFF, 0xEE, 0xDD, 0xCC}, "$ccddeeff"},
        {{}, ""},
        {{1, 2, 3, 4, 5}, ""},
    };
    const TBuilder b(TLayout::Wide);
    std::vector<TBlock> strings;
    for (const auto& c : cases)
        strings.push_back(TBuilder::Binary("Comments", c.Bytes));
    const TUltraVersionBlock block =
        Walk(b.Bytes(TBuilder::Root({TBuilder::StringFileInfo({TBuilder::Table("040904B0", strings)})})));

    ASSERT_EQ(block.Entries().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(block.Entries()[i].Text, std::string("Comments=") + cases[i].Expected) << i;
}

TEST(VersionBlock, TextValuesAreConvertedAndCutAtTheirFirstNul)
{
    const TBuilder b(TLayout::Wide);
    TBlock empty = TBuilder::WideText("Comments", u"");
    // The NUL is still in the value bytes, but a length of 0 must give an empty text.
    empty.ValueLength = 0;
    const TUltraVersionBlock wide = Walk(b.Bytes(TBuilder::Root({TBuilder::StringFileInfo({TBuilder::Table("080404B0", {
        TBuilder::WideText("ProductName", u"\u4E2D\u6587"),
        TBuilder::WideText("FileVersion", std::u16string(u"1.0\0junk", 8)),
        empty,
    })})})));
    // The wide text is converted with AnsiFromUtf16. "1.0\0junk" has a ValueLength of 9 that
    // covers the junk, yet it stops at the NUL.
    EXPECT_EQ(Texts(wide),
              (Strings{"ProductName=" + AnsiFromUtf16(u"\u4E2D\u6587"), "FileVersion=1.0", "Comments="}));

    // Single-byte text is the system code page already: its bytes stay as they are.
    const TBuilder n(TLayout::Narrow);
    const TUltraVersionBlock narrow = Walk(n.Bytes(TBuilder::Root({TBuilder::StringFileInfo(
        {TBuilder::Table("080403A8", {TBuilder::NarrowText("ProductName", "\xD6\xD0\xCE\xC4")})})})));
    EXPECT_EQ(narrow.GetValue(TUltraVersionKey::ProductName), "\xD6\xD0\xCE\xC4");
}

TEST(VersionBlock, FileFlagsAreTheFlagsTheMaskLetThrough)
{
    const struct {
        uint32_t Flags;
        uint32_t Mask;
        TUltraFileFlags Expected;
    } cases[] = {
        {0x01, 0x3F, {TUltraFileFlag::Debug}},
        {0x02, 0x3F, {TUltraFileFlag::PreRelease}},
        {0x04, 0x3F, {TUltraFileFlag::Patched}},
        {0x08, 0x3F, {TUltraFileFlag::PrivateBuild}},
        {0x10, 0x3F, {TUltraFileFlag::InfoInferred}},
        {0x20, 0x3F, {TUltraFileFlag::SpecialBuild}},
        {0xFF, 0x0A, {TUltraFileFlag::PreRelease, TUltraFileFlag::PrivateBuild}},
        {0x00, 0x3F, {}},
    };
    const TBuilder b(TLayout::Wide);
    for (const auto& c : cases)
        EXPECT_EQ(Walk(b.Bytes(TBuilder::Root({}, c.Flags, c.Mask))).FileFlags(), c.Expected) << c.Flags;
}

TEST(VersionBlock, RootMustBeVersionInfoWithA52ByteValue)
{
    const TBuilder b(TLayout::Wide);
    // One root has a key off by its last character; the other has a fixed value of 48 bytes
    // instead of 52, with ValueLength changed to match.
    TBlock wrongKey = SampleRoot(b);
    wrongKey.Key = "VS_VERSION_INFX";
    TBlock shortValue = SampleRoot(b);
    shortValue.ValueLength = 48;
    shortValue.Value.resize(48);
    for (const TBlock& root : {wrongKey, shortValue}) {
        const TUltraVersionBlock block = Walk(b.Bytes(root));
        EXPECT_EQ(block.FixedFileInfo(), nullptr);
        EXPECT_TRUE(block.Entries().empty());
        EXPECT_TRUE(block.Tables().empty());
        EXPECT_TRUE(block.Translations().empty());
        EXPECT_EQ(block.GetValue(TUltraVersionKey::FileVersion), "");
    }

    // A fixed block without its signature is kept, and its flags read, but nothing after it.
    const TUltraVersionBlock block = Walk(b.Bytes(TBuilder::Root(SampleRoot(b).Children, 0x01, 0x3F, 0)));
    ASSERT_NE(block.FixedFileInfo(), nullptr);
    EXPECT_EQ(block.FileFlags(), TUltraFileFlags{TUltraFileFlag::Debug});
    EXPECT_TRUE(block.Entries().empty());
    EXPECT_TRUE(block.Translations().empty());
}

TEST(VersionBlock, MalformedBlockStopsTheWalkAndKeepsWhatWasRead)
{
    // The sample's strings sit at Children[0].Children[0].Children.
    const auto strings = [](TBlock& root) -> std::vector<TBlock>& { return root.Children[0].Children[0].Children; };
    const struct {
        const char* Name;
        std::function<void(TBlock&)> Break;
        Strings Expected;
        bool Translation;
    } cases[] = {
        {"string of total length 0", [&](TBlock& r) { strings(r)[1].TotalLength = 0; }, {SampleTexts[0]}, false},
        {"string of type 2", [&](TBlock& r) { strings(r)[1].Type = 2; }, {SampleTexts[0]}, false},
        {"table key of 7 characters", [](TBlock& r) { r.Children[0].Children[0].Key = "040904B"; }, {}, false},
        {"table with a value", [](TBlock& r) { r.Children[0].Children[0].ValueLength = 2; }, {}, false},
        {"unknown root child", [](TBlock& r) { r.Children.insert(r.Children.begin() + 1, TBuilder::Table("Other", {})); },
         SampleTexts, false},
        {"string length past the end", [&](TBlock& r) { strings(r)[0].TotalLength = 0xFFFF; }, {SampleTexts[0]},
         false},
        {"text value past the end", [&](TBlock& r) { strings(r)[2].ValueLength = 0x7FFF; },
         {SampleTexts[0], SampleTexts[1]}, false},
        {"root length past the end", [](TBlock& r) { r.TotalLength = 0xFFFF; }, SampleTexts, true},
        {"translation past the end", [](TBlock& r) { r.Children[1].Children[0].ValueLength = 0xFFFC; }, SampleTexts,
         false},
        {"string tables past the end", [](TBlock& r) { r.Children[0].TotalLength = 0xFFFF; }, SampleTexts, false},
    };
    const TBuilder b(TLayout::Wide);
    // Each case starts from a fresh sample, so one case's break never carries into the next.
    for (const auto& c : cases) {
        TBlock root = SampleRoot(b);
        c.Break(root);
        const TUltraVersionBlock block = Walk(b.Bytes(root));
        EXPECT_EQ(Texts(block), c.Expected) << c.Name;
        // Only an overlong root length still lets the VarFileInfo after the string tables be read;
        // a string table block that runs past the end keeps its strings but loses the translation.
        EXPECT_EQ(block.Translations().size(), c.Translation ? 1u : 0u) << c.Name;
    }
}

TEST(VersionBlock, CutDataGivesAPrefixOfItsEntries)
{
    for (const TLayout layout : Layouts) {
        const TBuilder b(layout);
        const std::vector<uint8_t> bytes = b.Bytes(SampleRoot(b));
        // Each size from 0 to the full length must give a prefix of SampleTexts; the ASSERT ends
        // the test at the first list that is too long.
        for (size_t size = 0; size <= bytes.size(); ++size) {
            const Strings texts = Texts(Walk(bytes, size));
            ASSERT_LE(texts.size(), SampleTexts.size()) << size;
            EXPECT_TRUE(std::equal(texts.begin(), texts.end(), SampleTexts.begin())) << size;
        }
        EXPECT_EQ(Texts(Walk(bytes)), SampleTexts);
    }
}

TEST(VersionBlock, DataOffTheFourByteBoundaryIsAnAssertionFailure)
{
    const TBuilder b(TLayout::Wide);
    const std::vector<uint8_t> bytes = b.Bytes(SampleRoot(b));
    // The vector's words give 4-byte alignment, and start is shifted 2 bytes off it. The 2 extra
    // words cover that shift whatever the data size.
    std::vector<uint32_t> words(bytes.size() / 4 + 2);
    auto* start = reinterpret_cast<uint8_t*>(words.data()) + 2;
    std::memcpy(start, bytes.data(), bytes.size());
    try {
        TUltraVersionBlock block(start, bytes.size());
        FAIL() << "no assertion failure";
    } catch (const EAssertionFailed& e) {
        // The message must contain the source file's path and the number 669.
        EXPECT_NE(e.Message().find("Modules\\RevoZuzeve\\UltraOsSystem"), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("669"), std::string::npos) << e.Message();
    }
}
