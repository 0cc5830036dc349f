// A picture handed over by reference: the served stream carries a small token in the picture's
// place, and the frame itself waits in the served input until the reader takes it. The token
// keeps the picture's place and stamp among the sound packets without copying its pixels through
// the stream. No raw YUV 4:2:0 picture is ever this size (w * h * 3 / 2 = 16 has no even
// solution), so a token cannot be mistaken for pixels.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>

namespace frameserver {

inline constexpr int kPictureTokenSize = 16;
inline constexpr char kPictureTokenMagic[8] = {'D', 'V', 'P', 'I', 'C', 'T', 'O', 'K'};

inline void write_picture_token(uint8_t* out, uint64_t sequence) {
  std::memcpy(out, kPictureTokenMagic, sizeof kPictureTokenMagic);
  for (int i = 0; i < 8; ++i) out[8 + i] = static_cast<uint8_t>(sequence >> (8 * i));
}

// The token's sequence number, or nothing when the bytes are not a token.
inline std::optional<uint64_t> read_picture_token(const uint8_t* data, int size) {
  if (!data || size != kPictureTokenSize || std::memcmp(data, kPictureTokenMagic, sizeof kPictureTokenMagic) != 0)
    return std::nullopt;
  uint64_t sequence = 0;
  for (int i = 0; i < 8; ++i) sequence |= static_cast<uint64_t>(data[8 + i]) << (8 * i);
  return sequence;
}

}  // namespace frameserver
