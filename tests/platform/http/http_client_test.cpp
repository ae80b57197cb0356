// The HTTP client against a small web server on loopback, on a virtual-time scheduler: plain
// http through our own sockets (pages, error statuses, redirects, limits, silence, cancelling),
// and https through the network module.
#include "platform/http/http_client.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "platform/runtime/scheduler.h"
#include "support/fake_web_server.h"

namespace {

using namespace std::chrono_literals;
using platform::HttpGetOptions;
using platform::HttpResponse;
using support::FakeWebServer;

// Reads the process's own memory map under /proc and searches it for the network module's library
// name, so the result is true once that shared library is mapped into this test process at any
// point. The check cannot tell which test loaded it, which is why the plain-http test at the end
// skips itself when it is already true.
bool networkModuleLoaded() {
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find("libkorvash_qt_network") != std::string::npos;
}

// Each test gets a fresh virtual-time scheduler, a client built on it and its own fake server.
// get() stores the request in `request` and the last response in `answer`, while `answers` counts
// how many times the callback ran, so a test can check that exactly one answer came.
class HttpClientTest : public ::testing::Test {
  protected:
    // In virtual mode, scheduler time moves only through advance(). The timeout test steps it
    // explicitly: 4900 ms, then 200 more, for a 5000 ms limit.
    platform::Scheduler scheduler{platform::Scheduler::Mode::Virtual};
    // Declared after `scheduler` so it can be built from it. Members are destroyed in reverse
    // order, so `request` goes first, then the server and the client, and the scheduler goes last.
    std::unique_ptr<platform::HttpClient> client = platform::MakeHttpClient(scheduler);
    FakeWebServer server;
    // Holding the request keeps it alive. Resetting it is how the tests below cancel a request or
    // drop it from inside a callback.
    std::unique_ptr<platform::HttpRequest> request;
    std::optional<HttpResponse> answer;
    int answers = 0;

    // Replacing `request` destroys any earlier request this fixture held. The callback captures
    // `this`, so it must not run after the fixture is gone.
    void get(const std::string& address, HttpGetOptions options = {}) {
        request = client->get(QUrl(QString::fromStdString(address)), options,
                              [this](HttpResponse response) {
                                  ++answers;
                                  answer = std::move(response);
                              });
    }

    // Our own client answers through the scheduler; the module through Qt's event loop.
    bool waitForAnswer() {
        // pumpRealIo is run for up to 10 s with a predicate that also pumps Qt. Its result is
        // taken as whether an answer arrived within that time.
        return scheduler.pumpRealIo(
            [&] {
                // Without this call, an answer coming through Qt's event loop (https) would never
                // be delivered while only the scheduler pumps.
                QCoreApplication::processEvents();
                return answers > 0;
            },
            10s);
    }

    std::string path(const HttpResponse& response) const {
        return response.url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).toStdString();
    }
};

// What a request ends in.
struct Ending {
    // Set for HTTP error statuses such as 404 and 500 as well as for transport failures.
    bool failed = false;
    // True only in the two cases that pass maxBytes.
    bool tooLarge = false;
    // Zero on a failed ending means no status is checked, as with the refused port or the
    // malformed reply.
    int status = 0;
    std::string body;
    std::string path;  // of the address after redirects
    std::string contentType;
};

// `name` becomes the gtest name of the instance, so each must be unique and made of identifier
// characters.
struct Case {
    const char* name;
    // Serves what the case needs and gives the address to get.
    std::function<std::string(FakeWebServer&)> address;
    HttpGetOptions options;
    Ending ending;
};

// The head announces chunked transfer and no Content-Length, and `chunks` is appended byte for
// byte, so the client has to decode the chunk framing itself.
std::string chunkedReply(const std::string& chunks) {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nTransfer-Encoding: chunked\r\n\r\n" +
           chunks;
}

// A page with only a status and a Location. The status defaults to 302.
FakeWebServer::Page redirectTo(std::string location, int status = 302) {
    return {.status = status, .location = std::move(location)};
}

const Case kCases[] = {
    {"PageFetched",
     [](FakeWebServer& s) {
         s.serve("/page", {.contentType = "text/plain; charset=utf-8", .body = "hello"});
         return s.url("/page");
     },
     {},
     {.status = 200, .body = "hello", .path = "/page", .contentType = "text/plain; charset=utf-8"}},
    {"QueryKept",
     [](FakeWebServer& s) {
         // No content type is set here, so the expected "text/html; charset=utf-8" is the fake
         // server's default, as in the other cases that set none. The query is part of the served
         // key, so the client must send it unchanged.
         s.serve("/ad?seat=3", {.body = "seat three"});
         return s.url("/ad?seat=3");
     },
     {},
     {.status = 200,
      .body = "seat three",
      .path = "/ad?seat=3",
      .contentType = "text/html; charset=utf-8"}},
    {"NotFound",
     [](FakeWebServer& s) { return s.url("/missing"); },
     {},
     {.failed = true,
      .status = 404,
      .path = "/missing",
      .contentType = "text/html; charset=utf-8"}},
    {"ServerError",
     [](FakeWebServer& s) {
         // The server sends "oops", yet the expected body is empty: a failed answer carries no
         // body, because the test compares bodies in every case.
         s.serve("/broken", {.status = 500, .body = "oops"});
         return s.url("/broken");
     },
     {},
     {.failed = true, .status = 500, .path = "/broken", .contentType = "text/html; charset=utf-8"}},
    {"RefusedPort",
     [](FakeWebServer&) { return FakeWebServer::refusedUrl("/page"); },
     {},
     {.failed = true, .path = "/page"}},
    {"NotWebAddress",
     [](FakeWebServer&) { return std::string("ftp://127.0.0.1/page"); },
     {},
     {.failed = true, .path = "/page"}},
    {"RedirectChain",
     [](FakeWebServer& s) {
         // Five hops through each redirect status: a to b (301), c (302), d (303), e (307), then
         // /page (308). This exactly uses maxRedirects 5, and the last Location is absolute rather
         // than relative.
         s.serve("/a", redirectTo("/b", 301));
         s.serve("/b", redirectTo("/c", 302));
         s.serve("/c", redirectTo("/d", 303));
         s.serve("/d", redirectTo("/e", 307));
         s.serve("/e", redirectTo(s.url("/page"), 308));
         s.serve("/page", {.body = "after five hops"});
         return s.url("/a");
     },
     {.maxRedirects = 5},
     {.status = 200,
      .body = "after five hops",
      .path = "/page",
      .contentType = "text/html; charset=utf-8"}},
    {"RelativeLocations",
     [](FakeWebServer& s) {
         // Locations resolve against the current address: "b" from /dir/a gives /dir/b, and
         // "../top?x=1" from /dir/b gives /top?x=1.
         s.serve("/dir/a", redirectTo("b"));
         s.serve("/dir/b", redirectTo("../top?x=1"));
         s.serve("/top?x=1", {.body = "top"});
         return s.url("/dir/a");
     },
     {},
     {.status = 200, .body = "top", .path = "/top?x=1", .contentType = "text/html; charset=utf-8"}},
    {"TooManyRedirects",
     [](FakeWebServer& s) {
         // Redirects to itself. With maxRedirects 3, the response after the third hop is still a
         // 302, so the request fails while keeping that status and path.
         s.serve("/loop", redirectTo("/loop"));
         return s.url("/loop");
     },
     {.maxRedirects = 3},
     {.failed = true, .status = 302, .path = "/loop", .contentType = "text/html; charset=utf-8"}},
    {"RedirectToAnotherScheme",
     [](FakeWebServer& s) {
         // A Location with another scheme fails the request. The expected path /file shows that
         // the answer's url is the redirect target.
         s.serve("/away", redirectTo("ftp://127.0.0.1/file"));
         return s.url("/away");
     },
     {},
     {.failed = true, .path = "/file"}},
    {"RedirectWithoutLocationIsTheAnswer",
     [](FakeWebServer& s) {
         // A redirect status without a Location is not followed; it is delivered as a successful
         // answer with its body.
         s.serve("/nowhere", {.status = 302, .body = "moved, but where"});
         return s.url("/nowhere");
     },
     {},
     {.status = 302,
      .body = "moved, but where",
      .path = "/nowhere",
      .contentType = "text/html; charset=utf-8"}},
    {"ChunkedReply",
     [](FakeWebServer& s) {
         // The chunk sizes are hex: 4 bytes of "some" and 7 bytes of " chunks", joined into "some
         // chunks", and the size 0 ends the body.
         s.serve("/chunks", {.raw = chunkedReply("4\r\nsome\r\n7\r\n chunks\r\n0\r\n\r\n")});
         return s.url("/chunks");
     },
     {},
     {.status = 200, .body = "some chunks", .path = "/chunks", .contentType = "text/plain"}},
    {"ReplyEndedByTheClose",
     [](FakeWebServer& s) {
         // An HTTP/1.0 head with no length or chunking, so the body runs until the server closes
         // the connection.
         s.serve("/old", {.raw = "HTTP/1.0 200 OK\r\nContent-Type: image/gif\r\n\r\nGIF89a"});
         return s.url("/old");
     },
     {},
     {.status = 200, .body = "GIF89a", .path = "/old", .contentType = "image/gif"}},
    {"MalformedReply",
     [](FakeWebServer& s) {
         // No status line at all, so the request fails with no status to check.
         s.serve("/junk", {.raw = "<html>no status line</html>\r\n\r\n"});
         return s.url("/junk");
     },
     {},
     {.failed = true, .path = "/junk"}},
    {"ReplyCutShort",
     [](FakeWebServer& s) {
         // The head announces 100 bytes, but only 9 come before the close, so the request fails as
         // cut short.
         s.serve("/short", {.raw = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly this"});
         return s.url("/short");
     },
     {},
     {.failed = true, .path = "/short"}},
    {"SizeAnnouncedPastTheLimit",
     [](FakeWebServer& s) {
         // 100 bytes against maxBytes 50. The failure keeps the 200 status and content type and
         // sets tooLarge.
         s.serve("/big", {.body = std::string(100, 'x')});
         return s.url("/big");
     },
     {.maxBytes = 50},
     {.failed = true,
      .tooLarge = true,
      .status = 200,
      .path = "/big",
      .contentType = "text/html; charset=utf-8"}},
    {"ChunksGrowingPastTheLimit",
     [](FakeWebServer& s) {
         // Two chunks of 0x20 = 32 bytes each. After the second one, 64 bytes exceed the limit of
         // 50, even though no total size was announced.
         s.serve("/growing", {.raw = chunkedReply("20\r\n" + std::string(32, 'a') + "\r\n20\r\n" +
                                                  std::string(32, 'b') + "\r\n0\r\n\r\n")});
         return s.url("/growing");
     },
     {.maxBytes = 50},
     {.failed = true,
      .tooLarge = true,
      .status = 200,
      .path = "/growing",
      .contentType = "text/plain"}},
    {"BodyExactlyAtTheLimit",
     [](FakeWebServer& s) {
         // Exactly 50 bytes with maxBytes 50 succeeds, so the limit is inclusive.
         s.serve("/fits", {.body = std::string(50, 'x')});
         return s.url("/fits");
     },
     {.maxBytes = 50},
     {.status = 200,
      .body = std::string(50, 'x'),
      .path = "/fits",
      .contentType = "text/html; charset=utf-8"}},
};

class PlainRequest : public HttpClientTest, public ::testing::WithParamInterface<Case> {};

TEST_P(PlainRequest, EndsOnceAsExpected) {
    get(GetParam().address(server), GetParam().options);
    // This holds even for cases that fail at once, such as the ftp address: the callback is never
    // run from inside get().
    EXPECT_EQ(answers, 0) << "nothing is answered inside get";
    ASSERT_TRUE(waitForAnswer());
    // After the first answer, another 100 ms of virtual time would let a second, late answer show
    // up in `answers`.
    scheduler.advance(100);
    EXPECT_EQ(answers, 1);
    const Ending& want = GetParam().ending;
    EXPECT_EQ(answer->failed, want.failed);
    EXPECT_EQ(answer->tooLarge, want.tooLarge);
    // A failed answer keeps the HTTP status only where one came.
    if (!want.failed || want.status != 0) {
        EXPECT_EQ(answer->status, want.status);
    }
    EXPECT_EQ(answer->body.toStdString(), want.body);
    EXPECT_EQ(path(*answer), want.path);
    // The content type is compared only for successes; the failed endings leave it unchecked.
    if (!want.failed) {
        EXPECT_EQ(answer->contentType.toStdString(), want.contentType);
    }
}

INSTANTIATE_TEST_SUITE_P(Http, PlainRequest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(HttpClientTest, TheRequestIsOneGetThatClosesItsConnection) {
    server.serve("/ad?seat=3", {.body = "ad"});
    get(server.url("/ad?seat=3#top"));
    ASSERT_TRUE(waitForAnswer());
    const std::string head = server.lastRequestHead("/ad?seat=3");
    EXPECT_TRUE(head.starts_with("GET /ad?seat=3 HTTP/1.1\r\n")) << head;
    // The Host header carries the port as well as the address.
    EXPECT_NE(head.find("\r\nHost: 127.0.0.1:" + std::to_string(server.port()) + "\r\n"),
              std::string::npos)
        << head;
    EXPECT_NE(head.find("\r\nConnection: close\r\n"), std::string::npos) << head;
    EXPECT_NE(head.find("\r\nUser-Agent: "), std::string::npos) << head;
    EXPECT_NE(head.find("\r\nAccept: "), std::string::npos) << head;
    // A blank line ends the head and nothing follows it, so the request has no body.
    EXPECT_TRUE(head.ends_with("\r\n\r\n")) << head;
}

TEST_F(HttpClientTest, EachRedirectIsOneRequestAndTheLimitStopsTheLoop) {
    server.serve("/loop", redirectTo("/loop"));
    get(server.url("/loop"), {.maxRedirects = 3});
    ASSERT_TRUE(waitForAnswer());
    EXPECT_TRUE(answer->failed);
    // One first request plus three followed redirects makes 4 hits on /loop; a fifth would mean
    // the limit was passed.
    EXPECT_EQ(server.requestCount("/loop"), 4) << "the first request and three redirects";
}

TEST_F(HttpClientTest, ATransferSilentPastItsTimeoutFailsOnTheSchedulersClock) {
    server.serve("/silent", {.body = "late", .delay = 60s});
    get(server.url("/silent"), {.transferTimeoutMs = 5000});
    // 4900 ms is still under the 5000 ms transferTimeoutMs, so no answer may have come yet.
    scheduler.advance(4900);
    EXPECT_EQ(answers, 0) << "still within its time";
    // This brings the clock to 5100 ms, past the limit, so the timeout fires on scheduler time
    // alone. The status stays 0 because no response was read.
    scheduler.advance(200);
    ASSERT_EQ(answers, 1);
    EXPECT_TRUE(answer->failed);
    EXPECT_EQ(answer->status, 0);
}

TEST_F(HttpClientTest, WithoutATimeoutASilentTransferWaits) {
    server.serve("/silent", {.body = "late", .delay = 60s});
    get(server.url("/silent"));
    // Ten minutes of virtual time with no transferTimeoutMs set, and no answer may come.
    scheduler.advance(10 * 60 * 1000);
    EXPECT_EQ(answers, 0);
}

TEST_F(HttpClientTest, ADestroyedRequestNeverAnswers) {
    server.serve("/slow", {.body = "slow", .delay = 300ms});
    get(server.url("/slow"));
    // The request is destroyed before the server's 300 ms delay ends. Pumping for 800 ms, well
    // past the delay, must then produce no answer.
    request.reset();
    EXPECT_FALSE(scheduler.pumpRealIo([&] { return answers > 0; }, 800ms));
    EXPECT_EQ(answers, 0);
}

TEST_F(HttpClientTest, ARequestDestroyedInsideAnothersAnswerNeverAnswers) {
    // Two servers, so that neither request waits for the other; whichever answers first drops
    // the other, whose answer may already be on its way.
    FakeWebServer other;
    server.serve("/one", {.body = "one"});
    other.serve("/two", {.body = "two"});
    std::unique_ptr<platform::HttpRequest> first;
    std::unique_ptr<platform::HttpRequest> second;
    std::vector<std::string> heard;
    first = client->get(QUrl(QString::fromStdString(server.url("/one"))), {},
                        [&](HttpResponse response) {
                            heard.push_back(response.body.toStdString());
                            second.reset();
                        });
    second = client->get(QUrl(QString::fromStdString(other.url("/two"))), {},
                         [&](HttpResponse response) {
                             heard.push_back(response.body.toStdString());
                             first.reset();
                         });
    // Waits only until one callback has run; that callback has just reset the other request.
    ASSERT_TRUE(scheduler.pumpRealIo([&] { return !heard.empty(); }, 10s));
    // The predicate never holds, so this pumps a full 300 ms more, giving the dropped request's
    // answer time to arrive if it were wrongly delivered.
    scheduler.pumpRealIo([] { return false; }, 300ms);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(HttpClientTest, ARequestMayBeDestroyedInsideItsOwnAnswer) {
    server.serve("/page", {.body = "page"});
    request = client->get(QUrl(QString::fromStdString(server.url("/page"))), {},
                          [&](HttpResponse response) {
                              // The request is destroyed first and the response used afterwards.
                              // This works because the response is the callback's own by-value
                              // parameter.
                              request.reset();
                              answer = std::move(response);
                              ++answers;
                          });
    ASSERT_TRUE(waitForAnswer());
    EXPECT_EQ(answer->body, "page");
}

TEST_F(HttpClientTest, PlainHttpLeavesTheNetworkModuleUnloaded) {
    // Once mapped, the library stays for the rest of the process, so the check below would mean
    // nothing after another test has loaded it.
    if (networkModuleLoaded()) GTEST_SKIP() << "an earlier test of this process loaded it";
    server.serve("/page", {.body = "page"});
    get(server.url("/page"));
    ASSERT_TRUE(waitForAnswer());
    EXPECT_FALSE(answer->failed);
    EXPECT_FALSE(networkModuleLoaded());
}

// https goes to the network module: an address nothing listens on fails cleanly there, and a
// redirect from http to https is handed over to it.
TEST_F(HttpClientTest, HttpsGoesToTheNetworkModuleAndFailsCleanly) {
    // An address where nothing listens. Switching its scheme to https sends the request to the
    // network module, where it can only fail.
    const QUrl refused(QString::fromStdString(FakeWebServer::refusedUrl("/page")));
    QUrl secure = refused;
    secure.setScheme("https");
    get(secure.toString().toStdString(), {.maxRedirects = 5, .transferTimeoutMs = 5000});
    // Even through the network module, nothing is answered inside get().
    EXPECT_EQ(answers, 0);
    ASSERT_TRUE(waitForAnswer());
    EXPECT_TRUE(answer->failed);
    EXPECT_TRUE(answer->body.isEmpty());
    EXPECT_TRUE(networkModuleLoaded());
}

TEST_F(HttpClientTest, ARedirectFromHttpToHttpsIsHandedToTheNetworkModule) {
    QUrl secure(QString::fromStdString(FakeWebServer::refusedUrl("/secure")));
    secure.setScheme("https");
    server.serve("/hop", redirectTo(secure.toString().toStdString()));
    get(server.url("/hop"), {.maxRedirects = 5, .transferTimeoutMs = 5000});
    ASSERT_TRUE(waitForAnswer());
    // The http hop is requested exactly once. The answer's https scheme shows that the redirect
    // was followed into the network module, where the refused address fails it.
    EXPECT_EQ(server.requestCount("/hop"), 1);
    EXPECT_TRUE(answer->failed);
    EXPECT_EQ(answer->url.scheme(), "https");
    EXPECT_TRUE(networkModuleLoaded());
}

}  // namespace
