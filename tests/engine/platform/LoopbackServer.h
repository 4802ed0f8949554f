#pragma once
// A loopback HTTP server for tests of the HTTP client: cpp-httplib on 127.0.0.1 with an
// ephemeral port, serving the routes a test registers and remembering every request it saw.
#include <httplib.h>

#include <algorithm>
#include <cctype>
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
    std::vector<std::pair<std::string, std::string>> fields;
    size_t start = 0;
    while (start <= body.size() && !body.empty()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        std::string part = body.substr(start, end - start);
        size_t eq = part.find('=');
        fields.emplace_back(httplib::detail::decode_url(part.substr(0, eq), true),
                            eq == std::string::npos ? "" : httplib::detail::decode_url(part.substr(eq + 1), true));
        start = end + 1;
    }
    return fields;
}

class LoopbackHttpServer {
public:
    using Handler = std::function<HttpServerResponse(const HttpServerRequest&)>;

    LoopbackHttpServer() {
        // One request per connection, so stopping never waits for an idle keep-alive.
        _server.set_keep_alive_max_count(1);
        _port = _server.bind_to_any_port("127.0.0.1");
    }
    ~LoopbackHttpServer() { Stop(); }

    // Routes by method and path; call before Start.
    void On(const std::string& method, const std::string& path, Handler handler) {
        auto serve = [this, handler](const httplib::Request& req, httplib::Response& res) {
            HttpServerRequest seen;
            seen.method = req.method;
            seen.path = req.path;
            for (auto& [k, v] : req.headers) {
                std::string lower = k;
                std::transform(lower.begin(), lower.end(), lower.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                seen.headers[lower] = v;
            }
            seen.body = req.body;
            {
                std::lock_guard lock(_mutex);
                _seen.push_back(seen);
            }
            HttpServerResponse answer = handler(seen);
            res.status = answer.status;
            for (auto& [k, v] : answer.headers) res.set_header(k, v);
            res.set_content(answer.body, answer.contentType);
        };
        if (method == "GET")
            _server.Get(path, serve);
        else if (method == "POST")
            _server.Post(path, serve);
    }
    void Start() {
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::yield();
    }
    void Stop() {
        if (_stopped) return;
        _stopped = true;
        // The server closes its socket only while listening, so a server that never started
        // listens for a moment to let go of its port.
        if (!_thread.joinable()) Start();
        _server.stop();
        _thread.join();
    }

    int port() const { return _port; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }
    std::vector<HttpServerRequest> Seen() {
        std::lock_guard lock(_mutex);
        return _seen;
    }

private:
    httplib::Server _server;
    std::thread _thread;
    std::mutex _mutex;
    std::vector<HttpServerRequest> _seen;
    int _port = 0;
    bool _stopped = false;
};

}  // namespace TestHttp
