#pragma once

// Lambdas joined into one visitor, for an exhaustive std::visit: a variant alternative without a
// matching lambda is a compile error, not a silent fallthrough.
//
//   std::visit(Engine::Overloaded{[](const Start& e) { ... }, [](const Stop& e) { ... }}, event);

namespace Engine
{

template <class... Ts> struct Overloaded : Ts...
{
    using Ts::operator()...;
};
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

} // namespace Engine
