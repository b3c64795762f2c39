#pragma once
// The raw version-resource block of an executable file: a walk over its nested blocks that
// keeps the fixed file information, the string tables and the translation list.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The string values that can be asked for, with their key texts.
enum class TUltraVersionKey : uint8_t {
    Comments = 1,
    CompanyName,
    FileDescription,
    FileVersion,
    InternalName,
    LegalCopyright,
    LegalTradeMarks,
    OriginalFilename,
    ProductName,
    ProductVersion,
    SpecialBuild,
    PrivateBuild
};

const char* VersionKeyText(TUltraVersionKey key);

enum class TUltraFileFlag : uint8_t { Debug, InfoInferred, Patched, PreRelease, PrivateBuild, SpecialBuild };
using TUltraFileFlags = std::set<TUltraFileFlag>;

// The 52-byte fixed part of the version data.
struct TUltraFixedFileInfo {
    uint32_t Signature;
    uint32_t StrucVersion;
    uint32_t FileVersionMS;
    uint32_t FileVersionLS;
    uint32_t ProductVersionMS;
    uint32_t ProductVersionLS;
    uint32_t FileFlagsMask;
    uint32_t FileFlags;
    uint32_t FileOS;
    uint32_t FileType;
    uint32_t FileSubtype;
    uint32_t FileDateMS;
    uint32_t FileDateLS;
};

struct TUltraVersionTable {
    uint16_t Language;
    uint16_t CodePage;

    bool operator==(const TUltraVersionTable& other) const
    {
        return Language == other.Language && CodePage == other.CodePage;
    }
};

// One string value as "key=value", with the number of the table it came from.
struct TUltraVersionEntry {
    std::string Text;
    int32_t Table;
};

// One string value of the selected table, with that table's language and code page.
struct TUltraSelectedEntry {
    std::string Text;
    TUltraVersionTable Table;
};

class TUltraVersionBlock {
public:
    // Walks size bytes of version data; data must start on a 4-byte boundary. The walk reads
    // nothing outside those bytes, whatever the lengths inside them say.
    TUltraVersionBlock(const void* data, size_t size);

    // The value of key in the selected table, or empty.
    std::string GetValue(TUltraVersionKey key) const;

    // Null when the data has no valid root.
    const TUltraFixedFileInfo* FixedFileInfo() const { return FFixedFileInfo ? &*FFixedFileInfo : nullptr; }
    const TUltraFileFlags& FileFlags() const { return FFileFlags; }
    const std::vector<TUltraVersionEntry>& Entries() const { return FEntries; }
    const std::vector<TUltraVersionTable>& Tables() const { return FTables; }
    // Low 16 bits language, high 16 bits code page.
    const std::vector<uint32_t>& Translations() const { return FTranslations; }
    // Values always come from the first string table.
    int32_t SelectedTable() const { return 0; }
    const std::vector<TUltraSelectedEntry>& SelectedEntries() const { return FSelectedEntries; }

protected:
    TUltraVersionBlock() = default;
    void Walk(const void* data, size_t size);

private:
    class TWalker;
    void ReadStringTables(TWalker& walker, int64_t end);
    void ReadTranslation(TWalker& walker, int64_t end);
    void SelectTable();

    std::optional<TUltraFixedFileInfo> FFixedFileInfo;
    TUltraFileFlags FFileFlags;
    std::vector<TUltraVersionEntry> FEntries;
    std::vector<TUltraVersionTable> FTables;
    std::vector<uint32_t> FTranslations;
    std::vector<TUltraSelectedEntry> FSelectedEntries;
};
