/*
 * Owns one file descriptor and closes it on reset or destruction; a move hands it on and leaves
 * the source holding -1, so the descriptor is never closed twice.
 */
#pragma once

#include <unistd.h>

#include <utility>

namespace platform {

// An open file descriptor, closed with the object; -1 holds none.
class Descriptor {
  public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        // A self-move must not close the descriptor it keeps.
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_ = -1;
};

}  // namespace platform
