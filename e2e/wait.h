#pragma once
// Waiting for a condition, never for a time: a fixed pause is too long on a quiet machine and too
// short on a loaded one. Every wait of the suite goes through here.

#include <functional>

namespace e2e {

// What this process does while it waits: serve its own events (its clipboard, which a program may
// be pasting from; its own windows), or nothing, where the condition itself takes in the events it
// needs and must not be served from under it (the accessibility library's).
enum class Meanwhile { Serve, Nothing };

// Looks at the condition until it holds. False when the condition did not hold within timeoutMs:
// the time limit only decides when to give up, never when to go on.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs, Meanwhile meanwhile = Meanwhile::Serve);

}  // namespace e2e
