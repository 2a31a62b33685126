// Hands the back and menu keys to every registered delegate, in order of registration. Delegates
// are not owned; they remove themselves (Layer does on leaving the stage).
#pragma once

#include <memory>
#include <vector>

namespace engine {

class KeypadDelegate;

class KeypadDispatcher {
public:
    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    void removeAllDelegates();
    bool isRegistered(const KeypadDelegate* delegate) const;

    void dispatchBackClicked();
    void dispatchMenuClicked();

private:
    struct Entry {
        KeypadDelegate* delegate = nullptr;
        bool alive = true;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace engine
