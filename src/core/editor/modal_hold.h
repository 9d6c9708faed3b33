#pragma once

namespace rinkabo {

// A window that takes no input while a modal window of the program is open over it.
class ModalOwner {
  public:
    virtual ~ModalOwner() = default;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
};

// Keeps the owner disabled while a modal window that the system does not tie to it is open
// (the key settings dialog over the editor). A message box owned by it disables and enables
// it by itself; when that box closes during the hold, the owner stays disabled and is enabled
// when the hold ends. Which of the two closes first does not matter.
class ModalHold {
  public:
    explicit ModalHold(ModalOwner& owner) : owner_(owner) {}

    void Begin();
    void End();
    // The owner has just been enabled by someone else; during the hold it is disabled again.
    void OnEnabled();

  private:
    ModalOwner& owner_;
    int depth_ = 0;
    bool enableAtEnd_ = false;
};

}  // namespace rinkabo
