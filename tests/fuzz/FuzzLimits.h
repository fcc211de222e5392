// The fuzzers' bounds: the largest input they take, and how far around it a stray read must
// still fault. RVAs and counts are 32-bit values, and a table of 4-byte entries indexed by a
// 32-bit count spans 16 GiB.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kv::fuzz {

constexpr size_t kLargestInput = size_t(4) << 20;
constexpr uint64_t kReach = uint64_t(20) << 30;

}  // namespace kv::fuzz
