// A writer process killed at random points: whatever moment the kill lands on, the next open of
// the store holds, for every key, the last value the writer saw acknowledged or the one it was
// writing, and logs no error.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <random>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/save/save_store.h"
#include "tests/engine/save/save_test_support.h"

namespace engine {
namespace {

constexpr int kKeys = 3;
constexpr int kRounds = 100;
constexpr int kMaxAcknowledgementsBeforeKill = 12;
constexpr int kMaxExtraMicroseconds = 4000;

using Values = std::array<int32_t, kKeys>;

std::string KeyName(int key) {
    return "k" + std::to_string(key);
}

struct Acknowledgement {
    int32_t key;  // -1: the write failed
    int32_t value;
};

bool WriteAll(int fd, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t count = ::write(fd, bytes, size);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        bytes += count;
        size -= static_cast<size_t>(count);
    }
    return true;
}

// 1 when one record was read, 0 at the end of the stream, -1 on a short or failed read.
int ReadOne(int fd, Acknowledgement& out) {
    char* bytes = reinterpret_cast<char*>(&out);
    size_t got = 0;
    while (got < sizeof out) {
        const ssize_t count = ::read(fd, bytes + got, sizeof out - got);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return -1;
        if (count == 0) return got == 0 ? 0 : -1;
        got += static_cast<size_t>(count);
    }
    return 1;
}

// The child: opens the store and writes ever larger values round the keys, acknowledging each
// durable write, until it is killed.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& folder, Values next, int ack_fd) {
    SaveStore store(folder);
    for (int i = 0;; ++i) {
        const int key = i % kKeys;
        const Acknowledgement ack{store.SetInt(KeyName(key), next[key]) ? key : -1, next[key]};
        if (!WriteAll(ack_fd, &ack, sizeof ack) || ack.key < 0) ::_exit(1);
        ++next[key];
    }
}

class SaveStoreKill : public rwtest::SaveTest {};

TEST_F(SaveStoreKill, EveryReopenHoldsTheLastAcknowledgedOrTheNextValue) {
    const uint32_t seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> acknowledgements(0, kMaxAcknowledgementsBeforeKill);
    std::uniform_int_distribution<int> extra_us(0, kMaxExtraMicroseconds);

    // What the store holds; a key that was never written reads as -1.
    Values held{-1, -1, -1};
    int writes_seen = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Values next;
        for (int k = 0; k < kKeys; ++k)
            next[k] = held[k] + 1;

        int pipe_fds[2];
        ASSERT_EQ(::pipe(pipe_fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe_fds[0]);
            WriteUntilKilled(folder(), next, pipe_fds[1]);
        }
        ::close(pipe_fds[1]);

        Values acknowledged = held;
        Acknowledgement ack{};
        const int wait_for = acknowledgements(random);
        bool child_failed = false;
        for (int i = 0; i < wait_for && !child_failed; ++i) {
            child_failed = ReadOne(pipe_fds[0], ack) != 1 || ack.key < 0;
            if (!child_failed) acknowledged[ack.key] = ack.value;
        }
        ::usleep(static_cast<useconds_t>(extra_us(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Acknowledgements still in the pipe were given before the kill: they count too.
        for (int got; !child_failed && (got = ReadOne(pipe_fds[0], ack)) != 0;) {
            child_failed = got < 0 || ack.key < 0;
            if (!child_failed) acknowledged[ack.key] = ack.value;
        }
        ::close(pipe_fds[0]);
        ASSERT_FALSE(child_failed) << "the writer reported a failed write";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        SaveStore reopened(folder());
        int ahead = 0;
        for (int k = 0; k < kKeys; ++k) {
            const int32_t value = reopened.GetInt(KeyName(k), -1);
            EXPECT_TRUE(value == acknowledged[k] || value == acknowledged[k] + 1)
                << KeyName(k) << " holds " << value << ", acknowledged " << acknowledged[k];
            ahead += value == acknowledged[k] + 1;
            writes_seen += value - held[k];
            held[k] = value;
        }
        EXPECT_LE(ahead, 1) << "only the write in flight may be ahead";
        ASSERT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
    }
    EXPECT_GT(writes_seen, 0);
}

}  // namespace
}  // namespace engine
