// What the program says, on standard error, when something goes wrong.
#pragma once

#include <terrace/result.hpp>

#include <optional>
#include <vector>

namespace terrace::benchmark {

/// Made without arguments, it names the place where it was made.
struct CallSite {
  explicit CallSite(const char* inFunction = __builtin_FUNCTION(),
                    const char* inFile = __builtin_FILE(), int atLine = __builtin_LINE())
      : function(inFunction), file(inFile), line(atLine) {}

  const char* function;
  const char* file;
  int line;
};

/// An error, and the calls through which it has been returned so far.
class TracedError {
 public:
  explicit TracedError(Error error, CallSite origin = CallSite()) : error_(error), trace_{origin} {}

  /// The same error, returned through one more call.
  TracedError passedOn(CallSite through = CallSite()) const;

  void report() const;

 private:
  Error error_;
  std::vector<CallSite> trace_;
};

/// Nothing, when all went well.
using Outcome = std::optional<TracedError>;

/// After this a crash prints its address and the stack before it kills the process, and a broken
/// pipe only fails the write.
void installSignalHandlers();

}  // namespace terrace::benchmark
