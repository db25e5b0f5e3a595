/*
 * Exercises the program's calls to outside services: the analytics post, machine id, web address
 * opening, clipboard and the JSON configuration that sets their endpoints. Most tests write a
 * value into the shared KVAppConfig, or reload it from config.json, then call a NativeInterface
 * object and compare the returned text with what reached the far side. The far side is a loopback
 * socket served by a second thread, or a lambda that records its argument. Shared configuration
 * and hooks outlive a test, so the fixture puts them back after each one. A collector's request
 * text may be read once its thread is joined, which request() does first.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "base/SGEndAsked.h"
#include "support/SGNotAFile.h"
#include "services/KVAppConfig.h"
#include "services/NativeInterface.h"
#include "base/SGString.h"
#include "support/SGFileUtils.h"
#include "platform/SGSystemServices.h"

#include "LoopbackListener.h"

namespace {

// Each test may change the shared configuration freely, because the fixture copies it beforehand
// and assigns the copy back afterwards.
class NativeInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override { m_saved = KVAppConfig::shared(); }
    void TearDown() override
    {
        KVAppConfig::shared() = m_saved;
        // The opener and writer installed by tests are lambdas that capture locals of the test
        // body by reference. Emptying both hooks here keeps a later call from reaching variables
        // that are gone.
        NativeInterface::setUrlOpener({});
        NativeInterface::setClipboardWriter({});
    }
    KVAppConfig m_saved;
};

TEST_F(NativeInterfaceTest, FormValuesAreEscaped)
{
    struct Case {
        const char* raw;
        const char* escaped;
    };
    // A space becomes %20 and not a plus sign, and a real plus becomes %2B, so the two stay
    // distinct. Text outside ASCII is escaped byte by byte: the two bytes C3 A9 give %C3%A9.
    // Underscore and hyphen pass unchanged.
    const Case cases[] = {{"qv_event_startgame", "qv_event_startgame"},
                          {"a&b=c", "a%26b%3Dc"},
                          {"two words+plus", "two%20words%2Bplus"},
                          {"UA-12345678-1", "UA-12345678-1"},
                          {"\xC3\xA9", "%C3%A9"},
                          {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(NativeInterface::escapeFormValue(c.raw), c.escaped);
    }
}

TEST_F(NativeInterfaceTest, PageViewBodyHasTheFieldsInOrder)
{
    // The id holds an ampersand to show that values are escaped before they are joined: raw, it
    // would begin a new field, and here it arrives as id%26x. A negative number keeps its sign
    // right after the label, so -1 gives diff-1.
    EXPECT_EQ(NativeInterface::pageViewBody("UA-12345678-1", "id&x", "qv_event_runturn", 3, -1, 7, 120),
              "v=1&t=pageview&tid=UA-12345678-1&cid=id%26x&dp=qv_event_runturn&cd1=lvl3&cd2=diff-1&cd3=gid7"
              "&cd4=turn120");
}

TEST_F(NativeInterfaceTest, TheMachineIdComesFromTheVolumeTheGuidOrTheFallback)
{
    const std::string fallback = "12345678901234567890123456";
    struct Case {
        const char* name;
        std::optional<uint32_t> serial;
        const char* guid;
        const char* id;
    };
    // The serial wins over the guid when both are present, as in the first row. It is printed as a
    // signed 32-bit decimal: 0x1234 is 4660, while 0x80000001 has its top bit set and reads as
    // -2147483647. An empty guid counts as absent, which leaves the fallback.
    const Case cases[] = {
        {"a serial", 0x1234u, "{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0}", "ZoDEviv4660"},
        {"a serial with its top bit set", 0x80000001u, "", "ZoDEviv-2147483647"},
        {"no serial: the guid without its braces", std::nullopt, "{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0}",
         "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"},
        {"neither", std::nullopt, "", "12345678901234567890123456"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NativeInterface::machineIdFrom(c.serial, c.guid, fallback), c.id);
    }
    // On this machine: the same identifier every time it is asked.
    NativeInterface first;
    // Copied into a std::string, so the comparison below doesn't depend on how long the first
    // object's returned string lives.
    const std::string id = first.machineId()->getCString();
    EXPECT_FALSE(id.empty());
    NativeInterface second;
    EXPECT_EQ(second.machineId()->getCString(), id);
    const std::string guid = sg::SGSystemServices::hardwareProfileGuid();
    // A machine may have no guid, and then the shape isn't checked. A present one has 36
    // characters between two braces, hence 38.
    if (!guid.empty()) {
        EXPECT_EQ(guid.size(), 38u);
        EXPECT_EQ(guid.front(), '{');
        EXPECT_EQ(guid.back(), '}');
    }
    // The fallback is configuration: 26 digits, or the default stands.
    EXPECT_EQ(KVAppConfig::parse(R"({"machineIdFallback":"11111111111111111111111111"})").machineIdFallback,
              "11111111111111111111111111");
    // The value "12ab" is refused for its form, and the parsed configuration keeps the same
    // fallback as a default-constructed one.
    EXPECT_EQ(KVAppConfig::parse(R"({"machineIdFallback":"12ab"})").machineIdFallback, KVAppConfig().machineIdFallback);
    EXPECT_EQ(KVAppConfig().machineIdFallback.size(), 26u);
}

TEST_F(NativeInterfaceTest, HitGoesToTheConfiguredCollectorOnLoopback)
{
    apptest::LoopbackListener listener;
    KVAppConfig::shared().analyticsEndpoint = listener.address("/collect");
    KVAppConfig::shared().trackingId = "UA-12345678-1";
    NativeInterface native;
    // Constructing the object leaves the cache empty; the page view below fills it.
    EXPECT_TRUE(NativeInterface::cachedMachineId().empty());
    EXPECT_STREQ(native.trackPageView("qv_event_load", 4, 2, 9, 300)->getCString(), "OK");
    // Joins the listener's thread before returning the text, so the checks below read a string
    // that is no longer being written.
    const std::string& request = listener.request();
    // A search backwards from position 0 can match at the very start alone, which makes this a
    // prefix test.
    EXPECT_EQ(request.rfind("POST /collect HTTP/1.1\r\n", 0), 0u) << request;
    EXPECT_NE(request.find("Content-Type: application/x-www-form-urlencoded"), std::string::npos);
    const std::string expectedBody = NativeInterface::pageViewBody(
        "UA-12345678-1", native.machineId()->getCString(), "qv_event_load", 4, 2, 9, 300);
    // The body starts four characters after the start of the blank line, past its two line ends.
    // Comparing the whole remainder also catches extra bytes after the body.
    EXPECT_EQ(request.substr(request.find("\r\n\r\n") + 4), expectedBody);
    EXPECT_EQ(NativeInterface::cachedMachineId(), native.machineId()->getCString());
    // A new object empties the cache again.
    NativeInterface next;
    EXPECT_TRUE(NativeInterface::cachedMachineId().empty());
}

// A collector that takes a post whole and never answers it: as the post
// arrives, the program is sent an end signal (SIGTERM, to its own process),
// and the collector keeps the connection until the client lets it go.
class HeldCollector {
public:
    HeldCollector()
    {
        // Close-on-exec keeps a program started from this process from inheriting the listening
        // socket.
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_socket, 1);
        // The zeroed address asks for port 0, so the system picks a free port at bind time.
        // Reading the bound name back is how address() learns it.
        socklen_t length = sizeof address;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        // Started last, since hold() uses the listening socket. A client that connects before the
        // thread reaches accept waits in the listen queue.
        m_thread = std::thread([this] { hold(); });
    }
    ~HeldCollector()
    {
        ::shutdown(m_socket, SHUT_RDWR);
        // Joins with no check, which holds because m_thread is joinable at this point: either the
        // first thread is still unjoined or request() has put a new one in its place.
        m_thread.join();
        ::close(m_socket);
    }
    std::string address(const char* path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    // What came, once the client let the connection go.
    const std::string& request()
    {
        ::shutdown(m_socket, SHUT_RDWR);
        // Returns once hold() has seen the client close. The shutdown above affects the listening
        // socket, not an accepted connection, so calling this while the client still holds its
        // connection would wait.
        m_thread.join();
        // An empty thread takes the joined one's place, so the destructor, or a second call here,
        // has something to join.
        m_thread = std::thread([] {});
        return m_request;
    }

private:
    void hold()
    {
        const int client = ::accept(m_socket, nullptr, nullptr);
        if (client < 0) {
            return;
        }
        char buffer[4096];
        bool signalled = false;
        // Runs on after the post is complete and sends nothing, so the client stays waiting for an
        // answer. It ends when recv reports a closed or failed connection.
        for (;;) {
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) {
                break;
            }
            m_request.append(buffer, static_cast<size_t>(got));
            const size_t headerEnd = m_request.find("\r\n\r\n");
            const size_t lengthAt = m_request.find("Content-Length: ");
            // The post is whole when the text reaches the header end, plus 4 for the blank line,
            // plus the declared length; with headers ending at 200 and a length of 90 that is 294
            // bytes. The 16 is the length of the "Content-Length: " label. The flag limits the
            // signal to one, though later reads would meet the condition again.
            if (!signalled && headerEnd != std::string::npos && lengthAt != std::string::npos &&
                m_request.size() >= headerEnd + 4 + std::stoul(m_request.substr(lengthAt + 16))) {
                signalled = true;
                ::kill(::getpid(), SIGTERM);
            }
        }
        ::close(client);
    }

    int m_socket = -1;
    int m_port = 0;
    std::thread m_thread;
    // Written by the collector's thread without a lock; request() joins that thread before handing
    // the text out.
    std::string m_request;
};

// The analytics post waits on the main thread for the collector's answer: an
// end signal that comes while it waits ends the wait there and then, the post
// given up (it waited out its two seconds, and the end with it).
TEST_F(NativeInterfaceTest, AnEndSignalEndsAPostTheCollectorHoldsUnanswered)
{
    // Declared before the collector, whose thread raises SIGTERM once a post has arrived; the
    // default action of that signal would end the test process. Locals are destroyed in reverse,
    // so the collector's thread is joined before this object goes.
    const sg::SGEndSignals endSignals;
    HeldCollector collector;
    KVAppConfig::shared().analyticsEndpoint = collector.address("/collect");
    NativeInterface native;
    EXPECT_STREQ(native.trackPageView("qv_event_load", 4, 2, 9, 300)->getCString(), "ENDED");
    EXPECT_TRUE(sg::sgEndAsked());
    // Joining here also shows that the client dropped its connection, since hold() doesn't return
    // before that.
    EXPECT_EQ(collector.request().rfind("POST /collect HTTP/1.1\r\n", 0), 0u) << "the post had gone out whole";
    // Once the end is asked, no post begins.
    EXPECT_STREQ(native.trackPageView("qv_event_load", 4, 2, 9, 300)->getCString(), "ENDED");
    // The request to end is still set after the post returns, as the second "ENDED" shows.
    // Clearing it lets later tests in this process post again.
    sg::sgClearEndAsked();
}

TEST_F(NativeInterfaceTest, NoCollectorMeansNoHit)
{
    // A missing endpoint and one with a scheme other than web are treated alike: the result is
    // "OFF", with no attempt reported as failed.
    for (const char* endpoint : {"", "ftp://127.0.0.1/collect", "file:///etc/passwd"}) {
        SCOPED_TRACE(endpoint);
        KVAppConfig::shared().analyticsEndpoint = endpoint;
        NativeInterface native;
        EXPECT_STREQ(native.trackPageView("qv_event_startgame", 0, 0, 0, 0)->getCString(), "OFF");
    }
}

TEST_F(NativeInterfaceTest, OnlyWebAddressesAreOpened)
{
    std::vector<std::string> opened;
    NativeInterface::setUrlOpener([&](const std::string& address) {
        opened.push_back(address);
        return true;
    });
    NativeInterface native;
    for (const char* address : {"https://example.org/wiki", "http://example.org/", "", "file:///etc/passwd",
                                "javascript:alert(1)", "https://", "https://a b", "calc.exe"}) {
        // The returned text is "none" for accepted and refused addresses alike, so the recorded
        // list is what tells them apart.
        EXPECT_STREQ(native.openUrl(address)->getCString(), "none");
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/wiki", "http://example.org/"}));
}

TEST_F(NativeInterfaceTest, ConfigurationReadsTextKeysOnly)
{
    // A number under a known key leaves that field empty without spoiling its neighbours, and an
    // unknown key is passed over.
    const KVAppConfig config = KVAppConfig::parse(
        R"({"analyticsEndpoint":"http://127.0.0.1/collect","trackingId":"UA-1","wikiPage":5,"other":"x"})");
    EXPECT_EQ(config.analyticsEndpoint, "http://127.0.0.1/collect");
    EXPECT_EQ(config.trackingId, "UA-1");
    EXPECT_EQ(config.wikiPage, "");
    EXPECT_EQ(KVAppConfig::parse("{not json").analyticsEndpoint, "");
}

// The file lies in the writable folder where anyone may edit it: nothing in
// it may end the program, and a file that is no configuration turns every
// service off, which a line of the log says, with why and never what the
// file holds (a file that did not parse was passed over with no word).
TEST_F(NativeInterfaceTest, DeepOrOversizedConfigFilesLeaveTheServicesOff)
{
    const std::string path = sg::SGFileUtils::sharedFileUtils()->getWritablePath() + "config.json";
    const std::string valid = R"({"crashReportEndpoint":"https://example.org/crash"})";
    const struct {
        const char* name;
        std::string contents;
        const char* endpoint;
        // The log's line; empty: none.
        const char* said;
    } cases[] = {
        {"valid", valid, "https://example.org/crash", ""},
        {"a megabyte of open brackets", std::string(1 << 20, '['), "", " is larger than 64 KB"},
        {"deep within the cap", std::string(KVAppConfig::kMaxFileBytes - 1, '['), "", " is damaged, or not the maker's"},
        {"deep objects after a valid key", R"({"wikiPage":"https://x/","a":)" + std::string(60000, '{'), "",
         " is damaged, or not the maker's"},
        {"valid but over the cap", valid + std::string(KVAppConfig::kMaxFileBytes, ' '), "", " is larger than 64 KB"},
        {"not the maker's", R"(["https://example.org/crash"])", "", " is damaged, or not the maker's"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary stream is closed at the end of this statement, so the contents are on disk
        // before reload() reads them.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.contents;
        testing::internal::CaptureStdout();
        KVAppConfig::reload();
        const std::string logged = testing::internal::GetCapturedStdout();
        EXPECT_EQ(KVAppConfig::shared().crashReportEndpoint, c.endpoint);
        // One case has a readable wikiPage ahead of the damage. The field must still be empty: a
        // file is taken whole or not at all.
        EXPECT_EQ(KVAppConfig::shared().wikiPage, "");
        EXPECT_EQ(logged, *c.said == '\0' ? std::string()
                                           : path + c.said + "; the maker's services stay off\n");
        EXPECT_EQ(logged.find("example.org"), std::string::npos) << "nothing the file holds is logged";
    }
    for (const sgtest::NotAFile& kind : sgtest::notAFileKinds(path + ".nowhere")) {
        SCOPED_TRACE(kind.name);
        // The previous kind may have left a folder or another special entry at this path, so it is
        // cleared before the next is put there.
        std::filesystem::remove_all(path);
        kind.put(path);
        testing::internal::CaptureStdout();
        KVAppConfig::reload();
        const std::string logged = testing::internal::GetCapturedStdout();
        EXPECT_EQ(KVAppConfig::shared().crashReportEndpoint, "");
        EXPECT_EQ(logged, path + " is " + kind.standing + ", not a file; the maker's services stay off\n");
    }
    std::filesystem::remove_all(path);
    std::filesystem::create_directory(path + ".d");
    std::filesystem::remove(path);
    std::filesystem::rename(path + ".d", path);
    KVAppConfig::reload();
    EXPECT_EQ(KVAppConfig::shared().crashReportEndpoint, "") << "a folder in the file's place";
    std::filesystem::remove(path);
    KVAppConfig::reload();
}

// A named pipe in the file's place is not opened (the start would wait for a
// writer for ever): the services stay off and the pipe stays.
TEST_F(NativeInterfaceTest, AConfigFileThatIsANamedPipeIsNotOpened)
{
    const std::string path = sg::SGFileUtils::sharedFileUtils()->getWritablePath() + "config.json";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << R"({"crashReportEndpoint":"https://example.org/c"})";
    KVAppConfig::reload();
    // Proves the endpoint was set first; otherwise its being empty after the second reload would
    // show nothing.
    ASSERT_EQ(KVAppConfig::shared().crashReportEndpoint, "https://example.org/c");
    // mkfifo fails when the path already exists, so the regular file must go first.
    std::filesystem::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    KVAppConfig::reload();
    EXPECT_EQ(KVAppConfig::shared().crashReportEndpoint, "");
    EXPECT_TRUE(std::filesystem::is_fifo(path));
    std::filesystem::remove(path);
    KVAppConfig::reload();
}

TEST_F(NativeInterfaceTest, CopyGoesToTheClipboard)
{
    // A starting value unlike either copied text shows whether the writer ran. The second copy
    // then replaces real text with an empty string, so empty text is passed on and not skipped.
    std::string copied = "untouched";
    NativeInterface::setClipboardWriter([&](const std::string& text) {
        copied = text;
        return true;
    });
    NativeInterface native;
    native.copyToClipboard("kv-v02-42-2-53091310");
    EXPECT_EQ(copied, "kv-v02-42-2-53091310");
    native.copyToClipboard("");
    EXPECT_EQ(copied, "");
}

}  // namespace
