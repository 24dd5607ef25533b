#include <gtest/gtest.h>

#include <atomic>

#include "tests/platform/linux/CurlURLSessionFixture.h"
#include "tests/support/LocalServer.h"

namespace ovinta::platform::linux {
namespace {

using test::httpAnswer;
using test::LocalServer;
using test::ReceivedRequest;

std::string redirectTo(const std::string& location, int status = 302) {
  return httpAnswer(std::to_string(status) + " Elsewhere", "moved",
                    "Location: " + location + "\r\n");
}

struct MethodCase {
  int status;
  std::string method;
  std::string methodAfter;
};

class RedirectedMethod : public CurlURLSessionFixture,
                         public testing::WithParamInterface<MethodCase> {};

TEST_P(RedirectedMethod, KeepsOrDropsTheBody) {
  const MethodCase& redirect = GetParam();
  std::vector<ReceivedRequest> received;
  LocalServer server(LocalServer::answering([&](const ReceivedRequest& request) {
    received.push_back(request);
    return received.size() == 1 ? redirectTo("../b/../c", redirect.status)
                                : httpAnswer("200 OK", "there");
  }));
  const auto outcome = fetch({.url = {server.url("/x/a")},
                              .method = redirect.method,
                              .headers = {{"App-Token", "secret"}, {"Content-Type", "t"}},
                              .body = "body"});
  EXPECT_EQ(outcome.data, "there");
  EXPECT_EQ(outcome.statusCode(), 200);
  ASSERT_EQ(received.size(), 2u);
  const bool keeps = redirect.method == redirect.methodAfter;
  EXPECT_EQ(received[1].method, redirect.methodAfter);
  EXPECT_EQ(received[1].target, "/c");
  EXPECT_EQ(received[1].body, keeps ? "body" : "");
  const std::vector<HeaderField> withoutBody{received[0].headers[0], {"App-Token", "secret"}};
  EXPECT_EQ(received[1].headers, keeps ? received[0].headers : withoutBody);
  EXPECT_EQ(server.connectionCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    , RedirectedMethod,
    testing::Values(MethodCase{301, "POST", "GET"}, MethodCase{302, "POST", "GET"},
                    MethodCase{302, "PUT", "PUT"}, MethodCase{303, "PATCH", "GET"},
                    MethodCase{307, "POST", "POST"}, MethodCase{308, "PATCH", "PATCH"}),
    [](const auto& instance) {
      return instance.param.method + std::to_string(instance.param.status);
    });

class CurlURLSessionRedirect : public CurlURLSessionFixture {};

TEST_F(CurlURLSessionRedirect, ToAnotherOriginIsTheAnswer) {
  LocalServer other(LocalServer::answering([](const auto&) { return httpAnswer("200 OK"); }));
  std::string location;
  LocalServer server(LocalServer::answering([&](const auto&) { return redirectTo(location); }));
  const auto port = std::to_string(server.port());
  for (const auto& target :
       {other.url(), "//localhost:" + port + "/", "https://127.0.0.1:" + port + "/",
        "http://me:pass@127.0.0.1:" + port + "/", std::string("http://[broken/"),
        std::string("file:///etc/passwd")}) {
    location = target;
    const auto outcome = get(server.url());
    EXPECT_EQ(outcome.statusCode(), 302) << target;
    EXPECT_EQ(outcome.data, "moved") << target;
    EXPECT_EQ(outcome.response->header("location"), target);
  }
  EXPECT_EQ(other.connectionCount(), 0u);
}

TEST_F(CurlURLSessionRedirect, IsOnlyWhatTheStatusSays) {
  LocalServer server(LocalServer::answering([](const ReceivedRequest& request) {
    return redirectTo("/", std::stoi(request.target.substr(1)));
  }));
  for (const int status : {201, 300, 305}) {
    EXPECT_EQ(get(server.url("/" + std::to_string(status))).statusCode(), status);
  }
}

TEST_F(CurlURLSessionRedirect, EndsAfterTen) {
  int seen = 0;
  LocalServer server(LocalServer::answering([&](const ReceivedRequest& request) {
    ++seen;
    const int left = std::stoi(request.target.substr(1));
    return left > 0 ? redirectTo("/" + std::to_string(left - 1)) : httpAnswer("200 OK", "there");
  }));
  EXPECT_EQ(get(server.url("/10")).data, "there");
  seen = 0;
  const auto outcome = get(server.url("/11"));
  EXPECT_EQ(outcome.sentence(), "The server redirected the request too many times.");
  EXPECT_EQ(outcome.statusCode(), 302);
  EXPECT_EQ(outcome.data, std::nullopt);
  EXPECT_EQ(seen, 11);
}

}  // namespace
}  // namespace ovinta::platform::linux
