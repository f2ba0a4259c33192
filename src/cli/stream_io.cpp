/*
 * Moves bytes between standard streams and file descriptors, holding up to 64 KiB per buffer. On
 * output, pieces that fit are gathered in memory and leave through Drain and WriteAll, which
 * records the first errno. On input, underflow refills the buffer while xsgetn empties it and then
 * reads directly. StreamFailure later turns the recorded errno into text.
 */
#include "cli/stream_io.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace hydrel::cli {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;

}  // namespace

FdOutputBuffer::FdOutputBuffer(int fd) : fd_(fd), buffer_(kBufferSize) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

// The result is dropped here, so a caller must flush beforehand to learn whether the last bytes
// were written.
FdOutputBuffer::~FdOutputBuffer() { Drain(); }

bool FdOutputBuffer::WriteAll(const char* p, std::size_t n) {
  // The error is sticky: even an empty flush reports failure after it.
  if (error_ != 0) return false;
  while (n > 0) {
    const ssize_t written = ::write(fd_, p, n);
    if (written < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      return false;
    }
    // A write may take only part: if 60 of 100 bytes go out, the loop retries with the remaining
    // 40.
    p += written;
    n -= static_cast<std::size_t>(written);
  }
  return true;
}

bool FdOutputBuffer::Drain() {
  const bool ok = WriteAll(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  // Emptied even after a failure, which discards the pending bytes.
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return ok;
}

FdOutputBuffer::int_type FdOutputBuffer::overflow(int_type c) {
  if (!Drain()) return traits_type::eof();
  // An eof argument asks only for a drain, with no character to store.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize FdOutputBuffer::xsputn(const char* s, std::streamsize n) {
  const auto size = static_cast<std::size_t>(n);
  // With 65,000 bytes pending, a piece of 536 still fits; one of 537 drains first.
  if (size <= static_cast<std::size_t>(epptr() - pptr())) {
    std::memcpy(pptr(), s, size);
    pbump(static_cast<int>(n));
    return n;
  }
  // A long piece goes straight to the descriptor, behind what is buffered.
  if (!Drain() || !WriteAll(s, size)) return 0;
  return n;
}

int FdOutputBuffer::sync() { return Drain() ? 0 : -1; }

FdInputBuffer::FdInputBuffer(int fd) : fd_(fd), buffer_(kBufferSize) {}

FdInputBuffer::int_type FdInputBuffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  for (;;) {
    const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error_ = errno;
      throw std::ios_base::failure(std::strerror(error_));
    }
    if (got == 0) return traits_type::eof();
    setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
    return traits_type::to_int_type(*gptr());
  }
}

std::streamsize FdInputBuffer::xsgetn(char* s, std::streamsize n) {
  std::streamsize got = 0;
  // What is buffered first.
  if (gptr() < egptr()) {
    got = std::min<std::streamsize>(n, egptr() - gptr());
    std::memcpy(s, gptr(), static_cast<std::size_t>(got));
    gbump(static_cast<int>(got));
  }
  // Short reads repeat until n bytes have arrived or the input ends.
  while (got < n) {
    const ssize_t r = ::read(fd_, s + got, static_cast<std::size_t>(n - got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      error_ = errno;
      throw std::ios_base::failure(std::strerror(error_));
    }
    if (r == 0) break;
    got += r;
  }
  return got;
}

std::string StreamFailure(const std::ios& stream) {
  int error = 0;
  if (const auto* out = dynamic_cast<const FdOutputBuffer*>(stream.rdbuf())) error = out->error();
  if (const auto* in = dynamic_cast<const FdInputBuffer*>(stream.rdbuf())) error = in->error();
  return error != 0 ? std::strerror(error) : "the stream failed";
}

}  // namespace hydrel::cli
