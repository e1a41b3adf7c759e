#pragma once

#include <string>

namespace engine {

// One test a transition makes on a parameter. Bools and triggers use IsTrue / IsFalse
// (a trigger only IsTrue: "is set"); floats and ints compare with the threshold.
struct AnimatorCondition {
    enum class Test { IsTrue, IsFalse, Greater, Less, Equals };

    std::string parameter;
    Test test = Test::IsTrue;
    float threshold = 0.0f;
};

}  // namespace engine
