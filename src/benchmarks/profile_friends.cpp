// Reports how long one render of the "Friends" page takes.
#include <terrace/arena.hpp>
#include <terrace/view_engine.hpp>

#include <cstdint>
#include <cstdio>

#include "diagnostics.hpp"
#include "friends.hpp"
#include "leak_checker.hpp"
#include "timing.hpp"

namespace terrace::benchmark {
namespace {

constexpr int warmUpRenders = 10;
constexpr int timedRenders = 100;

Outcome profileFriends() {
  LeakChecker gpa;
  const auto engine =
      ViewEngine::init(&gpa, {.viewsDir = ".", .mixinsDir = "mixins", .pretty = true});
  if (!engine) return TracedError(engine.error());

  Arena tree(&gpa);
  const auto document = engine->parse(&tree, friends_tpl);
  if (!document) return TracedError(document.error());

  Arena arena(&gpa);
  const Friends friends = sampleFriends();
  std::uint64_t total = 0;
  for (int i = 0; i < warmUpRenders + timedRenders; ++i) {
    arena.reset();
    const Nanoseconds start = now();
    const auto html = engine->renderDoc(&arena, *document, FriendsPage{&friends});
    const Nanoseconds end = now();
    if (!html) return TracedError(html.error());
    if (i >= warmUpRenders) total += elapsed(start, end);
  }

  std::fputs(reportLine(total, timedRenders).c_str(), stderr);
  return std::nullopt;
}

}  // namespace
}  // namespace terrace::benchmark

int main() {
  using namespace terrace::benchmark;
  installSignalHandlers();
  const Outcome failure = profileFriends();
  if (!failure) return 0;
  failure->passedOn().report();
  return 1;
}
