/*
 * Builds a small site in a temporary directory, starts the score server on it and requests a table
 * of paths, comparing status, body and headers. The same server then gets a form post, to show
 * that serving files leaves the endpoints working.
 */
#include "tests/support/ScoreServerProcess.h"
#include "tests/support/TempDirectory.h"

#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>

namespace {

// Replaces any existing file. Binary mode keeps the bytes as given, and the temporary stream
// closes the file at the end of the statement, before the server can read it.
void write(const std::filesystem::path& file, const std::string& content) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

// The web build's folder served beside the endpoints: its files with their types, the gzip copy to a client
// that takes it, nothing outside the folder whichever way the path is spelt, and the posts as before.
TEST(ScoreServerWebRoot, ServesTheFolderAndNothingBesideIt) {
    support::TempDirectory temp;
    const auto site = temp.path() / "site";
    write(site / "index.html", "<!doctype html>page");
    write(site / "brackwell.js", "plain script");
    // The explicit length is needed because the first byte is zero, where a plain C string would
    // end.
    write(site / "brackwell.wasm", std::string("\0asm", 4));
    // Written after the plain file, since the server ignores a packed copy older than its
    // original. The different text shows which of the two was sent.
    write(site / "brackwell.wasm.gz", "packed wasm");
    write(site / "sub" / "index.html", "sub page");
    write(temp.path() / "secret.txt", "secret");
    // The link lies inside the site but its target does not, so only resolving it can reveal the
    // escape.
    std::filesystem::create_symlink(temp.path() / "secret.txt", site / "link.txt");
    support::ScoreServerProcess server(":memory:", site);
    httplib::Client client("127.0.0.1", server.port());

    struct Case {
        std::string path;
        bool gzip;
        int status;
        std::string body;
        std::string type;
        std::string encoding;
    };
    // The wasm file is asked for twice, and only the client that takes gzip gets the packed copy,
    // under the same content type. `/sub/../../secret.txt` reduces to `../secret.txt`, one level
    // above the site.
    const Case cases[] = {
        {"/", false, 200, "<!doctype html>page", "text/html; charset=utf-8", ""},
        {"/brackwell.js", false, 200, "plain script", "text/javascript; charset=utf-8", ""},
        {"/brackwell.wasm", false, 200, std::string("\0asm", 4), "application/wasm", ""},
        {"/brackwell.wasm", true, 200, "packed wasm", "application/wasm", "gzip"},
        {"/sub/", false, 200, "sub page", "text/html; charset=utf-8", ""},
        {"/missing.js", false, 404, "", "", ""},
        {"/../secret.txt", false, 404, "", "", ""},
        {"/%2e%2e/secret.txt", false, 404, "", "", ""},
        {"/sub/../../secret.txt", false, 404, "", "", ""},
        {"/link.txt", false, 404, "", "", ""},
    };
    for (const Case& c : cases) {
        httplib::Headers headers;
        headers.emplace("Accept-Encoding", c.gzip ? "gzip" : "identity");
        // The client would unpack a gzip body itself; the raw bytes show what was sent.
        client.set_decompress(false);
        const auto result = client.Get(c.path.c_str(), headers);
        ASSERT_TRUE(result) << c.path;
        EXPECT_EQ(result->status, c.status) << c.path;
        // The empty strings in the 404 rows are not compared. In the 200 rows an empty encoding
        // means that the header is absent.
        if (c.status == 200) {
            EXPECT_EQ(result->body, c.body) << c.path;
            EXPECT_EQ(result->get_header_value("Content-Type"), c.type) << c.path;
            EXPECT_EQ(result->get_header_value("Content-Encoding"), c.encoding) << c.path;
        }
    }

    // The empty `idApp` is accepted: for a report only the names and order of the fields count.
    const auto posted =
        client.Post("/brackwell/android/saveReport.php",
                    "idApp=&event=INIT_WELCOME&sessionId=abcdefghij0123456789&versionNumber=1.0",
                    "application/x-www-form-urlencoded");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 200);
    EXPECT_TRUE(server.readLine(std::chrono::seconds(5)).has_value());
}

} // namespace
