// TGXS reader against hostile sources and documents: pipes behind file URL
// forms, links, devices, huge and sparse files, odd names, documents built to
// exhaust memory or the trace, byte-order marks, credentials in URLs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "log_capture.h"
#include "loopback_http_server.h"
#include "process_state.h"
#include "tgxs/tgxs_reader.h"

namespace fs = std::filesystem;
using tgxs_test::LoopbackHttpServer;
using velumi::tgxs::GetTgxsData;
using velumi::tgxs::TgxsReader;
using velumi::tgxs::TgxsStatus;

namespace {

const char kDoc[] = R"({"title":"T","items":[{"page":1,"text":{"plain":"p"}}]})";

void WriteFile(const fs::path &path, const std::string &text) { std::ofstream(path, std::ios::binary) << text; }

// Percent-encodes every byte but unreserved ones and "/".
std::string Escape(const std::string &path) {
    std::string out;
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.') {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

class TgxsHostileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test_support::NewTempFolder("velumi-tgxs-hostile");
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override {
        // A reader still blocked on a pipe is released before the folder goes.
        for (const auto &e : fs::directory_iterator(dir_))
            if (e.is_fifo()) {
                const int fd = ::open(e.path().c_str(), O_RDWR | O_NONBLOCK);
                if (fd >= 0) ::close(fd);
            }
        fs::remove_all(dir_);
    }

    // Reads `source` with a watchdog: a reader that blocks on a pipe is
    // released after 5 s (by opening the pipe's other end) and the test fails.
    TgxsStatus ReadGuarded(const std::string &source) {
        std::atomic<bool> done{false};
        std::thread watchdog([&] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!done && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (done) return;
            ADD_FAILURE() << "blocked on " << source;
            for (int round = 0; round < 100 && !done; ++round) {
                const int fd = ::open((dir_ / "fifo").c_str(), O_RDWR | O_NONBLOCK);
                if (fd >= 0) ::close(fd);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
        TgxsStatus status;
        {
            TgxsReader r(source.c_str());
            status = r.status();
        }
        done = true;
        watchdog.join();
        return status;
    }

    fs::path dir_;
};

TEST_F(TgxsHostileTest, FileUrlsNamingAPipeInEveryFormAreRefusedAtOnce) {
    ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    const std::string p = (dir_ / "fifo").string();
    for (const std::string &source : {p, "file://" + p, "file://" + p + "?x", "file://" + p + "#x",
             "file://" + p + "?a=1#b", "file://localhost" + p, "file://LOCALHOST" + p + "?x", "file://127.0.0.1" + p,
             "file://127.0.0.1" + Escape(p) + "#frag"}) {
        SCOPED_TRACE(source);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(ReadGuarded(source), TgxsStatus::kNotRegularFile);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    }
}

TEST_F(TgxsHostileTest, FileUrlsAreReadAsLibcurlWouldNameTheFile) {
    const fs::path doc = dir_ / "doc.json";
    WriteFile(doc, kDoc);
    for (const std::string &source : {"file://" + doc.string() + "?x=1", "file://" + doc.string() + "#top",
             "file://localhost" + doc.string(), "file://127.0.0.1" + Escape(doc.string())}) {
        TgxsReader r(source.c_str());
        EXPECT_EQ(r.status(), TgxsStatus::kOk) << source;
        EXPECT_EQ(r.title(), "T") << source;
    }
    // Another host, no path, and an escaped NUL that would cut the path short.
    for (const std::string &source :
        {"file://example.org" + doc.string(), std::string("file://"), "file://" + doc.string() + "%00.png"}) {
        TgxsReader r(source.c_str());
        EXPECT_EQ(r.status(), TgxsStatus::kFetchFailed) << source;
    }
}

// Every kind of thing a path or file URL may name, and what the reader answers.
TEST_F(TgxsHostileTest, PathsAndFileUrlsToEveryKindOfFile) {
    const fs::path doc = dir_ / "doc.json";
    WriteFile(doc, kDoc);
    ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    fs::create_symlink(doc, dir_ / "link to doc");
    fs::create_symlink(dir_ / "fifo", dir_ / "link to fifo");
    fs::create_symlink(dir_ / "absent", dir_ / "dangling");
    fs::create_symlink("/etc/shadow", dir_ / "link to shadow");
    fs::create_directory(dir_ / "a folder.json");
    WriteFile(dir_ / "nom à espaces\n二.json", kDoc);
    {
        // A sparse file far beyond the size limit: refused by its size, unread.
        const int fd = ::open((dir_ / "sparse.json").c_str(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, off_t(1) << 40), 0);
        ::close(fd);
    }
    WriteFile(dir_ / "unreadable.json", kDoc);
    ::chmod((dir_ / "unreadable.json").c_str(), 0);
    const bool root = ::geteuid() == 0;
    struct Case {
        fs::path path;
        TgxsStatus status;
    } cases[] = {
        {doc, TgxsStatus::kOk},
        {dir_ / "link to doc", TgxsStatus::kOk},
        {dir_ / "nom à espaces\n二.json", TgxsStatus::kOk},
        {dir_ / "fifo", TgxsStatus::kNotRegularFile},
        {dir_ / "link to fifo", TgxsStatus::kNotRegularFile},
        {dir_ / "dangling", TgxsStatus::kFetchFailed},
        {dir_ / "link to shadow", root ? TgxsStatus::kInvalidJson : TgxsStatus::kFetchFailed},
        {dir_ / "a folder.json", TgxsStatus::kNotRegularFile},
        {dir_ / "sparse.json", TgxsStatus::kTooLarge},
        {dir_ / "unreadable.json", root ? TgxsStatus::kOk : TgxsStatus::kFetchFailed},
        {"/dev/null", TgxsStatus::kNotRegularFile},
        {"/dev/zero", TgxsStatus::kNotRegularFile},
        {"/dev/tty", TgxsStatus::kFetchFailed},  // no terminal here, or not a regular file
        {"/proc/self/mem", TgxsStatus::kFetchFailed},
    };
    for (const Case &c : cases) {
        for (const std::string &source : {c.path.string(), "file://" + Escape(c.path.string())}) {
            SCOPED_TRACE(source);
            const TgxsStatus status = ReadGuarded(source);
            if (c.path == "/dev/tty" || c.path == "/proc/self/mem") EXPECT_NE(status, TgxsStatus::kOk);
            else EXPECT_EQ(status, c.status) << velumi::tgxs::TgxsStatusText(status);
        }
    }
    EXPECT_TRUE(fs::exists(doc)) << "the source is never removed";
}

TEST_F(TgxsHostileTest, ItemsKeptAndTraceLinesAreBounded) {
    using velumi::tgxs::kTgxsMaxItems;
    using velumi::tgxs::kTgxsMaxTypeLines;
    std::string doc = "{\"junk\":[[1],[2]],\"items\":[";
    const size_t total = kTgxsMaxItems + 5;
    for (size_t i = 0; i < total; ++i) doc += std::string(i ? "," : "") + "{\"page\":\"" + std::to_string(i) + "\"}";
    doc += "]}";
    LogCapture capture;
    TgxsReader r;
    ASSERT_TRUE(r.Parse(doc.data(), doc.size()));
    EXPECT_EQ(static_cast<size_t>(r.itemCount()), kTgxsMaxItems);
    EXPECT_EQ(r.itemsInDocument(), total);
    EXPECT_FALSE(r.root().isMember("junk")) << "values under unknown keys are dropped";
    EXPECT_EQ(capture.Count("is not a 32-bit integer"), kTgxsMaxTypeLines);
    EXPECT_TRUE(capture.Contains(std::to_string(kTgxsMaxItems - kTgxsMaxTypeLines) + " more wrongly typed values"));
    EXPECT_TRUE(capture.Contains("10000 items kept, 5 more ignored"));

    const fs::path path = dir_ / "many.json";
    WriteFile(path, doc);
    const size_t before = capture.Lines().size();
    EXPECT_EQ(GetTgxsData(path.c_str()), 0);
    int dumpLines = 0;
    const auto lines = capture.Lines();
    for (size_t i = before; i < lines.size(); ++i) dumpLines += lines[i].rfind("TGXS ", 0) == 0;
    EXPECT_EQ(dumpLines, velumi::tgxs::kTgxsMaxDumpLines);
    EXPECT_LE(lines.size() - before, static_cast<size_t>(velumi::tgxs::kTgxsMaxDumpLines + kTgxsMaxTypeLines + 8));
}

TEST_F(TgxsHostileTest, MillionsOfEmptyItemsAreWalkedNotKept) {
    std::string doc = "{\"items\":[";
    for (int i = 0; i < 1000000; ++i) doc += i ? ",{}" : "{}";
    doc += "]}";
    TgxsReader r;
    ASSERT_TRUE(r.Parse(doc.data(), doc.size()));
    EXPECT_EQ(static_cast<size_t>(r.itemCount()), velumi::tgxs::kTgxsMaxItems);
    EXPECT_EQ(r.itemsInDocument(), 1000000u);
    // Truncated or malformed past the kept items is still invalid.
    doc.resize(doc.size() - 1);
    EXPECT_FALSE(r.Parse(doc.data(), doc.size()));
    EXPECT_EQ(r.status(), TgxsStatus::kInvalidJson);
    for (const std::string bad : {"{\"items\":[{}, {} {}]}", "{\"x\":[1,]}", "{\"x\":\"\\q\"}", "{\"x\":tru}",
             "{\"x\" 1}", "{\"x\":1,}", "{/* open", "{\"items\":[{\"page\":1.2.3}]}"}) {
        EXPECT_FALSE(r.Parse(bad.data(), bad.size())) << bad;
        EXPECT_EQ(r.status(), TgxsStatus::kInvalidJson) << bad;
    }
    const std::string commented = "// c\n{/* a */\"title\" /* b */: \"T\" // d\n}";
    EXPECT_TRUE(r.Parse(commented.data(), commented.size()));
    EXPECT_EQ(r.title(), "T");
    const std::string escapedKey = R"({"\u0074itle":"E","items":[{"t\u0065xt":{"plain":"\u00e9"}}]})";
    ASSERT_TRUE(r.Parse(escapedKey.data(), escapedKey.size()));
    EXPECT_EQ(r.title(), "E");
    ASSERT_EQ(r.itemCount(), 1);
    EXPECT_EQ(r.text(0).plain, "\xC3\xA9");
}

TEST_F(TgxsHostileTest, AByteOrderMarkIsAccepted) {
    const std::string doc = std::string("\xEF\xBB\xBF") + kDoc;
    TgxsReader fromMemory;
    EXPECT_TRUE(fromMemory.Parse(doc.data(), doc.size()));
    EXPECT_EQ(fromMemory.title(), "T");
    WriteFile(dir_ / "bom.json", doc);
    TgxsReader fromFile((dir_ / "bom.json").c_str());
    EXPECT_EQ(fromFile.status(), TgxsStatus::kOk);
    EXPECT_EQ(fromFile.itemCount(), 1);
}

TEST_F(TgxsHostileTest, UrlCredentialsAreNeverTraced) {
    LoopbackHttpServer server({{"/doc.json", {200, kDoc}}, {"/doc.json?q=a@b", {200, kDoc}}});
    const std::string port = std::to_string(server.port());
    LogCapture capture;
    for (const std::string &source :
        {"http://alice:s3cr3t@127.0.0.1:" + port + "/doc.json", "http://alice:s3cr3t@127.0.0.1:" + port + "/absent",
            "ftp://alice:s3cr3t@127.0.0.1:" + std::to_string(tgxs_test::UnusedLoopbackPort()) + "/doc.json",
            std::string("gopher://alice:s3cr3t@127.0.0.1/x"), "HTTP://s3cr3t@127.0.0.1:" + port + "/doc.json?q=a@b"}) {
        EXPECT_EQ(GetTgxsData(source.c_str()), 0);
    }
    for (const auto &line : capture.Lines()) {
        EXPECT_EQ(line.find("s3cr3t"), std::string::npos) << line;
        EXPECT_EQ(line.find("alice"), std::string::npos) << line;
    }
    EXPECT_TRUE(capture.Contains("TGXS source : http://127.0.0.1:" + port + "/doc.json"));
    EXPECT_TRUE(capture.Contains("TGXS source : HTTP://127.0.0.1:" + port + "/doc.json?q=a@b"));
    EXPECT_TRUE(capture.Contains("unsupported URL scheme - gopher://127.0.0.1/x"));
}

}  // namespace
