/*
 * Tests the benchmark's report line and page, the leak checker's messages, the crash handlers and
 * the finished program. Cases that end a process or write to stderr run as death tests, where a
 * child's exit status and stderr are matched. The page test runs in the parent instead and uses a
 * metered resource to show that a second render needs no new memory.
 */
#include <terrace/arena.hpp>
#include <terrace/view_engine.hpp>

#include <unistd.h>

#include <algorithm>
#include <csignal>

#include "diagnostics.hpp"
#include "friends.hpp"
#include "leak_checker.hpp"
#include "support.hpp"
#include "timing.hpp"

namespace terrace::test {
namespace {

using namespace benchmark;
using testing::ExitedWithCode;
using testing::KilledBySignal;

TEST(Benchmark, RoundsHalvesUpAndIgnoresAClockSetBack) {
  EXPECT_EQ(reportLine(250'000, 100), "Average render: 3us\n");
  // 145000 / 100 is 1450 ns, or 1.45 us, which must give 1. Rounding in two steps, to 1.5 and then
  // to 2, would fail here.
  EXPECT_EQ(reportLine(145'000, 100), "Average render: 1us\n");
  EXPECT_EQ(reportLine(49'999, 100), "Average render: 0us\n");
  EXPECT_EQ(reportLine(99'950'000, 100), "Average render: 1000us\n");
  // The clock went from 5 back to 3. An unsigned subtraction would wrap to a huge time, so the
  // result is held at 0.
  EXPECT_EQ(elapsed(5, 3), 0U);
}

TEST(Benchmark, ThePageIsWholeAndAWarmRenderAsksForNoMemory) {
  MeteredResource memory;
  Arena tree;
  Arena arena(&memory);
  const auto engine = ViewEngine::init(&tree, {.pretty = true});
  const Document document = *engine->parse(&tree, friends_tpl);
  const Friends friends = sampleFriends();
  // Copied into a string of its own, because the arena that holds the rendered page is reset
  // before the comparison.
  const std::string page(*engine->renderDoc(&arena, document, FriendsPage{&friends}));
  EXPECT_EQ(std::ranges::count(page, '$'), 100);  // one balance each
  EXPECT_NE(page.find("<li>Age: 49</li>"), std::string::npos);
  EXPECT_TRUE(
      page.ends_with("<li>Ida Brook (2)</li>\n            </ul>\n</li>\n        </ul>\n      "
                     "</div>\n    </div>\n  </body>\n</html>\n"));

  arena.reset();
  // With the limit at what is already held, a single further byte from upstream would be refused
  // and the render would fail.
  memory.limit = memory.bytesInUse;
  EXPECT_TRUE(std::string_view(*engine->renderDoc(&arena, document, FriendsPage{&friends})) ==
              page);
}

template <class Use>
void expectReport(Use use, const std::string& report) {
  // The checker is destroyed when this lambda returns, which is when a leak is reported. `_exit`
  // must therefore come after the call and not inside it.
  const auto run = [&] {
    LeakChecker gpa;
    use(gpa, gpa.allocate(8, 8));
  };
  EXPECT_EXIT((run(), ::_exit(0)), ExitedWithCode(0), report);
}

TEST(LeakCheckerDeathTest, ReportsEachMisuseAndCarriesOn) {
  const std::string start = R"(^error\(gpa\): memory address 0x[0-9a-f]+ )";
  expectReport([](auto& gpa, void* block) { gpa.deallocate(block, 8, 8); }, "^$");
  expectReport([](auto&, void*) {}, start + "leaked: \n([^\n]+\n){1,6}$");
  expectReport([](auto& gpa, void* block) { gpa.deallocate(block, 9, 8); }, start + "has size 8");
  expectReport([](auto& gpa, void*) { gpa.deallocate(&gpa, 8, 8); }, start + "was not allocated");
  expectReport(
      [](auto& gpa, void* block) {
        gpa.deallocate(block, 8, 8);
        gpa.deallocate(block, 8, 8);
      },
      start + "was freed twice");
}

// The volatile local, whose address goes to the next call, and the addition after that call keep
// the recursion from becoming a loop. The value copied down is the 0 from the start, so `here < 0`
// never ends it.
[[gnu::noinline]] int overflowStack(const volatile int* above) {
  const volatile int here = *above;
  return here < 0 ? 0 : overflowStack(&here) + here;
}

TEST(CrashDeathTest, IsReportedAndStillKills) {
  for (const int signal : {SIGSEGV, SIGILL, SIGBUS, SIGFPE}) {
    EXPECT_EXIT((installSignalHandlers(), std::raise(signal)), KilledBySignal(signal),
                " at address 0x[0-9a-f]+\n.*0x");
  }
  const int start = 0;
  // Here the fault comes from a full stack, so the handler can report it only if it runs on a
  // separate one.
  EXPECT_EXIT((installSignalHandlers(), overflowStack(&start)), KilledBySignal(SIGSEGV),
              "Segmentation fault");
  // Raising SIGPIPE must neither kill the process nor print anything: control reaches `_exit(0)`
  // with stderr empty.
  EXPECT_EXIT((installSignalHandlers(), std::raise(SIGPIPE), ::_exit(0)), ExitedWithCode(0), "^$");
}

void runProgram() {
  ::dup2(STDERR_FILENO, STDOUT_FILENO);  // so that any other output spoils the match
  ::execl(PROFILE_FRIENDS, PROFILE_FRIENDS, nullptr);
}

void runProgramInDeletedDirectory() {
  // The temporary lives to the end of the statement, so the directory is entered while it exists
  // and is gone before the program starts.
  std::filesystem::current_path(TempDir().path());
  runProgram();
}

TEST(ProgramDeathTest, PrintsOneLineOrATracedError) {
  EXPECT_EXIT(runProgram(), ExitedWithCode(0), "^Average render: [0-9]+us\n$");
  EXPECT_EXIT(runProgramInDeletedDirectory(), ExitedWithCode(1),
              "^error: FileNotFound\n[^\n]+:[0-9]+: in profileFriends\n[^\n]+:[0-9]+: in main\n$");
}

}  // namespace
}  // namespace terrace::test
