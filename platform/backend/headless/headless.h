#pragma once
// Driving the headless backend from tests and tools: virtual time, timer refusal, the beeps and
// the clipboard. Each call installs the headless backend when no backend runs yet, and raises
// Exception when another backend runs.

#include <cstdint>
#include <string>
#include <vector>

namespace qel::Headless {

// Moves the virtual clock on by ms, delivering every timer message that falls due on the way,
// in the order of their due times, each with the clock at its due time.
void AdvanceTime(uint32_t ms);
uint64_t Now();
// While refused, starting a timer fails as when the platform has none left.
void RefuseTimers(bool refuse);
size_t ActiveTimers();

// The types of the beeps sounded so far.
std::vector<uint32_t> Beeps();
void ClearBeeps();
int16_t Cursor();

// Clears responders, beeps, the refusal and the clipboard; pending events are dropped.
void Reset();

}  // namespace qel::Headless
