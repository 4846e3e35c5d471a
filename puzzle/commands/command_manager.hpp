#pragma once
// The picture's command queue: a scene component of the mode scene that executes every visual command
// and keeps it on a stack (newest on top) until the picture goes. Everyone reaches it through
// Instance, the manager that woke last. Instance is a handle, so it reads nothing from the moment that
// manager is destroyed: no reset on destruction is needed.

#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "puzzle/commands/i_command.hpp"

namespace Core::CommandPattern {

class CommandManager : public engine::Component {
 public:
  // The manager that woke last, while it lives; nullptr otherwise.
  static CommandManager* Instance() { return _instance.Get(); }

  // Executes, then pushes. A command whose Execute fails (throws) is not pushed; the failure goes on
  // to the caller.
  void AddCommandAndExecute(std::shared_ptr<ICommand> command);
  // Undoes the newest command and leaves it on the stack; nothing on an empty stack.
  void UndoLastCommand();
  void Clear() { _commandsBuffer.clear(); }

  // The stack, oldest first.
  const std::vector<std::shared_ptr<ICommand>>& Commands() const { return _commandsBuffer; }

  // Through the current manager; without one (a scene that lacks it) the missing manager is logged
  // and the command still runs, unrecorded, so the picture keeps its looks.
  static void Run(std::shared_ptr<ICommand> command);

 protected:
  void Awake() override;

 private:
  static inline engine::Handle<CommandManager> _instance;
  std::vector<std::shared_ptr<ICommand>> _commandsBuffer;
};

}  // namespace Core::CommandPattern
