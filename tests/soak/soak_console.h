// A headless console that never runs dry and watches everything drawn on it.
//
// Whenever the program asks for input and every queued step has been taken,
// the console asks its refill function for more (the function sees the
// screen, so it can pick input that fits what is shown), until the event
// budget is spent; then the script runs out as usual and ScriptExhausted
// ends the run. Every text write and rectangle service is checked on the way
// through: a part outside the 80 x 25 screen, or a text that spells "nan" or
// "inf", is recorded as a fault with the event count at which it happened.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/script_console.h"

namespace hydrel::soak {

class SoakConsole : public ScriptConsole {
 public:
  using Refill = std::function<void(SoakConsole&)>;

  SoakConsole(ScriptOptions options, Refill refill);

  // Events queued so far (every key, Alt and mouse step counts as one).
  long long Events() const { return events_; }
  void CountEvents(long long n) { events_ += n; }
  void SetBudget(long long events) { budget_ = events; }
  bool BudgetSpent() const { return events_ >= budget_; }

  // Refills taken: one per batch of input the program has consumed.
  long long Batches() const { return batches_; }
  // Virtual seconds since the last refill (the clock wraps at midnight).
  double SecondsSinceRefill() const;

  // Faults seen so far, each with the event count at which it happened.
  const std::vector<std::string>& Faults() const { return faults_; }
  void AddFault(const std::string& what);

  // Input calls: refill first when the script has run dry.
  std::string ReadKeyNow() override;
  int WaitKey() override;
  int KeysWaiting() override;
  void MouseState(int& x, int& y, int& buttons) override;

  // The whole screen is searched for "nan" and "inf" (any case) outside the
  // rows the user types free text into; called by the refill.
  void CheckScreen();

 private:
  void MaybeRefill();
  void CountIdle(bool idle);
  // Drawing calls, seen by the screen watch before they are carried out.
  void Check(const ScreenCall& call);
  void CheckText(std::string_view text, int row, int col, const char* service);
  void CheckRect(int top, int left, int bottom, int right, const char* service);

  Refill refill_;
  long long events_ = 0;
  long long budget_ = 0;
  long long batches_ = 0;
  double refillTime_ = 0;
  bool refilling_ = false;
  int idlePolls_ = 0;  // input calls that found nothing since the last step
  std::vector<std::string> faults_;
};

// True when the text spells "nan" or "inf" in any case.
bool SpellsNonFinite(std::string_view text);

}  // namespace hydrel::soak
