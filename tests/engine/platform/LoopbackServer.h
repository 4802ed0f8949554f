#pragma once
// A small HTTP/1.1 server on 127.0.0.1 with an ephemeral port, for tests of the HTTP client. One
// thread accepts; each connection is answered on its own thread and closed (no keep-alive), so a
// slow handler never holds up another request. (The packaged cpp-httplib is a compiled library
// on this system, which the test binaries do not link.)
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace TestHttp {

struct HttpServerRequest {
    std::string method;
    std::string path;
    // Header names in lower case.
    std::map<std::string, std::string> headers;
    std::string body;

    std::string Header(const std::string& lowerName) const {
        auto it = headers.find(lowerName);
        return it == headers.end() ? std::string() : it->second;
    }
};

struct HttpServerResponse {
    int status = 200;
    std::string reason = "OK";
    std::string contentType = "text/plain";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

// Decodes an application/x-www-form-urlencoded body into its fields, in order.
inline std::vector<std::pair<std::string, std::string>> DecodeForm(const std::string& body) {
    auto decode = [](const std::string& s) {
        std::string out;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '+') out += ' ';
            else if (s[i] == '%' && i + 2 < s.size()) {
                out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else out += s[i];
        }
        return out;
    };
    std::vector<std::pair<std::string, std::string>> fields;
    size_t start = 0;
    while (start <= body.size() && !body.empty()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        std::string part = body.substr(start, end - start);
        size_t eq = part.find('=');
        fields.emplace_back(decode(part.substr(0, eq)), eq == std::string::npos ? "" : decode(part.substr(eq + 1)));
        start = end + 1;
    }
    return fields;
}

class LoopbackHttpServer {
public:
    using Handler = std::function<HttpServerResponse(const HttpServerRequest&)>;

    LoopbackHttpServer() {
        _listen = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(_listen, 16);
        socklen_t len = sizeof addr;
        ::getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
    }
    ~LoopbackHttpServer() { Stop(); }

    // Routes by method and path (query included); call before Start.
    void On(const std::string& method, const std::string& path, Handler handler) {
        _routes[method + " " + path] = std::move(handler);
    }
    void Start() {
        _accepter = std::thread([this] { AcceptLoop(); });
    }
    void Stop() {
        if (_stopping.exchange(true)) return;
        if (_accepter.joinable()) _accepter.join();
        std::vector<std::thread> workers;
        {
            std::lock_guard lock(_mutex);
            workers.swap(_workers);
        }
        for (auto& w : workers) w.join();
        ::close(_listen);
    }

    int port() const { return _port; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }
    std::vector<HttpServerRequest> Seen() {
        std::lock_guard lock(_mutex);
        return _seen;
    }

private:
    void AcceptLoop() {
        while (!_stopping) {
            pollfd p{_listen, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int fd = ::accept(_listen, nullptr, nullptr);
            if (fd < 0) continue;
            std::lock_guard lock(_mutex);
            _workers.emplace_back([this, fd] { Serve(fd); });
        }
    }

    void Serve(int fd) {
        std::string data;
        char buffer[4096];
        size_t headerEnd = std::string::npos;
        auto readMore = [&] {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0) return false;
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return false;
            data.append(buffer, static_cast<size_t>(n));
            return true;
        };
        while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos)
            if (!readMore()) return Close(fd);

        HttpServerRequest req;
        size_t lineEnd = data.find("\r\n");
        std::string requestLine = data.substr(0, lineEnd);
        size_t sp1 = requestLine.find(' ');
        size_t sp2 = requestLine.find(' ', sp1 + 1);
        req.method = requestLine.substr(0, sp1);
        req.path = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
        size_t pos = lineEnd + 2;
        while (pos < headerEnd) {
            size_t end = data.find("\r\n", pos);
            std::string line = data.substr(pos, end - pos);
            size_t colon = line.find(':');
            if (colon != std::string::npos) {
                std::string name = line.substr(0, colon);
                std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
                std::string value = line.substr(colon + 1);
                value.erase(0, value.find_first_not_of(' '));
                req.headers[name] = value;
            }
            pos = end + 2;
        }
        size_t length = req.headers.count("content-length") ? std::stoul(req.headers["content-length"]) : 0;
        while (data.size() < headerEnd + 4 + length)
            if (!readMore()) return Close(fd);
        req.body = data.substr(headerEnd + 4, length);

        Handler handler;
        {
            std::lock_guard lock(_mutex);
            _seen.push_back(req);
            auto it = _routes.find(req.method + " " + req.path);
            if (it != _routes.end()) handler = it->second;
        }
        HttpServerResponse res;
        if (handler) res = handler(req);
        else res = {404, "Not Found", "text/plain", "no route", {}};

        std::string out = "HTTP/1.1 " + std::to_string(res.status) + " " + res.reason + "\r\n";
        out += "Content-Type: " + res.contentType + "\r\n";
        out += "Content-Length: " + std::to_string(res.body.size()) + "\r\n";
        for (const auto& [name, value] : res.headers) out += name + ": " + value + "\r\n";
        out += "Connection: close\r\n\r\n" + res.body;
        // The client may have given up already: no SIGPIPE.
        ::send(fd, out.data(), out.size(), MSG_NOSIGNAL);
        Close(fd);
    }
    static void Close(int fd) {
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }

    int _listen = -1;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    std::thread _accepter;
    std::mutex _mutex;
    std::vector<std::thread> _workers;
    std::map<std::string, Handler> _routes;
    std::vector<HttpServerRequest> _seen;
};

}  // namespace TestHttp
