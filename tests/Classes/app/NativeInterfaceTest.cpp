#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "app/KVAppConfig.h"
#include "app/NativeInterface.h"
#include "base/SGString.h"

namespace {

// One HTTP exchange on a loopback port: takes a single request (waiting at
// most two seconds), keeps it whole and answers 200.
class LoopbackListener {
public:
    LoopbackListener()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_socket, 1);
        socklen_t length = sizeof address;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serveOne(); });
    }
    ~LoopbackListener()
    {
        if (m_thread.joinable()) {
            m_thread.join();
        }
        ::close(m_socket);
    }

    std::string address(const char* path) const
    {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    // The request as received; call after the client is done.
    const std::string& request()
    {
        if (m_thread.joinable()) {
            m_thread.join();
        }
        return m_request;
    }

private:
    void serveOne()
    {
        pollfd waiting{m_socket, POLLIN, 0};
        if (::poll(&waiting, 1, 2000) <= 0) {
            return;
        }
        const int client = ::accept(m_socket, nullptr, nullptr);
        if (client < 0) {
            return;
        }
        char buffer[4096];
        size_t expected = std::string::npos;
        for (int reads = 0; reads < 64; ++reads) {
            pollfd readable{client, POLLIN, 0};
            if (::poll(&readable, 1, 2000) <= 0) {
                break;
            }
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) {
                break;
            }
            m_request.append(buffer, static_cast<size_t>(got));
            const size_t headerEnd = m_request.find("\r\n\r\n");
            if (headerEnd != std::string::npos && expected == std::string::npos) {
                const size_t lengthAt = m_request.find("Content-Length: ");
                const size_t length =
                    lengthAt == std::string::npos ? 0 : std::stoul(m_request.substr(lengthAt + 16));
                expected = headerEnd + 4 + length;
            }
            if (expected != std::string::npos && m_request.size() >= expected) {
                break;
            }
        }
        const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        ::send(client, reply, sizeof reply - 1, 0);
        ::close(client);
    }

    int m_socket = -1;
    int m_port = 0;
    std::thread m_thread;
    std::string m_request;
};

class NativeInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override { m_saved = KVAppConfig::shared(); }
    void TearDown() override
    {
        KVAppConfig::shared() = m_saved;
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
    EXPECT_EQ(NativeInterface::pageViewBody("UA-12345678-1", "id&x", "qv_event_runturn", 3, -1, 7, 120),
              "v=1&t=pageview&tid=UA-12345678-1&cid=id%26x&dp=qv_event_runturn&cd1=lvl3&cd2=diff-1&cd3=gid7"
              "&cd4=turn120");
}

TEST_F(NativeInterfaceTest, ClientIdIsRandomPerInstallAndKept)
{
    NativeInterface first;
    const std::string id = first.machineId()->getCString();
    ASSERT_EQ(id.size(), 36u);
    EXPECT_EQ(id[14], '4');  // a random (version 4) identifier, nothing of the machine
    EXPECT_EQ(id.find("ZoDEviv"), std::string::npos);
    NativeInterface second;
    EXPECT_EQ(second.machineId()->getCString(), id);
}

TEST_F(NativeInterfaceTest, HitGoesToTheConfiguredCollectorOnLoopback)
{
    LoopbackListener listener;
    KVAppConfig::shared().analyticsEndpoint = listener.address("/collect");
    KVAppConfig::shared().trackingId = "UA-12345678-1";
    NativeInterface native;
    EXPECT_TRUE(NativeInterface::cachedMachineId().empty());
    EXPECT_STREQ(native.trackPageView("qv_event_load", 4, 2, 9, 300)->getCString(), "OK");
    const std::string& request = listener.request();
    EXPECT_EQ(request.rfind("POST /collect HTTP/1.1\r\n", 0), 0u) << request;
    EXPECT_NE(request.find("Content-Type: application/x-www-form-urlencoded"), std::string::npos);
    const std::string expectedBody = NativeInterface::pageViewBody(
        "UA-12345678-1", native.machineId()->getCString(), "qv_event_load", 4, 2, 9, 300);
    EXPECT_EQ(request.substr(request.find("\r\n\r\n") + 4), expectedBody);
    EXPECT_EQ(NativeInterface::cachedMachineId(), native.machineId()->getCString());
    // A new object empties the cache again.
    NativeInterface next;
    EXPECT_TRUE(NativeInterface::cachedMachineId().empty());
}

TEST_F(NativeInterfaceTest, NoCollectorMeansNoHit)
{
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
        EXPECT_STREQ(native.openUrl(address)->getCString(), "none");
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/wiki", "http://example.org/"}));
}

TEST_F(NativeInterfaceTest, ConfigurationReadsTextKeysOnly)
{
    const KVAppConfig config = KVAppConfig::parse(
        R"({"analyticsEndpoint":"http://127.0.0.1/collect","trackingId":"UA-1","wikiPage":5,"other":"x"})");
    EXPECT_EQ(config.analyticsEndpoint, "http://127.0.0.1/collect");
    EXPECT_EQ(config.trackingId, "UA-1");
    EXPECT_EQ(config.wikiPage, "");
    EXPECT_EQ(KVAppConfig::parse("{not json").analyticsEndpoint, "");
}

TEST_F(NativeInterfaceTest, CopyGoesToTheClipboard)
{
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
