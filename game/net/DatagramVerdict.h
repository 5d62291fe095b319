#pragma once
// What became of one datagram that arrived: taken, or the reason it was ignored. The link counts
// every ignored datagram by its reason.
enum class DatagramVerdict {
    Accepted,
    WrongSender,  // not from the configured peer's address and port
    Oversized,    // longer than Datagram::maxSize
    Truncated,    // ends inside its header or inside a message
    Garbage,      // does not start with the magic bytes
    OtherVersion, // our magic, another version of the wire format
    Malformed,    // a field out of range (count, length, flags, zero session, ack of unsent data)
    OtherSession, // from another run of the peer than the one we talk to, or to another run of us
    Replayed,     // a datagram number already taken
    Reordered,    // older than the newest taken (its messages come again in newer ones)
    LoopedBack,   // our own datagram come back: the peer's address is our own socket
    AfterLoss,    // the link was already lost
};

const int datagramVerdictCount = int(DatagramVerdict::AfterLoss) + 1;

// A short English name for logs ("truncated", "replayed", ...).
const char* verdictName(DatagramVerdict verdict);
