#pragma once

#include <memory>
#include <utility>

namespace zelt::core {

// The clone of most classes of the kit: a new object of the same type, made from the given
// constructor arguments, takes the original's state through that type's copyFrom. Root is the
// type the clone is handed out as.
template <class Root, class Derived, class... Arguments>
std::unique_ptr<Root> cloneThroughCopyFrom(const Derived& original, Arguments&&... arguments) {
    auto copy = std::make_unique<Derived>(std::forward<Arguments>(arguments)...);
    copy->Derived::copyFrom(original);
    return copy;
}

} // namespace zelt::core
