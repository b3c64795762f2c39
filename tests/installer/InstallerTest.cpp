// The installer as users and the upgrade helper run it: a real Vokaro-Setup.exe in real folders,
// with the files, the Start-menu shortcut and the Apps-list entry it leaves checked through the
// platform, a real running client replaced, and the wizard driven through its windows.

#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Handle.h"
#include "ScratchFolder.h"
#include "TestFiles.h"
#include "TestProcess.h"
#include "Version.h"

namespace {

const std::string SetupPath = SETUP_EXE_PATH;
const std::string BuiltProgram = VOKARO_EXE_PATH;
const std::string HelperPath = UPGRADER_EXE_PATH;
// Exactly what the upgrade helper passes to a setup program.
const std::string HelperSwitches = "/VERYSILENT /SUPPRESSMSGBOXES /LOG /NOCANCEL /NORESTART /RESTARTEXITCODE=0";
const char UninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vokaro";
const DWORD RunTimeout = 120000;

std::string ShellFolder(int folder)
{
    char path[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, folder, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

std::string ShortcutPath() { return ShellFolder(CSIDL_PROGRAMS) + "\\Vokaro.lnk"; }

bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void WriteWholeFile(const std::string& path, const std::string& content)
{
    TScopedHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    ASSERT_TRUE(file.IsValid() && ::WriteFile(file.Get(), content.data(), static_cast<DWORD>(content.size()),
                                                &written, nullptr));
}

// A value of the installer's Apps-list entry; empty when it is not there.
std::string UninstallValue(const char* name)
{
    char value[1024] = {};
    DWORD size = sizeof(value) - 1;
    if (RegGetValueA(HKEY_CURRENT_USER, UninstallKey, name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return {};
    return value;
}

// The program a shortcut starts; empty when the shortcut cannot be read.
std::string ShortcutTarget(const std::string& shortcut)
{
    CoInitialize(nullptr);
    std::string target;
    IShellLinkA* link = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                   reinterpret_cast<void**>(&link)))) {
        IPersistFile* file = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            std::wstring wide(shortcut.begin(), shortcut.end());
            char path[MAX_PATH] = {};
            if (SUCCEEDED(file->Load(wide.c_str(), STGM_READ)) && SUCCEEDED(link->GetPath(path, MAX_PATH, nullptr, 0)))
                target = path;
            file->Release();
        }
        link->Release();
    }
    CoUninitialize();
    return target;
}

// Files under folder, as paths relative to it, sorted.
void ListFiles(const std::string& folder, const std::string& prefix, std::vector<std::string>& files)
{
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((folder + prefix + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..")
            continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ListFiles(folder, prefix + name + "\\", files);
        else
            files.push_back(prefix + name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

// The log a bare /LOG writes.
std::string DefaultLogPath()
{
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    return std::string(temp) + "Vokaro-Setup.log";
}

// A UTF-16 log's text.
std::wstring ReadLog(const std::string& path)
{
    const std::string bytes = ReadTextFile(path);
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
}

std::string FolderOf(const std::string& path) { return path.substr(0, path.find_last_of("\\/") + 1); }

struct TVisibleWindowSearch {
    DWORD ProcessId;
    bool Found;
};

BOOL CALLBACK MatchVisibleWindow(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<TVisibleWindowSearch*>(parameter);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == search->ProcessId && IsWindowVisible(window))
        search->Found = true;
    return !search->Found;
}

// A setup or uninstall program started with a command line as it stands, unquoted switches
// and all, the way the upgrade helper and the Apps list start them.
class TSetupRun {
public:
    explicit TSetupRun(const std::string& commandLine) : FProcess(TCommandLine{commandLine, {}}) {}

    DWORD Id() const { return FProcess.Id(); }
    bool Ended(DWORD timeout) const { return FProcess.WaitForExit(timeout); }

    // Waits for the end; the exit code, or STILL_ACTIVE when it did not end in time.
    DWORD Finish()
    {
        return FProcess.Started() && Ended(RunTimeout) ? FProcess.ExitCode() : STILL_ACTIVE;
    }

    // Waits for the end while watching for any visible window of the run; true when one showed.
    bool FinishShowedWindow()
    {
        while (FProcess.Started() && !Ended(20)) {
            if (FindVisibleWindow())
                return true;
        }
        return false;
    }

private:
    bool FindVisibleWindow() const
    {
        TVisibleWindowSearch search = {FProcess.Id(), false};
        EnumWindows(MatchVisibleWindow, reinterpret_cast<LPARAM>(&search));
        return search.Found;
    }

    TTestProcess FProcess;
};

class Installer : public ::testing::Test {
protected:
    void SetUp() override { RemoveInstallation(); }
    void TearDown() override { RemoveInstallation(); }

    static void RemoveInstallation()
    {
        RegDeleteTreeA(HKEY_CURRENT_USER, UninstallKey);
        DeleteFileA(ShortcutPath().c_str());
    }

    // A silent install into folder by the helper's switches; the exit code.
    static DWORD InstallSilently(const std::string& folder)
    {
        return TSetupRun("\"" + SetupPath + "\" " + HelperSwitches + " /D=" + folder).Finish();
    }

    // The client started from folder, once its main window is up.
    static void StartClient(const std::string& folder, std::unique_ptr<TTestProcess>& client)
    {
        client = std::make_unique<TTestProcess>(folder + "\\Vokaro.exe", std::vector<std::string>{});
        const DWORD id = client->Id();
        ASSERT_TRUE(WaitUntil([id] { return FindProcessWindow("TfmLirraClient", id) != nullptr; }, 30000))
            << "the installed client shows no main window";
    }

    static void ExpectInstalledIn(const std::string& folder)
    {
        EXPECT_EQ(ReadTextFile(folder + "\\Vokaro.exe"), ReadTextFile(BuiltProgram));
        EXPECT_FALSE(FileExists(folder + "\\Vokaro.exe.new"));
        std::vector<std::string> built, installed;
        ListFiles(FolderOf(BuiltProgram), "Skins\\", built);
        ListFiles(folder + "\\", "Skins\\", installed);
        EXPECT_EQ(installed, built);
        for (const std::string& file : built)
            EXPECT_EQ(ReadTextFile(folder + "\\" + file), ReadTextFile(FolderOf(BuiltProgram) + file)) << file;
        EXPECT_EQ(UninstallValue("InstallLocation"), folder);
        EXPECT_EQ(UninstallValue("DisplayName"), "Vokaro");
        EXPECT_EQ(UninstallValue("DisplayVersion"), VOKARO_VERSION_TEXT);
        EXPECT_EQ(UninstallValue("UninstallString"), "\"" + folder + "\\Uninstall.exe\"");
        EXPECT_TRUE(FileExists(folder + "\\Uninstall.exe"));
        EXPECT_EQ(lstrcmpiA(ShortcutTarget(ShortcutPath()).c_str(), (folder + "\\Vokaro.exe").c_str()), 0)
            << ShortcutTarget(ShortcutPath());
    }
};

TEST_F(Installer, SilentInstallByTheHelperSwitchesShowsNothingAndLogs)
{
    TScratchFolder scratch;
    const std::string folder = scratch.Path() + "Vokaro";
    DeleteFileA(DefaultLogPath().c_str());

    TSetupRun setup("\"" + SetupPath + "\" " + HelperSwitches + " /D=" + folder);
    EXPECT_FALSE(setup.FinishShowedWindow()) << "a silent install showed a window";
    EXPECT_EQ(setup.Finish(), 0u);
    ExpectInstalledIn(folder);

    const std::string expected = std::string("Installed Vokaro ") + VOKARO_VERSION_TEXT + " in " + folder;
    EXPECT_NE(ReadLog(DefaultLogPath()).find(std::wstring(expected.begin(), expected.end())), std::wstring::npos)
        << "no log at " << DefaultLogPath();
}

TEST_F(Installer, LogGoesToTheFileNamed)
{
    TScratchFolder scratch;
    const std::string folder = scratch.Path() + "Vokaro";
    const std::string logFolder = scratch.Path() + "log folder";
    ASSERT_TRUE(CreateDirectoryA(logFolder.c_str(), nullptr));
    const std::string log = logFolder + "\\setup.log";

    EXPECT_EQ(TSetupRun("\"" + SetupPath + "\" /VERYSILENT /LOG=\"" + log + "\" /D=" + folder).Finish(), 0u);
    const std::string text = ReadTextFile(log);
    ASSERT_GE(text.size(), 2u) << "no log at " << log;
    EXPECT_EQ(text.substr(0, 2), "\xFF\xFE") << "the log is UTF-16 with its byte-order mark";
    EXPECT_TRUE(FileExists(folder + "\\Vokaro.exe"));
}

TEST_F(Installer, ABusyProgramFileFailsTheSilentInstallAndStaysAsItWas)
{
    TScratchFolder scratch;
    const std::string folder = scratch.Path() + "Vokaro";
    ASSERT_EQ(InstallSilently(folder), 0u);
    const std::string older = ReadTextFile(BuiltProgram) + "older";
    WriteWholeFile(folder + "\\Vokaro.exe", older);
    {
        // Held as a running program holds its file: readable, not writable, not replaceable.
        TScopedHandle busy(CreateFileA((folder + "\\Vokaro.exe").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(busy.IsValid());
        EXPECT_EQ(InstallSilently(folder), 2u) << "a failed install must not end with success";
    }
    EXPECT_EQ(ReadTextFile(folder + "\\Vokaro.exe"), older);
    EXPECT_FALSE(FileExists(folder + "\\Vokaro.exe.new"));
    EXPECT_NE(ReadLog(DefaultLogPath()).find(L"仍在运行，未作任何改动"), std::wstring::npos)
        << "the log does not say why";
}

TEST_F(Installer, UpgradeFromTheClientsFolderReplacesTheRunningClientAndKeepsUserFiles)
{
    TScratchFolder scratch;
    const std::string folder = scratch.Path() + "Vokaro";
    ASSERT_EQ(InstallSilently(folder), 0u);
    // An older client: other bytes, still a program that runs.
    WriteWholeFile(folder + "\\Vokaro.exe", ReadTextFile(BuiltProgram) + std::string(4096, 'o'));
    WriteWholeFile(folder + "\\Settings.ini", "[General]\r\nClientWidth=640\r\n");
    WriteWholeFile(folder + "\\notes.txt", "mine");
    // The helper runs the downloaded setup from the client's folder, and the Apps list may not
    // know that folder.
    const std::string setupCopy = folder + "\\Vokaro-Setup-new.exe";
    ASSERT_TRUE(CopyFileA(SetupPath.c_str(), setupCopy.c_str(), FALSE));
    RemoveInstallation();
    std::unique_ptr<TTestProcess> client;
    StartClient(folder, client);

    EXPECT_EQ(TSetupRun("\"" + setupCopy + "\" " + HelperSwitches).Finish(), 0u);
    EXPECT_TRUE(client->WaitForExit(5000));
    EXPECT_EQ(client->ExitCode(), 0u) << "the client was not ended through its Exit command";
    ExpectInstalledIn(folder);
    EXPECT_EQ(ReadTextFile(folder + "\\Settings.ini"), "[General]\r\nClientWidth=640\r\n");
    EXPECT_EQ(ReadTextFile(folder + "\\notes.txt"), "mine");
}

// The window of the running client started from program, or null.
HWND FindClientOf(const std::string& program)
{
    for (HWND window = FindWindowExA(nullptr, nullptr, "TfmLirraClient", nullptr); window != nullptr;
         window = FindWindowExA(nullptr, window, "TfmLirraClient", nullptr)) {
        DWORD id = 0;
        GetWindowThreadProcessId(window, &id);
        TScopedHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
        char image[MAX_PATH] = {};
        DWORD size = MAX_PATH;
        if (process.IsValid() && QueryFullProcessImageNameA(process.Get(), 0, image, &size)
            && lstrcmpiA(image, program.c_str()) == 0)
            return window;
    }
    return nullptr;
}

TEST_F(Installer, TheUpgradeHelperRunsTheDownloadedSetupAndRestartsTheNewClient)
{
    TScratchFolder scratch;
    const std::string folder = scratch.Path() + "Vokaro";
    const std::string program = folder + "\\Vokaro.exe";
    ASSERT_EQ(InstallSilently(folder), 0u);
    WriteWholeFile(program, ReadTextFile(BuiltProgram) + std::string(4096, 'o'));
    // What the client's download leaves for the helper, and the helper started as the client
    // starts it once it has ended.
    const std::string setup = folder + "\\Vokaro-Setup-" + VOKARO_VERSION_TEXT + ".exe";
    ASSERT_TRUE(CopyFileA(SetupPath.c_str(), (setup + ".uTMP").c_str(), FALSE));
    EXPECT_EQ(TSetupRun("\"" + HelperPath + "\" " + program + " +" + HelperSwitches + "1").Finish(), 0u);

    HWND client = nullptr;
    EXPECT_TRUE(WaitUntil([&] { return (client = FindClientOf(program)) != nullptr; }, 30000))
        << "the helper did not start the new client";
    ExpectInstalledIn(folder);
    EXPECT_FALSE(FileExists(setup));
    EXPECT_FALSE(FileExists(setup + ".uTMP"));
    if (client != nullptr) {
        PostMessageA(client, WM_COMMAND, 102, 0);
        EXPECT_TRUE(WaitUntil([&] { return FindClientOf(program) == nullptr; }, 30000));
    }
}

TEST_F(Installer, DefaultsToTheUsersProgramsFolderAndUninstallsSilentlyWhileTheClientRuns)
{
    const std::string folder = ShellFolder(CSIDL_LOCAL_APPDATA) + "\\Programs\\Vokaro";
    ASSERT_EQ(TSetupRun("\"" + SetupPath + "\" /S").Finish(), 0u);
    ExpectInstalledIn(folder);
    WriteWholeFile(folder + "\\Settings.ini", "[General]\r\n");
    WriteWholeFile(folder + "\\notes.txt", "mine");
    std::unique_ptr<TTestProcess> client;
    StartClient(folder, client);

    // As the Apps list does it. The uninstaller goes on from a copy of itself, so its end is
    // seen in the folder.
    ASSERT_EQ(TSetupRun(UninstallValue("QuietUninstallString")).Finish(), 0u);
    EXPECT_TRUE(WaitUntil([&] { return !FileExists(folder + "\\Uninstall.exe"); }, RunTimeout));
    EXPECT_TRUE(client->WaitForExit(5000));
    EXPECT_EQ(client->ExitCode(), 0u);
    EXPECT_FALSE(FileExists(folder + "\\Vokaro.exe"));
    EXPECT_FALSE(FileExists(folder + "\\Settings.ini"));
    EXPECT_FALSE(FileExists(folder + "\\Skins\\Full"));
    EXPECT_FALSE(FileExists(ShortcutPath()));
    EXPECT_EQ(UninstallValue("DisplayName"), "");
    EXPECT_EQ(ReadTextFile(folder + "\\notes.txt"), "mine");
    RemoveFolder(folder);
}

// The visible check box on the wizard's current page, or null.
HWND FindCheckBox(HWND wizard)
{
    for (HWND page = FindWindowExA(wizard, nullptr, "#32770", nullptr); page != nullptr;
         page = FindWindowExA(wizard, page, "#32770", nullptr)) {
        for (HWND button = FindWindowExA(page, nullptr, "Button", nullptr); button != nullptr;
             button = FindWindowExA(page, button, "Button", nullptr)) {
            const LONG type = GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK;
            if (IsWindowVisible(button) && (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX))
                return button;
        }
    }
    return nullptr;
}

// Counts of white and of dark pixels in the band of the window's client area that starts at its
// top and is height pixels high, as the screen shows it.
struct TBandPixels {
    int White = 0;
    int Dark = 0;
};

TBandPixels CaptureTopBand(HWND window, int height)
{
    RECT client = {};
    GetClientRect(window, &client);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    const int width = client.right;
    TBandPixels pixels;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    // A client area and a band height are never negative.
    const auto rows = static_cast<UINT>(height);
    std::vector<RGBQUAD> colours(static_cast<size_t>(width) * rows);
    if (width > 0 && GetDIBits(memory, bitmap, 0, rows, colours.data(), &info, DIB_RGB_COLORS) == height) {
        for (const RGBQUAD& colour : colours) {
            const int light = colour.rgbRed + colour.rgbGreen + colour.rgbBlue;
            pixels.White += light >= 3 * 250;
            pixels.Dark += light < 3 * 100;
        }
    }
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// The wizard's own language switch: English on any system, and an id it has no texts for leaves
// the system's language (Chinese here). Cancelled on its first page, it installs nothing.
TEST_F(Installer, LanguageSwitchChoosesTheWizardsLanguage)
{
    const struct {
        const char* Switch;
        const wchar_t* Caption;
        const wchar_t* InstallButton;
    } cases[] = {
        {"/LANG=1033", L"Vokaro Setup", L"&Install"},
        {"/LANG=1049", L"Vokaro 安装", L"安装(&I)"},
    };
    for (const auto& language : cases) {
        SCOPED_TRACE(language.Switch);
        TScratchFolder scratch;
        const std::string folder = scratch.Path() + "Vokaro";
        TSetupRun setup("\"" + SetupPath + "\" " + language.Switch + " /D=" + folder);
        HWND wizard = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (wizard = FindProcessWindow("#32770", setup.Id())) != nullptr
                                           && IsWindowVisible(wizard); }, 30000));
        wchar_t caption[256] = {};
        GetWindowTextW(wizard, caption, 255);
        EXPECT_NE(std::wstring(caption).find(language.Caption), std::wstring::npos) << "caption";
        wchar_t button[64] = {};
        GetWindowTextW(GetDlgItem(wizard, IDOK), button, 63);
        EXPECT_EQ(std::wstring(button), language.InstallButton);

        PostMessageA(wizard, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        EXPECT_EQ(setup.Finish(), 1u);
        EXPECT_FALSE(FileExists(folder + "\\Vokaro.exe"));
    }
}

TEST_F(Installer, InteractiveWizardSpeaksTheSystemsChineseIgnoresCancelWhenToldAndInstalls)
{
    TScratchFolder scratch;
    const std::string folder = scratch.Path() + "Vokaro";
    TSetupRun setup("\"" + SetupPath + "\" /NOCANCEL /D=" + folder);
    HWND wizard = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (wizard = FindProcessWindow("#32770", setup.Id())) != nullptr
                                       && IsWindowVisible(wizard); }, 30000));
    wchar_t caption[256] = {};
    GetWindowTextW(wizard, caption, 255);
    EXPECT_NE(std::wstring(caption).find(L"Vokaro 安装"), std::wstring::npos) << "not the Chinese wizard";
    // The page's white header band carries its title in dark text, on the screen.
    TBandPixels header;
    EXPECT_TRUE(WaitUntil([&] { header = CaptureTopBand(wizard, 50); return header.White > 2000 && header.Dark > 50; },
                          10000))
        << "header band: " << header.White << " white and " << header.Dark << " dark pixels";

    // Told /NOCANCEL, the wizard goes on when cancelled: else it would end with code 1 and no
    // installation.
    SendMessageA(wizard, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    // The folder page: its default button installs.
    PostMessageA(wizard, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    // The finish page offers to start the client; the box is unticked as a user would.
    HWND runBox = nullptr;
    WaitUntil([&] { return (runBox = FindCheckBox(wizard)) != nullptr || setup.Ended(0); }, RunTimeout);
    ASSERT_NE(runBox, nullptr) << "the wizard ended before its finish page, with code " << setup.Finish();
    SendMessageA(runBox, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageA(runBox, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    PostMessageA(wizard, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);

    EXPECT_EQ(setup.Finish(), 0u);
    ExpectInstalledIn(folder);
}

} // namespace
