/*
 * Audits the loot at the end of each frame and stores what it finds until a test collects it. The
 * store belongs to the current application, so the watch has to be installed again for each new
 * one.
 */
#include "support/loot_invariant.h"

#include "platform/core/engine.h"
#include "stealing/LootAudit.h"

namespace support {

namespace {

struct LootWatch {
  bool installed = false;
  std::vector<std::string> faults;
};

LootWatch& watch() { return engine::app().global<LootWatch>(); }

// A fault that lasts is reported for the first frames it shows up in, not for all.
constexpr size_t kMaxFaults = 50;

}  // namespace

void watch_loot() {
  LootWatch& w = watch();
  if (w.installed) return;
  w.installed = true;
  engine::app().world().add_system(engine::SystemPhase::AfterLateUpdate, "loot-books", [] {
    LootWatch& state = watch();
    // The cap is tested before the audit, so a frame starting at 49 still adds all its faults.
    if (state.faults.size() >= kMaxFaults) return;
    for (auto& f : AuditLoot()) {
      state.faults.push_back("frame " + std::to_string(engine::frame_count()) + ": " + f);
    }
  });
}

std::vector<std::string> take_loot_faults() {
  std::vector<std::string> out;
  // Swapping empties the list but leaves the watch installed, so a second call returns only newer
  // faults.
  out.swap(watch().faults);
  return out;
}

::testing::AssertionResult LootBooksStraight() {
  std::vector<std::string> faults = take_loot_faults();
  for (auto& f : AuditLoot()) faults.push_back("now: " + f);
  if (faults.empty()) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure();
  failure << "the loot's books are not straight:";
  for (auto& f : faults) failure << "\n  " << f;
  return failure;
}

}  // namespace support
