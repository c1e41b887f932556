#include "app/Logging.h"

#include "platform/Storage.h"
#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

namespace {

// The early buffer kept the last lines when it overflowed: the start-up's first errors were the ones lost.
TEST(Logging, TheFirstLinesBeforeTheFileOpensAreKept) {
    app::setUpLogging(false);
    for (int i = 0; i < 2500; ++i) {
        spdlog::info("early line {}.", i);
    }
    support::TempDirectory dir;
    app::attachFileLog(dir.path());
    spdlog::info("after the file opened.");
    const std::string log = platform::readFile(dir.path() / "brackwell.log").value_or("");
    EXPECT_NE(log.find("early line 0."), std::string::npos);
    EXPECT_NE(log.find("early line 1999."), std::string::npos);
    EXPECT_EQ(log.find("early line 2000."), std::string::npos);
    EXPECT_NE(log.find("500 more lines were logged before the log file opened"), std::string::npos);
    EXPECT_NE(log.find("after the file opened."), std::string::npos);
}

} // namespace
