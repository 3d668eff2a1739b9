// What each of the two shared libraries offers the program: plain functions,
// each acting through that library's own header-only copy of the library.
#ifndef ONE_FIELD_PARTS_H_
#define ONE_FIELD_PARTS_H_

struct Part {
  // NUXExpRounding::SetMinusInfinityMode().
  void (*switchDown)();
  // `body` run while a guard made in this part is alive.
  void (*underGuard)(void (*body)());
  // Whether this part's arithmetic rounds down: the estimate of
  // [-1, -2^-53] is -0.5 to nearest and the next double below it downward.
  bool (*roundsDown)();
};

#define ONE_FIELD_EXPORT extern "C" __attribute__((visibility("default")))
ONE_FIELD_EXPORT const Part* FirstPart();
ONE_FIELD_EXPORT const Part* SecondPart();

#endif  // ONE_FIELD_PARTS_H_
