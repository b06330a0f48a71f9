#pragma once
// HTTP requests made off the main thread: a request is handed over and returns at once, and its
// answer is taken later, on a tick that looks for it. The desktop sends them one at a time from
// a thread of its own (cpp-httplib); a web page through the browser's fetch, which answers
// between frames. No frame ever waits on the network.
//
//   engine::net::http_client net;
//   auto id = net.send({"POST", "http://127.0.0.1:8080/v1/runs", body});
//   for (auto& [id, answer] : net.take_answers()) ...   // every tick
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine::net {

struct request {
    std::string method = "GET";  // GET or POST
    std::string url;  // http://host[:port]/path or https://...
    std::string body;  // sent as JSON with a POST
};

struct response {
    int status = 0;  // the HTTP status; 0: no answer came (`error` says why)
    std::string body;
    std::string error;
    bool answered() const { return status != 0; }
};

using request_id = std::uint64_t;

/// An answer's body larger than this is cut off and counts as no answer: a recording's largest
/// file with room for its envelope.
inline constexpr std::size_t most_answer_bytes = (16u << 20) + (64u << 10);

/// Whether `url` is one this client sends to: http:// or https://, then a host.
bool valid_url(const std::string& url);

class http_client {
public:
    http_client();
    /// Requests not yet begun are dropped; the one under way is waited for (its time limits
    /// bound the wait).
    ~http_client();
    http_client(const http_client&) = delete;
    http_client& operator=(const http_client&) = delete;

    /// Hands `r` over to be sent; returns at once.
    request_id send(request r);
    /// The answers that came since the last call, in the order they came.
    std::vector<std::pair<request_id, response>> take_answers();
    /// Requests handed over whose answers have not been taken yet.
    std::size_t pending() const;
    /// Waits until an answer is ready to be taken, or `limit` has passed; false if none is. For
    /// the last moments before an exit, and for tests; a web page cannot wait (false at once).
    bool wait_answer(std::chrono::milliseconds limit);

    /// Time limits of one request (the desktop's: a page's browser has its own).
    static constexpr int connect_seconds = 5;
    static constexpr int answer_seconds = 30;

    struct shared;  // what the sender and the answers share

private:
    std::shared_ptr<shared> state_;
    std::thread thread_;
    request_id next_id_ = 1;
};

}  // namespace engine::net
