#pragma once

// A one-request HTTP server on a loopback port for the tests of the
// program's HTTP senders: it waits at most two seconds for one request,
// keeps it whole and answers 200.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace apptest {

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
    // Takes no request from here on: a wait for one that never comes ends
    // at once.
    void stop() { ::shutdown(m_socket, SHUT_RDWR); }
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

// An address on a loopback port where nothing listens: connections to it
// are refused at once.
inline std::string refusedAddress(const char* path)
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + path;
}

}  // namespace apptest
