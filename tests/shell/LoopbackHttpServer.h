// A one-page HTTP server on 127.0.0.1 for the updater's tests: every
// connection reads the request's head and then gets the reply the test
// chose. Runs on a thread of its own until destroyed.
#pragma once

#include <winsock2.h>
#include <ws2tcpip.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace Dialogs::Testing {

// Serves connections one after another from a single worker thread, giving each the reply fixed at
// construction. The socket is set to listen before the thread starts, so a client can use Url as
// soon as the constructor returns. The owner's thread and the worker share stop_ and connections_,
// which is why both are atomic; the destructor uses the first to end the worker.
class LoopbackHttpServer {
public:
    enum class Reply {
        Content,       // 200 with Content-Length and the body
        NoLength,      // 200 without Content-Length, the body, then the close
        NotFound,      // 404 with an HTML body
        Redirect,      // 302 to another page
        DropMidBody,   // 200 announcing more than it sends, then the close
        Trickle,       // 200 announcing 10 MB, 64 bytes every 50 ms until stopped
        SlowNoLength,  // 200 without Content-Length, the body in 64-byte pieces 50 ms apart
        BrokenChunks,  // 200 chunked (no length), one chunk, 1.5 s, half a chunk, the close
    };

    LoopbackHttpServer(Reply reply, std::string body) : reply_(reply), body_(std::move(body))
    {
        WSADATA data{};
        ::WSAStartup(MAKEWORD(2, 2), &data);
        listener_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        // The port stays zero, which asks the system for a free one; getsockname then reads back
        // the choice for Url.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 4);
        int length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }

    ~LoopbackHttpServer()
    {
        // A paced reply ends at its next look at stop_, and closing the listener makes a waiting
        // accept fail, so the worker can finish and be joined. WSACleanup comes last because the
        // worker still uses sockets until then.
        stop_ = true;
        ::closesocket(listener_);
        thread_.join();
        ::WSACleanup();
    }

    std::wstring Url(const std::wstring& path = L"/download/ostrane-setup.exe") const
    {
        return L"http://127.0.0.1:" + std::to_wstring(port_) + path;
    }
    int Connections() const { return connections_.load(); }

private:
    void Serve()
    {
        while (!stop_) {
            SOCKET client = ::accept(listener_, nullptr, nullptr);
            if (client == INVALID_SOCKET) {
                return;
            }
            // Counted before the head is read, so a client that hangs up at once still counts.
            ++connections_;
            ReadHead(client);
            Answer(client);
            ::shutdown(client, SD_SEND);
            ::closesocket(client);
        }
    }

    static void ReadHead(SOCKET client)
    {
        // The whole text so far is searched after each read, because the blank line that ends the
        // head may be split between two reads. A close or error also returns, and Answer still
        // runs.
        std::string head;
        char buffer[1024];
        while (head.find("\r\n\r\n") == std::string::npos) {
            const int got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) {
                return;
            }
            head.append(buffer, static_cast<std::size_t>(got));
        }
    }

    // False means the client can no longer be written to, which the paced replies use to stop
    // early.
    static bool Send(SOCKET client, const std::string& bytes)
    {
        return ::send(client, bytes.data(), static_cast<int>(bytes.size()), 0) == static_cast<int>(bytes.size());
    }

    void Answer(SOCKET client)
    {
        const std::string length = "Content-Length: " + std::to_string(body_.size()) + "\r\n";
        switch (reply_) {
        case Reply::Content:
            Send(client, "HTTP/1.1 200 OK\r\n" + length + "Connection: close\r\n\r\n" + body_);
            break;
        case Reply::NoLength:
            Send(client, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body_);
            break;
        case Reply::NotFound:
            Send(client, "HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\n" + length +
                             "Connection: close\r\n\r\n" + body_);
            break;
        case Reply::Redirect:
            Send(client, "HTTP/1.1 302 Found\r\nLocation: /elsewhere.exe\r\n" + length + "Connection: close\r\n\r\n" +
                             body_);
            break;
        // A 100-byte body is announced as 1000, so the close comes 900 bytes short. The body must
        // not be empty, or the announced length would be 0 and the reply complete.
        case Reply::DropMidBody:
            Send(client, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body_.size() * 10) +
                             "\r\nConnection: close\r\n\r\n" + body_);
            break;
        case Reply::SlowNoLength:
            if (Send(client, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n")) {
                // substr shortens the last piece: 150 bytes go out as 64, 64 and 22, taking at
                // least 150 ms.
                for (std::size_t at = 0; at < body_.size() && !stop_; at += 64) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    if (!Send(client, body_.substr(at, 64))) {
                        break;
                    }
                }
            }
            break;
        case Reply::BrokenChunks:
            // Chunk sizes are hexadecimal, so 40 announces 64 bytes. The first chunk is whole; the
            // second delivers 20 of its 64, and no zero-size chunk ends the body.
            if (Send(client, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
                             "40\r\n" + std::string(64, 'c') + "\r\n")) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                Send(client, "40\r\n" + std::string(20, 'c'));
            }
            break;
        case Reply::Trickle:
            // body_ is not used here. At 64 bytes per 50 ms the announced length would take over
            // two hours, so in practice stop_ or a failed send ends the loop.
            if (Send(client, "HTTP/1.1 200 OK\r\nContent-Length: 10485760\r\nConnection: close\r\n\r\n")) {
                while (!stop_ && Send(client, std::string(64, 'x'))) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
            }
            break;
        }
    }

    const Reply reply_;
    const std::string body_;
    SOCKET listener_ = INVALID_SOCKET;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

}  // namespace Dialogs::Testing
