/*
 * Encodes a frame into a stack buffer and queues it, sending nothing when the encoder returns 0.
 */
#include "relay/RelayPeer.h"

void RelayPeer::sendFrame(const RelayFrame& frame) {
    uint8_t bytes[RelayFrame::headerSize + RelayFrame::maxPayload];
    const size_t size = encodeRelayFrame(frame, bytes, sizeof bytes);
    if (size > 0) send(bytes, size);
}
