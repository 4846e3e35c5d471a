/*
 * Executes visual commands and records them oldest first, reached through a static handle to the
 * manager whose Awake ran last.
 */
#include "puzzle/commands/command_manager.hpp"

#include "engine/core/log.hpp"

namespace Core::CommandPattern {

void CommandManager::Awake() { _instance = engine::Handle<CommandManager>(this); }

void CommandManager::AddCommandAndExecute(std::shared_ptr<ICommand> command) {
  if (!command) return;
  command->Execute();
  _commandsBuffer.push_back(std::move(command));
}

void CommandManager::UndoLastCommand() {
  if (_commandsBuffer.empty()) return;
  // Nothing is popped, so calling this twice undoes the same command twice; for a swap command the
  // second call applies the swap again.
  _commandsBuffer.back()->Undo();
}

void CommandManager::Run(std::shared_ptr<ICommand> command) {
  if (CommandManager* manager = Instance()) {
    manager->AddCommandAndExecute(std::move(command));
    return;
  }
  engine::Log::Error("No command manager in the loaded scenes: the command runs unrecorded");
  if (command) command->Execute();
}

}  // namespace Core::CommandPattern
