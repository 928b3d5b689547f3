#include "diagnostics.hpp"

#include <execinfo.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace terrace::benchmark {
namespace {

struct Crash {
  int signal;
  std::string_view name;
};

constexpr std::array crashes = {
    Crash{SIGSEGV, "Segmentation fault"},
    Crash{SIGILL, "Illegal instruction"},
    Crash{SIGBUS, "Bus error"},
    Crash{SIGFPE, "Arithmetic exception"},
};

// Not stdio, which may be the very code that crashed.
void writeRaw(std::string_view text) {
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
}

void onCrash(int signal, siginfo_t* info, void* /*context*/) {
  for (const Crash& crash : crashes) {
    if (crash.signal == signal) writeRaw(crash.name);
  }
  std::array<char, 2 * sizeof(void*)> hex;
  const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  writeRaw(" at address 0x");
  writeRaw({hex.data(), std::to_chars(hex.data(), hex.data() + hex.size(), address, 16).ptr});
  writeRaw("\n");

  std::array<void*, 64> frames;
  ::backtrace_symbols_fd(frames.data(), ::backtrace(frames.data(), frames.size()), STDERR_FILENO);

  // Delivered, with its default action, once this handler returns.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

TracedError TracedError::passedOn(CallSite through) const {
  TracedError passed = *this;
  passed.trace_.push_back(through);
  return passed;
}

void TracedError::report() const {
  const std::string_view name = errorName(error_);
  std::fprintf(stderr, "error: %.*s\n", static_cast<int>(name.size()), name.data());
  for (const CallSite& call : trace_) {
    std::fprintf(stderr, "%s:%d: in %s\n", call.file, call.line, call.function);
  }
}

void installSignalHandlers() {
  // The first call loads the unwinder, which allocates. Later ones are safe in a handler.
  void* frame = nullptr;
  ::backtrace(&frame, 1);

  // An overflow of the ordinary stack leaves the handler no room there.
  static std::array<char, std::size_t{256} * 1024> handlerStack;
  stack_t stack{};
  stack.ss_sp = handlerStack.data();
  stack.ss_size = handlerStack.size();
  ::sigaltstack(&stack, nullptr);

  struct sigaction action {};
  action.sa_sigaction = onCrash;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigfillset(&action.sa_mask);
  for (const Crash& crash : crashes) ::sigaction(crash.signal, &action, nullptr);

  struct sigaction shrug {};
  shrug.sa_handler = [](int) {};
  ::sigaction(SIGPIPE, &shrug, nullptr);
}

}  // namespace terrace::benchmark
