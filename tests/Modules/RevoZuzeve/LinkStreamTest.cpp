/*
 * Tests the binary record format that TUltraStream and the link classes write and read, in memory
 * and in files. MemoryRecord wraps a TMemoryStream in a stream component and keeps a raw pointer
 * to it for inspection. AppendInteger and AppendString build expected or hostile bytes by hand.
 * The tests cover exact layouts, round trips through class names, unknown classes, bad lengths,
 * deep nesting and the text index signature. They also check how SaveToFile and OpenWrite treat
 * bad names, refused writes, locked files and a full disk.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#endif

#include "FileSystem.h"
#include "LinkTestNodes.h"
#include "ScratchDirectory.h"
#include "UltraClassManager.h"
#include "UltraLibrary.h"
#include "UltraLinkStream.h"
#include "UltraLinkTextIndex.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A stream component over memory, holding what was written.
struct MemoryRecord {
    TUltraStream stream{nullptr};
    // Points into the memory stream that the component owns after OpenStream, so it stays usable
    // while that stream stays open.
    TMemoryStream* memory;

    explicit MemoryRecord(Bytes bytes = {})
    {
        auto owned = std::make_unique<TMemoryStream>(std::move(bytes));
        memory = owned.get();
        stream.OpenStream(std::move(owned));
    }
    const Bytes& Written() const { return memory->Bytes(); }
    void Rewind() { memory->SetPosition(0); }
};

void AppendInteger(Bytes& bytes, int32_t value)
{
    // Four bytes, lowest first: 1024 gives 00 04 00 00, and -1 gives FF FF FF FF.
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> shift));
}

void AppendString(Bytes& bytes, const std::string& text)
{
    // A four-byte length followed by the raw bytes, with no terminator.
    AppendInteger(bytes, static_cast<int32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
}

std::string ReadFileText(const std::string& fileName)
{
    std::ifstream file(fileName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteFileText(const std::string& fileName, const std::string& text)
{
    std::ofstream(fileName, std::ios::binary) << text;
}

class LinkStream : public ::testing::Test {
protected:
    // Every test body runs while this library object exists.
    TUltraLibrary library;
};

} // namespace

TEST_F(LinkStream, NodeRecordsAreByteExact)
{
    TUltraLinkObject node(nullptr);
    node.Sorted = false;
    node.Add(new TUltraLinkObject(&node));
    MemoryRecord record;
    node.SaveToStream(record.stream);
    // One node record: a leading 1, SequenceNo 0, LastSequenceNo 1 and child count 1. Then comes
    // the child's class name as length 16 plus its letters, then the child's own record: 1,
    // SequenceNo 1, LastSequenceNo 0 and no children.
    const Bytes expected = {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 16, 0, 0, 0,
                            'T', 'U', 'l', 't', 'r', 'a', 'L', 'i', 'n', 'k', 'O', 'b', 'j', 'e', 'c', 't',
                            1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(record.Written(), expected);

    MemoryRecord leaf;
    TUltraLinkObject empty(nullptr);
    empty.SequenceNo = 7;
    empty.LastSequenceNo = -2;
    empty.SaveToStream(leaf.stream);
    Bytes sixteen;
    // A childless node writes just four words, sixteen bytes: 1, its SequenceNo, its
    // LastSequenceNo and a count of 0.
    for (int32_t value : {1, 7, -2, 0})
        AppendInteger(sixteen, value);
    EXPECT_EQ(leaf.Written(), sixteen);
}

TEST_F(LinkStream, ModulesAndIndexItemsAddTheirOwnFields)
{
    TUltraLinkModule module(nullptr);
    MemoryRecord moduleRecord;
    module.SaveToStream(moduleRecord.stream);
    Bytes expected;
    // A module writes the four node words followed by two more, both 1 for a new module.
    for (int32_t value : {1, 0, 0, 0, 1, 1})
        AppendInteger(expected, value);
    EXPECT_EQ(moduleRecord.Written(), expected);

    TUltraLinkTextIndexItem item(nullptr);
    item.Text = "key";
    item.Id = 0xFFFFFFFF;
    MemoryRecord itemRecord;
    item.SaveToStream(itemRecord.stream);
    expected.clear();
    AppendString(expected, "key");
    // The item writes its text and Id ahead of the node words, and Id 0xFFFFFFFF comes out as the
    // signed word -1.
    for (int32_t value : {-1, 1, 0, 0, 0})
        AppendInteger(expected, value);
    EXPECT_EQ(itemRecord.Written(), expected);
}

TEST_F(LinkStream, TreeSurvivesARoundTrip)
{
    TUltraLinkObject root(nullptr);
    root.Sorted = false;
    auto* module = new TUltraLinkModule(&root);
    root.Add(module);
    module->Add(new TUltraItemObject(module));
    auto* item = new TUltraLinkTextIndexItem(&root);
    item->Text = "\xC4\xE3\xBA\xC3";  // two GBK characters
    item->Id = 17;
    root.Add(item);
    root.LastSequenceNo = 40;
    MemoryRecord record;
    root.SaveToStream(record.stream);
    record.Rewind();

    TUltraLinkObject copy(nullptr);
    copy.Sorted = false;
    // LoadFromStream replaces this child, and the counter shows it does so without calling
    // OnDeleteItem.
    copy.Add(new TUltraLinkObject(&copy));  // dropped by the load
    int deletes = 0;
    copy.OnDeleteItem = [&](TUltraLinkObject*, int) { ++deletes; };
    copy.LoadFromStream(record.stream);
    EXPECT_EQ(deletes, 0);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_STREQ(copy.Items(0)->ClassName(), "TUltraLinkModule");
    EXPECT_EQ(copy.Items(0)->Count(), 1);
    EXPECT_EQ(copy.Items(0)->Items(0)->SequenceNo, 1);
    const auto* loadedItem = dynamic_cast<TUltraLinkTextIndexItem*>(copy.Items(1));
    ASSERT_NE(loadedItem, nullptr);
    EXPECT_EQ(loadedItem->Text, item->Text);
    EXPECT_EQ(loadedItem->Id, 17u);
    EXPECT_TRUE(loadedItem->OnDeleteItem) << "handlers are handed to loaded children";
    // LastSequenceNo comes back as 40 instead of being recounted, so the next add gets 41.
    EXPECT_EQ(copy.LastSequenceNo, 40);
    copy.Add(new TUltraLinkObject(&copy));
    EXPECT_EQ(copy.Items(2)->SequenceNo, 41);
}

TEST_F(LinkStream, UnknownClassStopsTheNodeButKeepsWhatCameBefore)
{
    Bytes bytes;
    // The outer record claims three children and LastSequenceNo 3. The first class name is given
    // in lower case, the second is unknown, and the third child is never reached.
    for (int32_t value : {1, 0, 3, 3})
        AppendInteger(bytes, value);
    AppendString(bytes, "tultralinkobject");  // found letter case aside
    for (int32_t value : {1, 1, 0, 0})
        AppendInteger(bytes, value);
    AppendString(bytes, "TNotRegistered");
    AppendString(bytes, "TUltraLinkObject");
    for (int32_t value : {1, 3, 0, 0})
        AppendInteger(bytes, value);
    MemoryRecord record(bytes);
    TUltraLinkObject node(nullptr);
    node.LoadFromStream(record.stream);
    // Loading stops at the unknown name but keeps the child already read and the counters from the
    // header.
    EXPECT_EQ(node.Count(), 1);
    EXPECT_EQ(node.LastSequenceNo, 3);
}

TEST_F(LinkStream, HostileLengthsAndTruncationStayInsideTheData)
{
    const struct {
        const char* name;
        Bytes bytes;
        std::string expected;
    } cases[] = {
        {"negative length", {0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b'}, ""},
        {"length past the end", {100, 0, 0, 0, 'a', 'b'}, "ab"},
        {"zero byte ends the text", {3, 0, 0, 0, 'a', 0, 'b'}, "a"},
        {"short length word", {3, 0}, ""},
    };
    for (const auto& c : cases) {
        MemoryRecord record(c.bytes);
        // A negative length reads nothing, and a length past the end reads what is there. A zero
        // byte ends the text early, and a length word cut to two bytes gives an empty string.
        EXPECT_EQ(record.stream.ReadString(), c.expected) << c.name;
    }

    Bytes huge;
    AppendInteger(huge, 20000);
    huge.resize(huge.size() + 20000, 'x');
    MemoryRecord cut(huge);
    // Reading stops at 16384 bytes, and the position shows the other 3616 are left unread, not
    // skipped.
    EXPECT_EQ(cut.stream.ReadString().size(), 16384u);
    EXPECT_EQ(cut.memory->Position(), 4 + 16384);

    MemoryRecord longText;
    longText.stream.WriteString(std::string(2000, 'y'));
    // Writing stops at 1024 bytes, and the length word says 1024, not 2000.
    EXPECT_EQ(longText.Written().size(), 4u + 1024u);
    EXPECT_EQ(longText.Written()[1], 4);  // 1024 = 0x400

    TUltraStream closed(nullptr);
    // A component with no stream open reads 0 and an empty string, and Close reports false.
    EXPECT_EQ(closed.ReadInteger(), 0);
    EXPECT_EQ(closed.ReadString(), "");
    EXPECT_FALSE(closed.Close());
}

TEST_F(LinkStream, DeeplyNestedRecordsLoadOnlyToTheNestingLimit)
{
    Bytes bytes;
    const int depth = TUltraStream::MaxNesting + 50;
    for (int level = 0; level < depth; ++level) {
        // Every level claims one child named TUltraLinkObject, so the data nests MaxNesting + 50
        // deep. The walk below counts how many levels were actually built.
        for (int32_t value : {1, 0, 0, 1})
            AppendInteger(bytes, value);
        AppendString(bytes, "TUltraLinkObject");
    }
    MemoryRecord record(bytes);
    TUltraLinkObject root(nullptr);
    root.LoadFromStream(record.stream);
    int levels = 0;
    for (TUltraLinkObject* node = &root; node->Count() > 0; node = node->Items(0))
        ++levels;
    EXPECT_EQ(levels, TUltraStream::MaxNesting);
}

TEST_F(LinkStream, TextIndexLoadsOnlyUnderItsExactSignature)
{
    TUltraLinkTextIndex index(nullptr);
    index.AddItem(1, "kept");
    Bytes bytes;
    // A lower-case signature is rejected, and the index keeps its entry.
    AppendString(bytes, "ultralinktextindex");
    for (int32_t value : {1, 0, 0, 0})
        AppendInteger(bytes, value);
    MemoryRecord wrongCase(bytes);
    index.LoadFromStream(wrongCase.stream);
    EXPECT_EQ(index.Count(), 1);

    MemoryRecord saved;
    index.SaveToStream(saved.stream);
    saved.Rewind();
    TUltraLinkTextIndex copy(nullptr);
    copy.LoadFromStream(saved.stream);
    // The saved entry is found regardless of letter case.
    EXPECT_EQ(copy.IndexOfText("KEPT"), 0);
}

TEST_F(LinkStream, ModuleWithIndexKeepsAndRebuildsItsTextIndex)
{
    // A module that indexes its children under their own texts.
    class TIndexedModule : public TUltraLinkModule {
    public:
        using TUltraLinkModule::TUltraLinkModule;
        std::pair<uint32_t, std::string> GetIndexKey(const TUltraLinkObject* child) const override
        {
            // Each child is indexed under its sequence number and text, so the index puts alpha
            // before beta although beta arrived first.
            return {static_cast<uint32_t>(child->SequenceNo), static_cast<const TUltraLinkTextIndexItem*>(child)->Text};
        }
    };
    TIndexedModule module(nullptr);
    module.Sorted = false;
    module.IndexDisabled = false;
    for (const char* text : {"beta", "alpha"}) {
        auto* child = new TUltraLinkTextIndexItem(&module);
        child->Text = text;
        module.Add(child);
    }
    EXPECT_EQ(module.TextIndex()->IndexOfText("alpha"), 0);
    EXPECT_EQ(module.TextIndex()->IndexOfText("beta"), 1);
    // Child 0 of the unsorted module is beta, the first added, and deleting it also drops its
    // entry from the text index.
    module.Delete(0);
    EXPECT_LT(module.TextIndex()->IndexOfText("beta"), 0);

    MemoryRecord record;
    module.SaveToStream(record.stream);
    record.Rewind();
    TIndexedModule copy(nullptr);
    copy.LoadFromStream(record.stream);
    EXPECT_FALSE(copy.IndexDisabled);
    // IndexDisabled comes back off, and the loaded index holds only the one remaining child.
    EXPECT_EQ(copy.TextIndex()->Count(), 1);
    EXPECT_EQ(copy.TextIndex()->IndexOfText("ALPHA"), 0);
}

TEST_F(LinkStream, FilesRoundTripAndAMissingFileLoadsNothing)
{
    const TScratchDirectory scratch;
    const std::string name = scratch.PathOf("link-records.dat");
    TUltraLinkObject node(nullptr);
    node.Sorted = false;
    node.Add(new TUltraLinkModule(&node));
    EXPECT_TRUE(node.SaveToFile(name));
    TUltraLinkObject loaded(nullptr);
    loaded.LoadFromFile(name);
    ASSERT_EQ(loaded.Count(), 1);
    EXPECT_EQ(loaded.LastSequenceNo, 1);

    // Loading a missing file neither creates it nor touches the node's children or counters.
    TUltraLinkObject* const child = loaded.Items(0);
    loaded.LastSequenceNo = 7;
    const std::string missing = scratch.PathOf("missing.dat");
    loaded.LoadFromFile(missing);
    EXPECT_FALSE(FileExists(missing));
    EXPECT_EQ(loaded.Count(), 1);
    EXPECT_EQ(loaded.Items(0), child);
    EXPECT_EQ(loaded.LastSequenceNo, 7);
    EXPECT_EQ(scratch.Names(), (std::vector<std::string>{"link-records.dat"}));

    TUltraStream stream(nullptr);
    EXPECT_FALSE(stream.OpenWrite(""));
    EXPECT_FALSE(stream.OpenWrite(scratch.Path()));  // a directory cannot be a file
}

TEST_F(LinkStream, SaveReplacesTheFileAndLeavesNothingElse)
{
    const TScratchDirectory scratch;
    const std::string name = scratch.PathOf("records.dat");
    WriteFileText(name, std::string(500, 'o'));
    TUltraLinkObject node(nullptr);
    EXPECT_TRUE(node.SaveToFile(name));
    // An empty node's record is 16 bytes, so none of the old 500 bytes survive past it, and the
    // listing shows no leftover second file.
    EXPECT_EQ(ReadFileText(name).size(), 16u) << "the old, longer content is gone";
    EXPECT_EQ(scratch.Names(), (std::vector<std::string>{"records.dat"}));
}

TEST_F(LinkStream, ANameWithoutBaseNameIsRefusedAndTheFileKept)
{
    const TScratchDirectory scratch;
    WriteFileText(scratch.PathOf(".dat"), "old");
    TUltraLinkObject node(nullptr);
    // A name that is only an extension, the bare directory path from PathOf("") and an empty
    // string are each refused, and the existing .dat keeps its content.
    for (const std::string& name : {scratch.PathOf(".dat"), scratch.PathOf(""), std::string()})
        EXPECT_FALSE(node.SaveToFile(name)) << name;
    EXPECT_EQ(ReadFileText(scratch.PathOf(".dat")), "old");
    EXPECT_EQ(scratch.Names(), (std::vector<std::string>{".dat"}));
}

TEST_F(LinkStream, AStreamThatRefusesWritesIsNoticed)
{
    // Takes the first bytes it is given, then refuses everything.
    class TFullStream : public TMemoryStream {
    public:
        int64_t Write(const void* buffer, int64_t count) override
        {
            // Accepts bytes until the stream holds 20 in total, then returns 0. The 52-byte node
            // record outgrows that, which sets WriteFailed.
            const int64_t room = std::min<int64_t>(count, 20 - Size());
            return room > 0 ? TMemoryStream::Write(buffer, room) : 0;
        }
    };
    TUltraLinkObject node(nullptr);
    node.Sorted = false;
    node.Add(new TUltraLinkObject(&node));
    TUltraStream full(nullptr);
    full.OpenStream(std::make_unique<TFullStream>());
    node.SaveToStream(full);
    EXPECT_TRUE(full.WriteFailed());

    MemoryRecord roomy;
    node.SaveToStream(roomy.stream);
    EXPECT_FALSE(roomy.stream.WriteFailed());
    roomy.stream.OpenStream(std::make_unique<TFullStream>());
    EXPECT_FALSE(roomy.stream.WriteFailed()) << "a new stream starts clean";
}

#ifdef _WIN32
TEST_F(LinkStream, ATargetThatCannotBeReplacedIsReportedAndKept)
{
    const TScratchDirectory scratch;
    const std::string name = scratch.PathOf("in-use.dat");
    WriteFileText(name, "old");
    // Another reader holds the file and lets nobody write, rename or delete it.
    const HANDLE reader = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    TUltraLinkObject node(nullptr);
    // The save fails. After the reader closes, the old content and the single file name show
    // nothing was replaced or left behind.
    EXPECT_FALSE(node.SaveToFile(name));
    CloseHandle(reader);
    EXPECT_EQ(ReadFileText(name), "old");
    EXPECT_EQ(scratch.Names(), (std::vector<std::string>{"in-use.dat"}));
}
#else
TEST_F(LinkStream, AFullDiskLeavesThePreviousFileWhole)
{
    const TScratchDirectory scratch;
    const std::string name = scratch.PathOf("records.dat");
    WriteFileText(name, "old");
    TUltraLinkObject node(nullptr);
    node.Sorted = false;
    // Twenty items of 1000 characters make a record over 20000 bytes, far past the 4096-byte limit
    // set below.
    for (int i = 0; i < 20; ++i) {
        auto* item = new TUltraLinkTextIndexItem(&node);
        item->Text = std::string(1000, 'x');
        node.Add(item);
    }
    // Files may grow to 4 KB only: writes beyond fail as on a full disk.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = node.SaveToFile(name);
    // The limit and handler are restored before any check, so the assertions and the retry below
    // run under the usual limits.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadFileText(name), "old");
    EXPECT_EQ(scratch.Names(), (std::vector<std::string>{"records.dat"}));
    EXPECT_TRUE(node.SaveToFile(name)) << "with room the same save succeeds";
    EXPECT_GT(ReadFileText(name).size(), 20000u);
}
#endif

#ifdef _WIN32
TEST_F(LinkStream, OpenWriteCreatesAMissingDirectoryChain)
{
    // Three nested directories that do not exist yet, all of which OpenWrite must create.
    const std::string dir = ::testing::TempDir() + "chain\\of\\folders";
    const std::string name = dir + "\\records.dat";
    TUltraStream stream(nullptr);
    ASSERT_TRUE(stream.OpenWrite(name));
    stream.WriteInteger(5);
    EXPECT_TRUE(stream.Close());
    EXPECT_TRUE(FileExists(name));
    // Only the file is removed; the created directories stay under the temp directory.
    DeleteFileAt(name);
}
#endif
