/*
 * Tests two download checks with fixed inputs. IsSafeDownloadName is run against a table of names
 * a server might send: reserved device names with and without extensions, forbidden characters,
 * and trailing dots or spaces. IsPortableExecutable is run against a minimal image built by hand,
 * then against variants with a changed length, a moved or overflowing header offset, an HTML page,
 * a short buffer and a null pointer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DownloadRules.h"

// Device names count only as the whole name or the part before the dot, so CONSOLE.dll and
// COM10.txt are accepted while con.txt and lpt9.dat are refused; a tab is refused but 0x7f is
// accepted.
TEST(DownloadRules, FileNamesFromServers)
{
    const struct {
        const char* name;
        bool safe;
    } cases[] = {
        {"app.exe", true},    {"setup_1.0.3.27.exe", true}, {"readme", true},     {"CONSOLE.dll", true},
        {"COM10.txt", true},  {"%3F.txt", true},            {"", false},          {".", false},
        {"..", false},        {"CON", false},               {"con.txt", false},   {"Nul", false},
        {"AUX.exe", false},   {"PRN", false},               {"COM1", false},      {"lpt9.dat", false},
        {"a\tb", false},      {"a\x7f" "b", true},          {"a<b", false},       {"a>b", false},
        {"a:b", false},       {"a\"b", false},              {"a|b", false},       {"a?b", false},
        {"a*b", false},       {"a\\b", false},              {"a/b", false},       {"name.", false},
        {"name ", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSafeDownloadName(c.name), c.safe) << c.name;
}

TEST(DownloadRules, ExecutableImageHeads)
{
    std::vector<uint8_t> image(512, 0);
    image[0] = 'M';
    image[1] = 'Z';
    image[0x3C] = 0x80;
    image[0x80] = 'P';
    image[0x81] = 'E';
    EXPECT_TRUE(IsPortableExecutable(image.data(), image.size()));

    // The signature must lie where the header says, with room for the file header after it.
    EXPECT_FALSE(IsPortableExecutable(image.data(), 0x80 + 23));
    // 24 bytes past the offset are the 4 signature bytes plus the 20-byte file header of the
    // format, so 23 falls one byte short.
    EXPECT_TRUE(IsPortableExecutable(image.data(), 0x80 + 24));
    std::vector<uint8_t> moved = image;
    // Moving the offset to 0x84 points at zero bytes, so no signature is found even though P and E
    // are still at 0x80.
    moved[0x3C] = 0x84;
    EXPECT_FALSE(IsPortableExecutable(moved.data(), moved.size()));
    // An offset that would wrap past the end of the bytes.
    moved[0x3C] = 0xFC;
    // The four offset bytes read little-endian as 0xFFFFFFFC; adding 24 in 32 bits would wrap to
    // 20, which lies inside the buffer.
    moved[0x3D] = moved[0x3E] = moved[0x3F] = 0xFF;
    EXPECT_FALSE(IsPortableExecutable(moved.data(), moved.size()));
    std::vector<uint8_t> html(512, ' ');
    const char page[] = "<html><body>Please log in</body></html>";
    std::copy(page, page + sizeof page - 1, html.begin());
    EXPECT_FALSE(IsPortableExecutable(html.data(), html.size()));
    // 63 bytes end before the last byte of the offset field at 0x3C..0x3F, so the offset can't
    // even be read.
    EXPECT_FALSE(IsPortableExecutable(image.data(), 63));
    EXPECT_FALSE(IsPortableExecutable(nullptr, 0));
}
