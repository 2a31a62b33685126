// Starts the level a shop (or ranking) dialog was opened for, instead of the dialog pushing it.
#pragma once

class CNShopDelegate {
public:
    virtual ~CNShopDelegate() = default;
    virtual void startGame() = 0;
};
