#pragma once
// Sound loaders need an open mixer: the dummy audio driver gives one without a device.
class DummyAudio {
public:
    // Opens the mixer as the game does, on the dummy driver; aborts with SDL's reason when it cannot.
    static void open();
};
