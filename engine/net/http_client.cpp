/*
 * Sends HTTP requests without blocking the caller and keeps the answers until they are taken. On
 * the desktop, send queues a job for a worker thread, which performs one at a time; under
 * Emscripten, send starts a browser fetch whose callback delivers the answer. Both paths end in
 * shared::answer, and take_answers empties that list. The shared state is reference counted, and
 * its mutex guards the queue, the answers and the pending count.
 */
#include "engine/net/http_client.hpp"

#include <cctype>

#include "engine/core/platform.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>

#include <cstring>
#else
#include <httplib.h>
#endif

namespace engine::net {

namespace {

struct split_url {
    std::string origin;  // scheme://host[:port]
    std::string path;  // from the first '/' after the host, "/" if none
};

bool split(const std::string& url, split_url& out) {
    const std::size_t scheme_end = url.find("://");
    if (scheme_end == std::string::npos) return false;
    const std::string scheme = url.substr(0, scheme_end);
    if (scheme != "http" && scheme != "https") return false;
    const std::size_t host_from = scheme_end + 3;
    const std::size_t slash = url.find('/', host_from);
    const std::string host = url.substr(host_from, slash == std::string::npos ? std::string::npos : slash - host_from);
    if (host.empty()) return false;
    // This also refuses a user name before an @, and a query that follows the host without a
    // slash.
    for (char c : host)  // a host name, an IPv4 address or [an IPv6 one], and a port
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']'))
            return false;
    out.origin = url.substr(0, slash == std::string::npos ? url.size() : slash);
    out.path = slash == std::string::npos ? "/" : url.substr(slash);
    // A space or line break here would split the request line that the path is written into.
    for (char c : out.path)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

}  // namespace

bool valid_url(const std::string& url) {
    split_url parts;
    return split(url, parts);
}

struct http_client::shared {
    std::mutex mutex;
    std::condition_variable work;
    std::condition_variable answered;
    std::deque<std::pair<request_id, request>> queue;
    std::vector<std::pair<request_id, response>> answers;
    // Raised by send and lowered by take_answers, so it covers requests that are queued, under
    // way, or answered but not taken.
    std::size_t pending = 0;
    bool stop = false;

    void answer(request_id id, response r) {
        {
            std::lock_guard lock(mutex);
            answers.emplace_back(id, std::move(r));
        }
        answered.notify_all();
    }
};

#ifndef __EMSCRIPTEN__

namespace {

// Blocks for as long as the exchange takes, so the worker calls it without holding the mutex.
// Failures come back as status 0 with an error text.
response perform(const request& r) {
    response out;
    split_url parts;
    if (!split(r.url, parts)) {
        out.error = "not an http:// or https:// address";
        return out;
    }
    httplib::Client client(parts.origin);
    client.set_connection_timeout(http_client::connect_seconds);
    client.set_read_timeout(http_client::answer_seconds);
    client.set_write_timeout(http_client::answer_seconds);
    httplib::Request req;
    req.method = r.method;
    req.path = parts.path;
    if (r.method == "POST") {
        req.body = r.body;
        req.set_header("Content-Type", "application/json");
    }
    bool too_big = false;
    // Returning false makes client.send fail; too_big then tells this case from a network error.
    // The limit is tested before appending, so the body never grows past it.
    req.content_receiver = [&](const char* data, std::size_t size, std::uint64_t, std::uint64_t) {
        if (out.body.size() + size > most_answer_bytes) {
            too_big = true;
            return false;
        }
        out.body.append(data, size);
        return true;
    };
    httplib::Response res;
    httplib::Error error = httplib::Error::Success;
    if (!client.send(req, res, error)) {
        // Drops whatever part of the body had arrived, so a failed request carries no partial
        // answer.
        out.body.clear();
        out.error = too_big ? "the answer is too large" : httplib::to_string(error);
        return out;
    }
    out.status = res.status;
    if (out.status == 0) out.error = "no status in the answer";
    return out;
}

}  // namespace

http_client::http_client() : state_(std::make_shared<shared>()) {}

http_client::~http_client() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stop = true;
        state_->queue.clear();
    }
    state_->work.notify_all();
    if (thread_.joinable()) thread_.join();
}

request_id http_client::send(request r) {
    const request_id id = next_id_++;
    {
        std::lock_guard lock(state_->mutex);
        state_->queue.emplace_back(id, std::move(r));
        ++state_->pending;
    }
    // The thread starts with the first request. It captures the shared state rather than this, and
    // send must be called from one thread at a time, since thread_ and next_id_ are outside the
    // mutex.
    if (!thread_.joinable())
        thread_ = std::thread([s = state_] {
            std::unique_lock lock(s->mutex);
            for (;;) {
                // The condition is tested before sleeping, so a job queued before the thread got
                // here is not missed.
                s->work.wait(lock, [&] { return s->stop || !s->queue.empty(); });
                if (s->stop) return;
                // The job is moved out before the lock is released, so send and take_answers do
                // not wait for the network.
                auto [job, what] = std::move(s->queue.front());
                s->queue.pop_front();
                lock.unlock();
                response answer = perform(what);
                s->answer(job, std::move(answer));
                lock.lock();
            }
        });
    state_->work.notify_one();
    return id;
}

bool http_client::wait_answer(std::chrono::milliseconds limit) {
    std::unique_lock lock(state_->mutex);
    return state_->answered.wait_for(lock, limit, [&] { return !state_->answers.empty(); });
}

#else

namespace {

// Lives from send until the fetch's callback. The weak pointer lets the client be destroyed while
// the browser is still working.
struct fetch_job {
    std::weak_ptr<http_client::shared> owner;
    request_id id = 0;
    std::string body;  // kept alive while the browser sends it
};

void finished(emscripten_fetch_t* fetch) {
    // Takes back what send released, so the job is freed however this function ends.
    std::unique_ptr<fetch_job> job(static_cast<fetch_job*>(fetch->userData));
    response out;
    out.status = fetch->status;
    if (fetch->numBytes > most_answer_bytes) {
        out.status = 0;
        out.error = "the answer is too large";
    } else if (fetch->data) {
        out.body.assign(fetch->data, std::size_t(fetch->numBytes));
    }
    if (out.status == 0 && out.error.empty()) out.error = "no answer (offline, or the server is down)";
    // Closing frees the fetch's data, which is why the body was copied first.
    emscripten_fetch_close(fetch);
    if (auto s = job->owner.lock()) s->answer(job->id, std::move(out));
}

}  // namespace

http_client::http_client() : state_(std::make_shared<shared>()) {}

http_client::~http_client() = default;  // a fetch still running finds its owner gone

request_id http_client::send(request r) {
    const request_id id = next_id_++;
    {
        std::lock_guard lock(state_->mutex);
        ++state_->pending;
    }
    // A refused address still gets an answer, which balances the pending count raised above.
    if (!valid_url(r.url)) {
        state_->answer(id, response{0, {}, "not an http:// or https:// address"});
        return id;
    }
    auto job = std::make_unique<fetch_job>();
    job->owner = state_;
    job->id = id;
    job->body = std::move(r.body);
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, r.method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    static const char* const json_headers[] = {"Content-Type", "application/json", nullptr};
    if (r.method == "POST") {
        attr.requestHeaders = json_headers;
        // The fetch is given a pointer, not a copy; the bytes stay in place because the job lives
        // on the heap until the callback.
        attr.requestData = job->body.data();
        attr.requestDataSize = job->body.size();
    }
    attr.onsuccess = finished;
    attr.onerror = finished;
    attr.userData = job.release();
    emscripten_fetch(&attr, r.url.c_str());
    return id;
}

bool http_client::wait_answer(std::chrono::milliseconds) {
    std::lock_guard lock(state_->mutex);
    return !state_->answers.empty();
}

#endif

std::vector<std::pair<request_id, response>> http_client::take_answers() {
    std::lock_guard lock(state_->mutex);
    std::vector<std::pair<request_id, response>> out = std::move(state_->answers);
    // A moved-from vector has no promised contents, so it is emptied explicitly before the count
    // is lowered.
    state_->answers.clear();
    state_->pending -= out.size();
    return out;
}

std::size_t http_client::pending() const {
    std::lock_guard lock(state_->mutex);
    return state_->pending;
}

}  // namespace engine::net
