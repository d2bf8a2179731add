#pragma once
// The control bytes of the terminals' protocols, named once for every layer
// (display and port commands, protocol frames, key codes, replies).

namespace ControlBytes {

inline constexpr char kStx = '\x02';
inline constexpr char kEtx = '\x03';
inline constexpr char kEnq = '\x05';
inline constexpr char kBs = '\x08';
inline constexpr char kLf = '\x0a';
inline constexpr char kCr = '\x0d';
inline constexpr char kEsc = '\x1b';
inline constexpr char kDel = '\x7f';

} // namespace ControlBytes
