#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QEventLoop>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>
#include <functional>
#include <optional>

#include "hosts/qt/QtURLLoadingPort.h"
#include "support/TemporaryFolder.h"

using kit::URLLoadFailure;
using kit::URLLoadResult;

namespace {

// A certificate for localhost and 127.0.0.1, valid from 2000 to 2125, made for these tests only.
constexpr const char* certificatePEM = R"(-----BEGIN CERTIFICATE-----
MIIBSTCB8KADAgECAhQX/Zb8hNdu1jan6U2vhisQQfVV/DAKBggqhkjOPQQDAjAU
MRIwEAYDVQQDDAlsb2NhbGhvc3QwIBcNMDAwMTAxMDAwMDAwWhgPMjEyNTAxMDEw
MDAwMDBaMBQxEjAQBgNVBAMMCWxvY2FsaG9zdDBZMBMGByqGSM49AgEGCCqGSM49
AwEHA0IABMXKmxOLWJEhQh5cqD6UwbLQlFQWEXTJdX8xNazHmP8FgLZ8I6GAfjJH
J+e3yR6aG60NtTgJXluPU/+pIa3JuLijHjAcMBoGA1UdEQQTMBGCCWxvY2FsaG9z
dIcEfwAAATAKBggqhkjOPQQDAgNIADBFAiEAqyci8tdtUEutabfOLimUXejGsUMM
0SPITRLuuKqjBkMCIBELhPOZQgprea6pXxTGgaicQz8fEPIYAGJRYW7NNLWv
-----END CERTIFICATE-----
)";
constexpr const char* keyPEM = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgfKFLmNyX2Usp4Au4
Csbct2J3cNxJFdMiSozrXaSHIhuhRANCAATFypsTi1iRIUIeXKg+lMGy0JRUFhF0
yXV/MTWsx5j/BYC2fCOhgH4yRyfnt8kemhutDbU4CV5bj1P/qSGtybi4
-----END PRIVATE KEY-----
)";

QSslCertificate certificate() {
    return QSslCertificate(QByteArray(certificatePEM), QSsl::Pem);
}

// Trusts the test certificate in this process, as a system that issued it would.
class TrustedTestCertificate {
public:
    TrustedTestCertificate() : _previous(QSslConfiguration::defaultConfiguration()) {
        QSslConfiguration trusting = _previous;
        trusting.addCaCertificate(certificate());
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
    ~TrustedTestCertificate() { QSslConfiguration::setDefaultConfiguration(_previous); }

private:
    QSslConfiguration _previous;
};

// An https server on 127.0.0.1 that hands every connection, once its request has arrived, to `respond`.
class TestServer {
public:
    using Responder = std::function<void(QSslSocket&)>;

    explicit TestServer(Responder respond) : _respond(std::move(respond)) {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(certificate());
        configuration.setPrivateKey(QSslKey(QByteArray(keyPEM), QSsl::Ec));
        _server.setSslConfiguration(configuration);
        // A secure server hands a connection over once its handshake is done.
        QObject::connect(&_server, &QTcpServer::pendingConnectionAvailable, &_server, [this] {
            while (auto* socket = qobject_cast<QSslSocket*>(_server.nextPendingConnection())) {
                const auto readRequest = [this, socket] {
                    _requests[socket] += socket->readAll();
                    if (_requests[socket].contains("\r\n\r\n") && !_answered.contains(socket)) {
                        _answered.insert(socket);
                        _respond(*socket);
                    }
                };
                QObject::connect(socket, &QSslSocket::readyRead, socket, readRequest);
                // The request may have come with the end of the handshake, before the connection was handed
                // over.
                readRequest();
            }
        });
        _server.listen(QHostAddress::LocalHost);
    }

    std::string address() const {
        return "https://127.0.0.1:" + std::to_string(_server.serverPort()) + "/appcast.xml";
    }

private:
    Responder _respond;
    QSslServer _server;
    QHash<QSslSocket*, QByteArray> _requests;
    QSet<QSslSocket*> _answered;
};

QByteArray response(const QByteArray& status, const QByteArray& headers, const QByteArray& body) {
    return "HTTP/1.1 " + status + "\r\nConnection: close\r\n" + headers + "\r\n" + body;
}

// A whole answer whose end is the end of the connection: its length is never announced.
TestServer::Responder answer(const QByteArray& status, const QByteArray& body) {
    return [status, body](QSslSocket& socket) {
        socket.write(response(status, "", body));
        socket.disconnectFromHost();
    };
}

// Writes `chunk` again each time the last one has gone, for as long as the client takes it.
void sendEndlessly(QSslSocket& socket, const QByteArray& chunk) {
    socket.write(response("200 OK", "Content-Type: application/xml\r\n", chunk));
    QObject::connect(&socket, &QSslSocket::encryptedBytesWritten, &socket, [&socket, chunk] {
        if (socket.encryptedBytesToWrite() < chunk.size()) {
            socket.write(chunk);
        }
    });
}

// Loads `address` through a port and runs the event loop until the answer comes (a minute at most, so a
// fault fails the test rather than hanging it).
std::optional<URLLoadResult> load(const std::string& address, std::size_t maximumLength, double timeout) {
    qthost::QtURLLoadingPort port;
    std::optional<URLLoadResult> answer;
    QEventLoop loop;
    port.load({address, maximumLength, timeout}, [&](URLLoadResult result) {
        answer = std::move(result);
        loop.quit();
    });
    EXPECT_FALSE(answer.has_value()) << "a port answers on a later turn of the event loop";
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    if (!answer) {
        loop.exec();
    }
    return answer;
}

}  // namespace

TEST(QtURLLoadingPort, DownloadsStopAtTheLimitAndTheTimeout) {
    const TrustedTestCertificate trusted;
    const QByteArray feed = "<rss><channel/></rss>";
    const auto length = static_cast<std::size_t>(feed.size());
    struct Case {
        const char* name;
        TestServer::Responder respond;
        std::size_t limit;
        std::optional<std::string> contents;
        URLLoadFailure failure;
    };
    const Case cases[] = {
        {"a feed within the limit", answer("200 OK", feed), 1024, feed.toStdString(), URLLoadFailure::None},
        {"a feed exactly at the limit", answer("200 OK", feed), length, feed.toStdString(),
         URLLoadFailure::None},
        {"a feed exactly at the limit, its length announced",
         [&](QSslSocket& socket) {
             socket.write(
                 response("200 OK", "Content-Length: " + QByteArray::number(feed.size()) + "\r\n", feed));
         },
         length, feed.toStdString(), URLLoadFailure::None},
        {"a feed a byte over the limit", answer("200 OK", feed), length - 1, std::nullopt,
         URLLoadFailure::TooLarge},
        {"50 MB announced, none sent",
         [](QSslSocket& socket) { socket.write(response("200 OK", "Content-Length: 52428800\r\n", "")); },
         2 << 20, std::nullopt, URLLoadFailure::TooLarge},
        {"an endless feed", [](QSslSocket& socket) { sendEndlessly(socket, QByteArray(64 * 1024, 'x')); },
         2 << 20, std::nullopt, URLLoadFailure::TooLarge},
        {"no such page", answer("404 Not Found", ""), 1024, std::nullopt, URLLoadFailure::NotFound},
        {"a server error", answer("503 Service Unavailable", ""), 1024, std::nullopt,
         URLLoadFailure::ServerError},
        {"a server that never answers the request", [](QSslSocket&) {}, 1024, std::nullopt,
         URLLoadFailure::TimedOut},
        // Each byte keeps the connection busy; only the whole load's deadline ends it.
        {"a server that sends a byte at a time",
         [](QSslSocket& socket) {
             socket.write(response("200 OK", "", "<"));
             auto* drip = new QTimer(&socket);
             QObject::connect(drip, &QTimer::timeout, &socket, [&socket] { socket.write("x"); });
             drip->start(50);
         },
         1024, std::nullopt, URLLoadFailure::TimedOut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TestServer server(c.respond);
        const std::optional<URLLoadResult> answer = load(server.address(), c.limit, 1.0);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->contents, c.contents) << answer->error;
        EXPECT_EQ(answer->failure, c.failure) << answer->error;
    }
}

// Files are read as the kit reads them; of web addresses only https ones are fetched, from servers that
// are there, trusted, and answer in time.
TEST(QtURLLoadingPort, FilesAndTrustedWebServersAnswer) {
    TemporaryFolder folder;
    const std::string feed = folder.write("appcast.xml", "<rss/>").string();
    const std::string pipe = (folder.path() / "pipe").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    QTcpServer silent;  // accepts, never speaks
    QTcpServer closed;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost) && closed.listen(QHostAddress::LocalHost));
    const auto on = [](const QTcpServer& server) {
        return "https://127.0.0.1:" + std::to_string(server.serverPort()) + "/appcast.xml";
    };
    const std::string nobodyListens = on(closed);
    closed.close();
    // The test certificate is trusted only where a test says so.
    const TestServer untrusted(answer("200 OK", "<rss/>"));
    const struct {
        std::string address;
        double timeout;
        std::optional<std::string> contents;
        URLLoadFailure failure;
    } cases[] = {
        {feed, 1.0, "<rss/>", URLLoadFailure::None},
        {"file://" + feed, 1.0, "<rss/>", URLLoadFailure::None},
        {pipe, 1.0, std::nullopt, URLLoadFailure::NotARegularFile},
        {"http://127.0.0.1:9/appcast.xml", 1.0, std::nullopt, URLLoadFailure::UnsupportedAddress},
        {nobodyListens, 5.0, std::nullopt, URLLoadFailure::CannotConnect},
        {untrusted.address(), 5.0, std::nullopt, URLLoadFailure::CannotConnect},
        {on(silent), 0.5, std::nullopt, URLLoadFailure::TimedOut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        const std::optional<URLLoadResult> answer = load(c.address, 1024, c.timeout);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->contents, c.contents);
        EXPECT_EQ(answer->failure, c.failure) << answer->error;
    }
}
