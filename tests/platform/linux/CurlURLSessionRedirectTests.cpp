#include <gtest/gtest.h>

#include <atomic>

#include "tests/platform/linux/CurlURLSessionFixture.h"
#include "tests/support/LocalServer.h"

namespace ovinta::platform::linuxos {
namespace {

using test::httpAnswer;
using test::LocalServer;
using test::ReceivedRequest;

std::string redirectTo(const std::string& location, int status = 302) {
  return httpAnswer(std::to_string(status) + " Elsewhere", "moved",
                    "Location: " + location + "\r\n");
}

class CurlURLSessionRedirect : public CurlURLSessionFixture {};

TEST_F(CurlURLSessionRedirect, KeepsOrDropsTheBody) {
  const std::tuple<int, std::string, std::string> redirects[] = {
      {301, "POST", "GET"},  {302, "POST", "GET"},  {302, "PUT", "PUT"},
      {303, "PATCH", "GET"}, {307, "POST", "POST"}, {308, "PATCH", "PATCH"}};
  for (const auto& [status, method, methodAfter] : redirects) {
    SCOPED_TRACE(method + std::to_string(status));
    std::vector<ReceivedRequest> received;
    LocalServer server(LocalServer::answering([&, number = status](const auto& request) {
      received.push_back(request);
      return received.size() == 1 ? redirectTo("../b/../c", number) : httpAnswer("200 OK", "there");
    }));
    const auto outcome = fetch({.url = {server.url("/x/a")},
                                .method = method,
                                .headers = {{"App-Token", "secret"}, {"Content-Type", "t"}},
                                .body = "body"});
    EXPECT_EQ(outcome.data, "there");
    ASSERT_EQ(received.size(), 2u);
    const bool keeps = method == methodAfter;
    EXPECT_EQ(received[1].method + received[1].target, methodAfter + "/c");
    EXPECT_EQ(received[1].body, keeps ? "body" : "");
    const std::vector<HeaderField> withoutBody{received[0].headers[0], {"App-Token", "secret"}};
    EXPECT_EQ(received[1].headers, keeps ? received[0].headers : withoutBody);
    EXPECT_EQ(server.connectionCount(), 1u);
  }
}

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

}  // namespace
}  // namespace ovinta::platform::linuxos
