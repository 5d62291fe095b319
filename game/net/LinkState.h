#pragma once
// Where a link to the peer stands.
enum class LinkState {
    Waiting,   // the peer has not been heard yet, or has not heard us yet
    Connected, // both ends hear each other
    Lost,      // the peer said it leaves, or was silent longer than the timeout; final
};
