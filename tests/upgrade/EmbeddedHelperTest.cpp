// The client carries the helper it was built with.

#include <gtest/gtest.h>

#include "InternetUtilsWin.h"
#include "Stream.h"
#include "TestFiles.h"
#include "TestProcess.h"

TEST(EmbeddedHelper, ResourceHoldsTheBuiltHelper)
{
    // Loaded as a data file, so only its resources are mapped and none of its code runs.
    const HMODULE client = LoadLibraryExA(VOKARO_EXE_PATH, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(client, nullptr);
    TMemoryStream stream;
    EXPECT_TRUE(ResourceToStream(client, "UPHELPER", "UPHELPER", &stream));
    FreeLibrary(client);
    const std::string helper = ReadTextFile(UPGRADER_EXE_PATH);
    ASSERT_FALSE(helper.empty());
    // The resource must equal the built helper file byte for byte.
    EXPECT_TRUE(std::string(stream.Bytes().begin(), stream.Bytes().end()) == helper);
}
