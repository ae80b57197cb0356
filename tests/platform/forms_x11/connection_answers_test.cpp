// What the forms layer keeps of the X server's answers lives no longer than the connection that
// gave them: a program that opens one X server's application after another can be given a new
// connection at the address of a closed one, whose server numbers its atoms and roots otherwise.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <array>
#include <cstdint>

#include "platform/xcb/toolkit_connection.h"

namespace forms_x11_test {
namespace {

// Each call opens an application of its own, as a test of one X server does.
class ConnectionAnswersTest : public ::testing::Test {
  protected:
    // Never read: only its address names a connection here.
    xcb_connection_t* connectionAt(std::uintptr_t address) {
        return reinterpret_cast<xcb_connection_t*>(address);
    }

    int argc = 1;
    std::array<char*, 2> argv{const_cast<char*>("test"), nullptr};
    platform::xcb::ConnectionAnswers<int> answers;
};

TEST_F(ConnectionAnswersTest, AreKeptWhileTheApplicationAndItsConnectionLast) {
    QCoreApplication application(argc, argv.data());
    answers.of(connectionAt(0x1000)) = 7;
    EXPECT_EQ(answers.of(connectionAt(0x1000)), 7);
    EXPECT_EQ(answers.of(connectionAt(0x2000)), 0) << "another connection's answers were kept";
}

TEST_F(ConnectionAnswersTest, AreDroppedWithTheApplicationThoughTheNextConnectionTakesItsAddress) {
    {
        QCoreApplication first(argc, argv.data());
        answers.of(connectionAt(0x1000)) = 7;
    }
    QCoreApplication second(argc, argv.data());
    EXPECT_EQ(answers.of(connectionAt(0x1000)), 0)
        << "the answers of a closed connection came back with its address";
}

}  // namespace
}  // namespace forms_x11_test
