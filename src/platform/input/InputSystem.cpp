#include "platform/input/InputSystem.h"

#include "platform/input/Input.h"

namespace ct {

// Input is process-wide; a new engine (each test builds one) starts from a clean slate.
InputSystem::InputSystem() { Input::Reset(); }
InputSystem::~InputSystem() { Input::Reset(); }

void InputSystem::PlatformEvents(World&) { Input::BeginFrame(); }

void InputSystem::Render(World&) { Input::EndFrame(); }

}  // namespace ct
