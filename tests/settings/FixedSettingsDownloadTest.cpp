// The fixed-settings download against the fixture server: which answers replace Settings.ini.

#include <gtest/gtest.h>

#include <cstdio>

#include "FixtureServer.h"
#include "Handle.h"
#include "LirraSettings.h"
#include "MessagePump.h"
#include "TestFiles.h"

namespace {
// Every program folder starts with this Settings.ini; a ClientWidth of 500 marks settings that
// were not replaced.
const char* const OldSettings = "[General]\r\nClientWidth=500\r\n";

// Percent-encodes each byte that is not a letter or digit in uppercase hexadecimal, so "[G"
// becomes "%5BG" and "\r\n" becomes "%0D%0A".
std::string UrlEncoded(const std::string& text)
{
    std::string result;
    for (const char letter : text) {
        const auto c = static_cast<unsigned char>(letter);
        char escaped[4];
        std::snprintf(escaped, sizeof escaped, "%%%02X", c);
        result += std::isalnum(c) ? std::string(1, static_cast<char>(c)) : std::string(escaped);
    }
    return result;
}

// A site root whose "/settings/fix/settings.ini" the fixture answers with path's answer.
std::string SiteAnswering(const std::string& path)
{
    // Ending the URL with an empty x parameter makes the settings path added by the download land
    // in x's value, so the fixture still answers as path says; "/r?text=a" becomes "/r?text=a&x=".
    return FixtureUrl(path + (path.find('?') == std::string::npos ? "?x=" : "&x="));
}

std::string ServedSettings(const std::string& text)
{
    // A fixture path that answers with the given text as its body.
    return "/r?text=" + UrlEncoded(text);
}

TLirraSettingsPlaces PlacesIn(const TScratchFolder& folder)
{
    // The settings files live in the scratch folder, and the site defaults to the fixture root;
    // each test may replace the site.
    return {folder.Path(), "Settings.ini", folder.Path() + "user.ini", FixtureUrl("")};
}

// A program folder holding the old Settings.ini, and settings loaded from it.
struct TProgramFolder {
    TProgramFolder()
    {
        // Written before LoadSettings, so FixedSettings starts out with the old values.
        WriteTextFile(SettingsFile(), OldSettings);
        Settings.LoadSettings();
    }
    std::string SettingsFile() const { return Folder.Path() + "Settings.ini"; }
    std::string TemporaryFile() const { return SettingsFile() + ".tmp"; }

    // Runs the download to its end.
    void Download(const std::string& siteUrl)
    {
        Settings.Places.SiteUrl = siteUrl;
        Settings.DownloadFixedSettings();
        // A stream must exist right after the start, or the download never began; the download has
        // ended once the settings drop the stream, waited for up to 20 seconds.
        ASSERT_NE(Settings.DownloadStream(), nullptr);
        ASSERT_TRUE(PumpUntil([this] { return Settings.DownloadStream() == nullptr; }, 20000));
    }

    TScratchFolder Folder;
    TLirraSettings Settings{nullptr, PlacesIn(Folder)};
};
} // namespace

TEST(FixedSettingsDownload, A200AnswerReplacesSettingsAndReloadsGeneral)
{
    const std::string served = "[General]\r\nClientWidth=640\r\nTitleBkgndColor=zz\r\n";
    for (const std::string& path :
         {ServedSettings(served), "/redirect?count=5&to=" + UrlEncoded(ServedSettings(served))}) {
        TProgramFolder program;
        program.Download(SiteAnswering(path));
        EXPECT_EQ(ReadTextFile(program.SettingsFile()), served) << path;
        // No Settings.ini.tmp may remain after a download that succeeded.
        EXPECT_FALSE(FileIsThere(program.TemporaryFile())) << path;
        // A bad colour from the server reads as the default.
        EXPECT_EQ(program.Settings.FixedSettings()->General->ClientWidth, 640) << path;
        EXPECT_EQ(program.Settings.FixedSettings()->General->TitleBkgndColor, 0) << path;
    }
}

TEST(FixedSettingsDownload, AnyOtherEndLeavesSettingsAlone)
{
    const std::string text = "[General]\r\nClientWidth=640\r\n";
    const std::string served = ServedSettings(text);
    // The settings in chunked framing, as a server sends them with "Transfer-Encoding: chunked".
    const std::string chunked = "10\r\n[General]\r\nClien\r\n0c\r\ntWidth=640\r\n\r\n0\r\n\r\n";
    // Each site ends without an answer that can be used: a 500 status, a closed port, six
    // redirects (one more than the five accepted above), a body cut short of its stated length, a
    // chunked body whose chunks are 0x10 = 16 bytes ("[General]\r\nClien") and 0x0c = 12 bytes
    // ("tWidth=640\r\n"), a doubled length, bodies of 100000000 and 2000000 bytes, a server that
    // never answers and one that is too slow.
    for (const std::string& site : {
             FixtureUrl(""),
             SiteAnswering("/r?status=500&text=x"),
             ClosedPortUrl(""),
             SiteAnswering("/redirect?count=6&to=" + UrlEncoded(served)),
             SiteAnswering("/r?size=1000&length=2000&cut=500"),
             SiteAnswering("/r?length=none&header=Transfer-Encoding:%20chunked&text=" + UrlEncoded(chunked)),
             SiteAnswering("/r?size=500&length=500,%20500&cut=30"),
             SiteAnswering("/r?size=100000000&length=none"),
             SiteAnswering("/r?size=2000000"),
             SiteAnswering("/r?hang=1"),
             SiteAnswering("/r?size=1000&chunk=30&chunk_delay_ms=10000"),
         }) {
        TProgramFolder program;
        // A one-second timeout makes the hanging and slow answers fail quickly; with
        // chunk_delay_ms=10000 a single gap between chunks already exceeds it.
        program.Settings.DownloadTimeout = 1000;
        program.Download(site);
        EXPECT_EQ(ReadTextFile(program.SettingsFile()), OldSettings) << site;
        EXPECT_FALSE(FileIsThere(program.TemporaryFile())) << site;
        EXPECT_EQ(program.Settings.FixedSettings()->General->ClientWidth, 500) << site;
    }
}

TEST(FixedSettingsDownload, AsksForTheSettingsFileAsThePlainClient)
{
    ResetFixtureRequests();
    TProgramFolder program;
    program.Download(FixtureUrl(""));
    const std::string requests = FixtureRequests();
    // rfind from position 0 checks that the request begins with this HTTP/1.0 line for the fixed
    // path.
    EXPECT_EQ(requests.rfind("GET /settings/fix/settings.ini HTTP/1.0\r\n", 0), 0u) << requests;
    EXPECT_NE(requests.find("\r\nAccept: */*\r\n"), std::string::npos) << requests;
    EXPECT_NE(requests.find("\r\nUser-Agent: Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1; GTB5; Mozilla/4.0 "
                            "(compatible; MSIE 6.0; Windows NT 5.1; SV1) ;  VokaroShell 1.0; .NET CLR 2.0.50727; "
                            ".NET CLR 3.0.04506.648; .NET CLR 3.5.21022; .NET CLR 1.1.4322)\r\n"),
              std::string::npos)
        << requests;
}

TEST(FixedSettingsDownload, AnUnfinishedDownloadLeavesItsFileForTheNextStart)
{
    TScratchFolder folder;
    const std::string temporary = folder.Path() + "Settings.ini.tmp";
    TLirraSettingsPlaces places = PlacesIn(folder);
    places.SiteUrl = SiteAnswering("/r?size=100000&chunk=1000&chunk_delay_ms=100");
    {
        TLirraSettings settings(nullptr, places);
        settings.DownloadFixedSettings();
        // The file is the download's alone while it runs: its progress shows in the stream.
        ASSERT_TRUE(PumpUntil([&] { return settings.DownloadStream()->Position() >= 1000; }));
        // Freed while the server still sends: no completion, a partial file stays.
    }
    PumpFor(300);
    // Pumping after the settings object is freed lets any late writes land; the temporary file
    // then holds some but not all of the 100000 bytes, and Settings.ini was never created.
    const size_t partial = ReadTextFile(temporary).size();
    EXPECT_GT(partial, 0u);
    EXPECT_LT(partial, 100000u);
    EXPECT_FALSE(FileIsThere(folder.Path() + "Settings.ini"));

    // The next start deletes it before it downloads again.
    places.SiteUrl = SiteAnswering("/r?hang=1");
    // A server that never answers keeps this download running, so its state right after the start
    // can be inspected; a stream size of 0 shows that the earlier partial bytes did not carry
    // over.
    TLirraSettings settings(nullptr, places);
    settings.DownloadFixedSettings();
    PumpFor(200);
    EXPECT_TRUE(FileIsThere(temporary));
    ASSERT_NE(settings.DownloadStream(), nullptr);
    EXPECT_EQ(settings.DownloadStream()->Size(), 0);
    EXPECT_NE(settings.HttpClient(), nullptr);
    EXPECT_TRUE(settings.HttpClient()->Busy());

    // Downloading again while one runs starts over.
    settings.Places.SiteUrl = SiteAnswering(ServedSettings("[General]\r\nClientHeight=99\r\n"));
    // The second call replaces the hanging request, and ClientHeight 99 shows that the new answer
    // is the one applied.
    settings.DownloadFixedSettings();
    ASSERT_TRUE(PumpUntil([&] { return settings.DownloadStream() == nullptr; }));
    EXPECT_EQ(settings.FixedSettings()->General->ClientHeight, 99);
}

TEST(FixedSettingsDownload, TheTemporaryFileBelongsToOneDownload)
{
    TProgramFolder program;
    ResetFixtureRequests();
    {
        // Another copy of the program downloading: it holds Settings.ini.tmp for itself.
        const TScopedHandle other(CreateFileA(program.TemporaryFile().c_str(), GENERIC_WRITE, 0, nullptr,
                                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        // Opened with share mode 0, so no other open of the file can succeed while this handle
        // lives.
        ASSERT_TRUE(other.IsValid());
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(other.Get(), "theirs", 6, &written, nullptr));
        program.Settings.Places.SiteUrl = SiteAnswering(ServedSettings("[General]\r\nClientWidth=640\r\n"));
        program.Settings.DownloadFixedSettings();
        // With the temporary file held elsewhere, the download does not start: there is no stream,
        // no client, and no request reaches the fixture.
        EXPECT_EQ(program.Settings.DownloadStream(), nullptr);
        EXPECT_EQ(program.Settings.HttpClient(), nullptr);
    }
    EXPECT_EQ(FixtureRequests(), "");
    // The other holder's bytes and the old settings stay as they were.
    EXPECT_EQ(ReadTextFile(program.TemporaryFile()), "theirs");
    EXPECT_EQ(ReadTextFile(program.SettingsFile()), OldSettings);

    // While this copy downloads, nobody else gets in.
    program.Settings.Places.SiteUrl = SiteAnswering("/r?hang=1");
    program.Settings.DownloadFixedSettings();
    ASSERT_NE(program.Settings.DownloadStream(), nullptr);
    const TScopedHandle intruder(CreateFileA(program.TemporaryFile().c_str(), GENERIC_READ,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // Even read access with every share flag fails with a sharing violation, so the download's own
    // stream holds the temporary file exclusively.
    EXPECT_FALSE(intruder.IsValid());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
}
