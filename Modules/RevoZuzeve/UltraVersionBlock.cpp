/*
 * Parses a version resource held in memory: the root VS_VERSION_INFO block with its fixed file
 * info, the string tables under StringFileInfo and the translation list under VarFileInfo. Walk
 * picks the 16-bit or 32-bit layout. A TWalker then moves one position through the data, reading
 * each block as a header (lengths, type, key) followed by a value, with positions aligned to four
 * bytes. Every "key=value" entry is stored with the number of its table, and the entries of the
 * selected table are kept apart for GetValue. A malformed block stops the walk, and whatever was
 * read before it stays.
 */
#include "UltraVersionBlock.h"

#include <cstring>

#include "Encoding.h"
#include "Exceptions.h"
#include "IniInteger.h"
#include "UltraSystem.h"

namespace {

// The key texts in the order of TUltraVersionKey.
const char* const KeyTexts[] = {
    "Comments",       "CompanyName",     "FileDescription",  "FileVersion",
    "InternalName",   "LegalCopyright",  "LegalTradeMarks",  "OriginalFilename",
    "ProductName",    "ProductVersion",  "SpecialBuild",     "PrivateBuild",
};

constexpr uint32_t FixedInfoSignature = 0xFEEF04BD;
constexpr uint16_t TypeBinary = 0;
constexpr uint16_t TypeText = 1;

struct TFlagBit {
    uint32_t Bit;
    TUltraFileFlag Flag;
};

const TFlagBit FlagBits[] = {
    {0x01, TUltraFileFlag::Debug},        {0x10, TUltraFileFlag::InfoInferred},
    {0x04, TUltraFileFlag::Patched},      {0x02, TUltraFileFlag::PreRelease},
    {0x08, TUltraFileFlag::PrivateBuild}, {0x20, TUltraFileFlag::SpecialBuild},
};

// Start and TotalLength bound the whole block, children included.
struct THeader {
    int64_t Start = 0;
    int64_t Size = 0; // from the block start to its value
    uint16_t TotalLength = 0;
    uint16_t ValueLength = 0;
    uint16_t Type = TypeText;
    std::string Key;
};

int64_t AlignUp(int64_t position)
{
    // Rounds up to a multiple of four: 5, 6, 7 and 8 all give 8.
    return (position + 3) & ~int64_t{3};
}

// Four hexadecimal digits as a number; 0 when any of them is not a digit.
uint16_t HexWord(const std::string& digits)
{
    uint16_t word = 0;
    for (const char c : digits) {
        // A non-digit anywhere, as in "12G4", makes the whole word 0.
        const int digit = DigitValue(c, 16);
        if (digit < 0)
            return 0;
        word = static_cast<uint16_t>(word * 16 + digit);
    }
    return word;
}

} // namespace

const char* VersionKeyText(TUltraVersionKey key)
{
    // Keys count from 1, with the first key at KeyTexts[0].
    return KeyTexts[static_cast<int>(key) - 1];
}

// A position in the data and the reads at it. Every read checks the data's bounds first; a
// block that would reach past them stops the walk like any other malformed block.
class TUltraVersionBlock::TWalker {
public:
    TWalker(const uint8_t* data, size_t size, bool wide)
        : FData(data), FSize(static_cast<int64_t>(size)), FWide(wide)
    {
    }

    int64_t Pos = 0;
    bool Stopped = false;

    bool Fits(int64_t at, int64_t count) const
    {
        // Written as count <= FSize - at so that at + count cannot overflow.
        return at >= 0 && count >= 0 && at <= FSize && count <= FSize - at;
    }

    uint16_t Word16(int64_t at) const
    {
        uint16_t word;
        // memcpy reads the word whatever its alignment, in the machine's byte order, which is
        // little-endian on Windows.
        std::memcpy(&word, FData + at, sizeof word);
        return word;
    }

    uint32_t Word32(int64_t at) const
    {
        uint32_t word;
        std::memcpy(&word, FData + at, sizeof word);
        return word;
    }

    void Align() { Pos = AlignUp(Pos); }

    // Reads the header at Pos and leaves Pos on the value. A zero total length or a header
    // that does not fit stops the walk and consumes nothing.
    bool ReadHeader(THeader& header)
    {
        header = THeader{};
        header.Start = Pos;
        // The total and value lengths, plus the type word in the 32-bit layout.
        const int64_t fieldsSize = FWide ? 6 : 4;
        // The entry loop sets Pos to Start plus TotalLength, so a zero length would make it read
        // the same entry forever.
        if (!Fits(Pos, fieldsSize) || Word16(Pos) == 0) {
            Stopped = true;
            return false;
        }
        header.TotalLength = Word16(Pos);
        header.ValueLength = Word16(Pos + 2);
        if (FWide)
            header.Type = Word16(Pos + 4);
        int64_t at = Pos + fieldsSize;
        if (!ReadKey(at, header.Key)) {
            Stopped = true;
            return false;
        }
        // Pos lands on the value, past the key's NUL and padding. A root header at 0 in the 32-bit
        // layout, with the 15-character key VS_VERSION_INFO, ends at 6 + 32 = 38, which aligns to
        // 40.
        Pos = AlignUp(at);
        header.Size = Pos - header.Start;
        return true;
    }

    // The value of a string block at Pos; false for an unknown type or a value that does not fit.
    bool ReadValue(const THeader& header, std::string& value) const
    {
        value.clear();
        // In the 32-bit layout, ValueLength counts 16-bit characters; in the 16-bit layout, the
        // text runs to its NUL. A zero length gives an empty value.
        if (header.Type == TypeText)
            return header.ValueLength == 0 || (FWide ? ReadWideText(header.ValueLength, value) : ReadText(Pos, value));
        if (header.Type != TypeBinary)
            return false;
        // Binary values of any other size are accepted with an empty value.
        if (header.ValueLength < 1 || header.ValueLength > 4)
            return true;
        if (!Fits(Pos, header.ValueLength))
            return false;
        uint32_t word = 0;
        // Little-endian: bytes 09 04 give 0x0409 and the text "$0409", two digits per byte.
        for (int i = header.ValueLength - 1; i >= 0; --i)
            word = word << 8 | FData[Pos + i];
        value = Format("$%.*x", header.ValueLength * 2, word);
        return true;
    }

private:
    // A NUL-terminated key in the layout's characters; at moves past the NUL.
    bool ReadKey(int64_t& at, std::string& key) const
    {
        if (!FWide) {
            if (!ReadText(at, key))
                return false;
            // Skips the key and its NUL.
            at += static_cast<int64_t>(key.size()) + 1;
            return true;
        }
        std::u16string wide;
        for (;; at += 2) {
            if (!Fits(at, 2))
                return false;
            const char16_t c = Word16(at);
            if (c == 0)
                break;
            wide += c;
        }
        // Steps past the NUL character.
        at += 2;
        key = AnsiFromUtf16(wide);
        return true;
    }

    bool ReadText(int64_t at, std::string& text) const
    {
        if (!Fits(at, 0))
            return false;
        const auto* start = FData + at;
        // The NUL is looked for only within the data, so a text without one fails instead of
        // running past the end.
        const auto* nul = static_cast<const uint8_t*>(std::memchr(start, 0, static_cast<size_t>(FSize - at)));
        if (nul == nullptr)
            return false;
        text.assign(reinterpret_cast<const char*>(start), static_cast<size_t>(nul - start));
        return true;
    }

    bool ReadWideText(uint16_t length, std::string& text) const
    {
        if (!Fits(Pos, int64_t{length} * 2))
            return false;
        std::u16string wide(length, u'\0');
        // Copied rather than cast, so a position that is not on a 2-byte boundary still reads
        // correctly; the text ends at the first NUL character inside the value.
        std::memcpy(&wide[0], FData + Pos, wide.size() * 2);
        const size_t nul = wide.find(u'\0');
        if (nul != std::u16string::npos)
            wide.resize(nul);
        text = AnsiFromUtf16(wide);
        return true;
    }

    const uint8_t* FData;
    int64_t FSize;
    bool FWide;
};

TUltraVersionBlock::TUltraVersionBlock(const void* data, size_t size)
{
    Walk(data, size);
}

void TUltraVersionBlock::Walk(const void* data, size_t size)
{
    // Data that does not start on a 4-byte boundary is refused, since every block position is
    // aligned relative to its start.
    if (reinterpret_cast<uintptr_t>(data) % 4 != 0)
        throw EAssertionFailed("Assertion failed (Modules\\RevoZuzeve\\UltraOsSystem, line 669)");
    const auto* bytes = static_cast<const uint8_t*>(data);
    // The 32-bit layout has a type word (0 or 1) where the 16-bit layout's key begins.
    if (size < 6)
        return;
    uint16_t layoutWord;
    std::memcpy(&layoutWord, bytes + 4, sizeof layoutWord);
    TWalker walker(bytes, size, layoutWord < 2);

    THeader root;
    TUltraFixedFileInfo fixed;
    // Reads further only when the root has the key VS_VERSION_INFO and a value that is exactly one
    // fixed info lying within the data.
    if (!walker.ReadHeader(root) || root.Key != "VS_VERSION_INFO" || root.ValueLength != sizeof fixed ||
        !walker.Fits(walker.Pos, sizeof fixed))
        return;
    std::memcpy(&fixed, bytes + walker.Pos, sizeof fixed);
    FFixedFileInfo = fixed;
    // A wrong signature skips every child block, but the fixed info is still kept.
    if (fixed.Signature != FixedInfoSignature)
        walker.Stopped = true;
    walker.Pos += sizeof fixed;
    walker.Align();

    const int64_t rootEnd = root.Start + root.TotalLength;
    // A child with any other key ends the walk. Each child's own value is skipped before its
    // children are read.
    while (!walker.Stopped && walker.Pos < rootEnd) {
        THeader child;
        if (!walker.ReadHeader(child))
            break;
        walker.Pos += child.ValueLength;
        if (child.Key == "StringFileInfo")
            ReadStringTables(walker, child.Start + child.TotalLength);
        else if (child.Key == "VarFileInfo")
            ReadTranslation(walker, child.Start + child.TotalLength);
        else
            break;
    }

    // A flag counts only when its bit is set in both FileFlags and FileFlagsMask.
    for (const TFlagBit& flagBit : FlagBits)
        if ((fixed.FileFlags & fixed.FileFlagsMask & flagBit.Bit) != 0)
            FFileFlags.insert(flagBit.Flag);
    SelectTable();
}

void TUltraVersionBlock::ReadStringTables(TWalker& walker, int64_t end)
{
    while (!walker.Stopped && walker.Pos < end) {
        THeader table;
        if (!walker.ReadHeader(table))
            return;
        // A string table has no value and an eight-digit key: "12345678" splits into 0x1234 and
        // 0x5678.
        if (table.ValueLength != 0 || table.Key.size() != 8) {
            walker.Stopped = true;
            return;
        }
        const auto number = static_cast<int32_t>(FTables.size());
        FTables.push_back({HexWord(table.Key.substr(0, 4)), HexWord(table.Key.substr(4))});

        const int64_t tableEnd = table.Start + table.TotalLength;
        while (!walker.Stopped && walker.Pos < tableEnd) {
            THeader entry;
            std::string value;
            if (!walker.ReadHeader(entry))
                return;
            if (!walker.ReadValue(entry, value)) {
                walker.Stopped = true;
                return;
            }
            // Jumps by the entry's own length rather than by the value just read, so any padding
            // after the value is skipped.
            walker.Pos = entry.Start + entry.TotalLength;
            walker.Align();
            FEntries.push_back({entry.Key + "=" + value, number});
        }
    }
}

void TUltraVersionBlock::ReadTranslation(TWalker& walker, int64_t end)
{
    THeader translation;
    if (!walker.ReadHeader(translation))
        return;
    if (translation.Key == "Translation") {
        // Each translation is one 32-bit word; trailing bytes short of four are ignored.
        const int64_t count = translation.ValueLength / 4;
        if (!walker.Fits(walker.Pos, count * 4)) {
            walker.Stopped = true;
            return;
        }
        for (int64_t i = 0; i < count; ++i)
            FTranslations.push_back(walker.Word32(walker.Pos + i * 4));
    }
    // Further children of the block are not read.
    walker.Pos = end;
    walker.Align();
}

void TUltraVersionBlock::SelectTable()
{
    FSelectedEntries.clear();
    // Rebuilt from FEntries on each call, pairing each matching text with its table.
    for (const TUltraVersionEntry& entry : FEntries)
        if (entry.Table == SelectedTable())
            FSelectedEntries.push_back({entry.Text, FTables[static_cast<size_t>(SelectedTable())]});
}

std::string TUltraVersionBlock::GetValue(TUltraVersionKey key) const
{
    const std::string keyText = VersionKeyText(key);
    for (const TUltraSelectedEntry& entry : FSelectedEntries) {
        const size_t equals = entry.Text.find('=');
        // Key names compare with ASCII letter case folded. The first matching entry wins, and an
        // absent key gives an empty text.
        if (TUltraText::CompareText(entry.Text.substr(0, equals), keyText) == 0)
            return entry.Text.substr(equals + 1);
    }
    return {};
}
