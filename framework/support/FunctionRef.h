#pragma once

#include <type_traits>
#include <utility>

template <class Signature>
class FunctionRef;

/// A borrowed lambda, for use as a parameter. Unlike std::function it takes no heap, and unlike a template
/// parameter it does not copy the callee's code into every caller.
template <class Result, class... Arguments>
class FunctionRef<Result(Arguments...)> {
public:
    template <class Callable, class = std::enable_if_t<std::is_invocable_r_v<Result, const Callable&, Arguments...>>>
    FunctionRef(const Callable& callable) : m_callable{&callable}, m_call{&call<Callable>}
    {}

    Result operator()(Arguments... arguments) const
    {
        return m_call(m_callable, std::forward<Arguments>(arguments)...);
    }

private:
    template <class Callable>
    static Result call(const void* callable, Arguments... arguments)
    {
        return static_cast<Result>((*static_cast<const Callable*>(callable))(std::forward<Arguments>(arguments)...));
    }

    const void* m_callable;
    Result (*m_call)(const void*, Arguments...);
};
