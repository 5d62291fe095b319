#pragma once
// What the menu and the heads-up display show of the online room a copy is in.
struct RoomStatus {
    const char* code = ""; // the room's code; "" while the relay has not given it (a room being opened)
    bool watching = false; // this copy watches the room
    bool seatFree = false; // a seat waits for a player (none taken yet, or left)
    bool full = false;     // both seats are taken, as the relay has told (false before it answers)
};
