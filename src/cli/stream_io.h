// Stream buffers over file descriptors that keep the reason of a failed read
// or write, so that the commands can tell it ("No space left on device")
// instead of passing a lost output off as success.
#pragma once

#include <ios>
#include <streambuf>
#include <string>
#include <vector>

namespace hydrel::cli {

/// Writes to a file descriptor through a buffer. After the first failed
/// write every later write fails too, so the stream stays bad.
class FdOutputBuffer : public std::streambuf {
 public:
  explicit FdOutputBuffer(int fd);
  ~FdOutputBuffer() override;
  FdOutputBuffer(const FdOutputBuffer&) = delete;
  FdOutputBuffer& operator=(const FdOutputBuffer&) = delete;

  /// errno of the first failed write, 0 while none failed.
  int error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  bool Drain();
  bool WriteAll(const char* p, std::size_t n);

  int fd_;
  std::vector<char> buffer_;
  int error_ = 0;
};

/// Reads from a file descriptor. A failed read is not an end of input: it
/// is kept and thrown, which the istream turns into its badbit.
class FdInputBuffer : public std::streambuf {
 public:
  explicit FdInputBuffer(int fd);

  /// errno of the failed read, 0 while none failed.
  int error() const { return error_; }

 protected:
  int_type underflow() override;
  // Long reads go straight to the caller's storage.
  std::streamsize xsgetn(char* s, std::streamsize n) override;

 private:
  int fd_;
  std::vector<char> buffer_;
  int error_ = 0;
};

/// The reason a stream failed: the system's text for a descriptor buffer's
/// errno, else a general one.
std::string StreamFailure(const std::ios& stream);

}  // namespace hydrel::cli
