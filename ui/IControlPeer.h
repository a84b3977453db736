#pragma once

#include <cstdint>

namespace DuiLib {

// What changed on a control; a peer re-reads the matching state.
enum PeerChange : uint32_t {
    kPeerText = 1u << 0,
    kPeerVisible = 1u << 1,
    kPeerEnabled = 1u << 2,
    kPeerLook = 1u << 3,     // colours, images, fonts: repaint
    kPeerValue = 1u << 4,    // value, range, selection state of a single control
    kPeerItems = 1u << 5,    // items of a list or combo box
    kPeerGeometry = 1u << 6, // position and size
    kPeerFocus = 1u << 7,    // the control asks for the keyboard focus
    kPeerAll = 0xFFFFu,
};

// The backend's side of one control (a widget in the Qt backend). The
// control tells its peer what changed; the peer pulls the new state from the
// control and turns user input back into control calls. Called on the
// user-interface thread only.
class IControlPeer {
public:
    virtual ~IControlPeer() = default;
    virtual void Update(uint32_t changes) = 0;
};

} // namespace DuiLib
