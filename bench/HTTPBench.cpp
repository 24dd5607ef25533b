// Requests of several widths: the session against libcurl's multi interface alone, which keeps
// nothing of the answers but their bodies.
#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/KeepAliveServer.h"
#include "bench/Processor.h"
#include "bench/Row.h"
#include "bench/SampleOrders.h"
#include "platform/linux/http/CurlHandles.h"
#include "platform/linux/http/CurlURLSession.h"

namespace ovinta::bench {
namespace {

using namespace platform;
using namespace platform::linuxos;

/// How many requests an iteration makes; the most that are under way are the row's width.
constexpr std::size_t kRequests = 1000;

/// The header of the library's requests.
constexpr const char* kHeaders[][2] = {
    {"Accept", "application/json"},
    {"Content-Type", "application/json"},
    {"Authorization", "Bearer 0123456789abcdef0123456789abcdef"},
    {"X-Ovinta-Version", "1.0"},
};

KeepAliveServer& server() {
  static KeepAliveServer instance(sampleOrders(1));
  return instance;
}

std::size_t takeBody(char* data, std::size_t size, std::size_t count, void* body) {
  static_cast<std::string*>(body)->append(data, size * count);
  return size * count;
}

/// libcurl alone, at one width. Each request has a URL and header fields of its own.
class BareMulti {
 public:
  explicit BareMulti(std::size_t width) : multi_(curl_multi_init()), url_(server().url()) {
    for (std::size_t place = 0; place < width; ++place) {
      auto slot = std::make_unique<Slot>();
      slot->handle.reset(curl_easy_init());
      CURL* const handle = slot->handle.get();
      curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
      curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &takeBody);
      curl_easy_setopt(handle, CURLOPT_WRITEDATA, &slot->body);
      curl_easy_setopt(handle, CURLOPT_PRIVATE, slot.get());
      slots_.push_back(std::move(slot));
    }
  }

  ~BareMulti() {
    for (const auto& slot : slots_) curl_multi_remove_handle(multi_.get(), slot->handle.get());
  }
  BareMulti(const BareMulti&) = delete;
  BareMulti& operator=(const BareMulti&) = delete;

  /// Whether every request was answered.
  bool run(std::size_t count) {
    bool isAnswered = true;
    std::size_t begun = 0, ended = 0;
    for (const auto& slot : slots_) {
      if (begun < count) begin(*slot, begun);
    }
    while (ended < count) {
      int left = 0;
      curl_multi_perform(multi_.get(), &left);
      while (const CURLMsg* message = curl_multi_info_read(multi_.get(), &left)) {
        isAnswered = isAnswered && message->data.result == CURLE_OK;
        Slot* slot = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &slot);
        curl_multi_remove_handle(multi_.get(), slot->handle.get());
        ++ended;
        if (begun < count) begin(*slot, begun);
      }
      if (ended < count) curl_multi_poll(multi_.get(), nullptr, 0, 1000, nullptr);
    }
    return isAnswered;
  }

 private:
  struct Slot {
    CurlEasy handle;
    CurlList headers;
    std::string body;
  };

  void begin(Slot& slot, std::size_t& begun) {
    slot.body.clear();
    CurlList headers;
    for (const auto& [name, value] : kHeaders) {
      headers.reset(
          curl_slist_append(headers.release(), (std::string(name) + ": " + value).c_str()));
    }
    curl_easy_setopt(slot.handle.get(), CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(slot.handle.get(), CURLOPT_URL, url_.c_str());
    slot.headers = std::move(headers);
    curl_multi_add_handle(multi_.get(), slot.handle.get());
    ++begun;
  }

  const CurlMulti multi_;
  const std::string url_;
  std::vector<std::unique_ptr<Slot>> slots_;
};

/// The session, each of whose completions starts the next request.
class Requests {
 public:
  /// Whether every request was answered.
  bool run(std::size_t width, std::size_t count) {
    left_ = count;
    toStart_ = count - width;
    done_ = {};
    for (std::size_t place = 0; place < width; ++place) start();
    done_.get_future().wait();
    return isAnswered_;
  }

 private:
  void start() {
    URLRequest request{.url = {url_}};
    for (const auto& [name, value] : kHeaders) request.headers.push_back({name, value});
    session_.startDataTask(std::move(request),
                           [this](auto data, const auto& response, const auto&) {
                             benchmark::DoNotOptimize(data);
                             if (!response || response->statusCode != 200) isAnswered_ = false;
                             if (toStart_ > 0) {
                               --toStart_;
                               start();
                             }
                             if (--left_ == 0) done_.set_value();
                           });
  }

  const std::string url_ = server().url();
  std::atomic<std::size_t> left_ = 0;
  /// Belongs to the session's thread once all of a width have been started.
  std::atomic<std::size_t> toStart_ = 0;
  std::atomic<bool> isAnswered_ = true;
  std::promise<void> done_;
  CurlURLSession session_;
};

constexpr const char* kUnanswered = "a request was not answered";

template <std::size_t kWidth>
void bareMulti(benchmark::State& state) {
  const OnProcessor client(0);
  static BareMulti multi(kWidth);
  for (auto _ : state) {
    if (!multi.run(kRequests)) return state.SkipWithError(kUnanswered);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kRequests));
}

template <std::size_t kWidth>
void session(benchmark::State& state) {
  const OnProcessor client(0);
  static Requests requests;
  for (auto _ : state) {
    if (!requests.run(kWidth, kRequests)) return state.SkipWithError(kUnanswered);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kRequests));
}

/// How many connections 32 requests at once open, over and over.
template <bool (*kRun)()>
std::optional<double> connectionsOf() {
  const auto before = server().connectionCount();
  if (!kRun()) return {};
  return static_cast<double>(server().connectionCount() - before);
}

bool runBareMulti() { return BareMulti(32).run(kRequests); }
bool runSession() { return Requests().run(32, kRequests); }

/// At least nine tenths as many requests in the same time.
constexpr double kAim = 1 / 0.9;

const TimeRow kChained{"request/one after the other", &bareMulti<1>, &session<1>, kAim};
const TimeRow kNarrow{"request/8 wide", &bareMulti<8>, &session<8>, kAim};
const TimeRow kWide{"request/32 wide", &bareMulti<32>, &session<32>, kAim};
const FigureRow kConnections{"request/connections of 1000, 32 wide", "connections",
                             &connectionsOf<&runBareMulti>, &connectionsOf<&runSession>, 1};

}  // namespace
}  // namespace ovinta::bench
