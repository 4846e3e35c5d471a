#pragma once
// A visual change of the picture as an object: executed once through the command manager, which keeps
// it on its stack; Undo reverses it where the command knows how.

namespace Core::CommandPattern {

class ICommand {
 public:
  virtual ~ICommand() = default;
  virtual void Execute() = 0;
  virtual void Undo() = 0;
};

}  // namespace Core::CommandPattern
