#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/storage/NrbfGraph.h"
#include "engine/storage/Result.h"

namespace engine {

struct NrbfReadLimits {
  // How deeply records written inline in other records (values of value types, inline arrays)
  // may nest. Saved records nest two levels.
  int maxNesting = 32;
  // Rank of a BinaryArray.
  int maxRank = 32;
  // The memory the decoded graph may take: this many bytes per byte of input, plus a fixed
  // allowance. A small stream can describe a large graph (a byte per element of a Boolean array
  // becomes a 64-byte entry), so a stream that would cost more is refused, not decoded. The
  // densest ordinary records (empty strings, six bytes each) cost about 40 bytes per byte.
  std::size_t memoryPerInputByte = 48;
  std::size_t memoryAllowance = 64u << 10;
};

// Decodes a whole MS-NRBF stream into a graph of objects by id.
//
// Accepts every record form the format allows for an object graph: class records with or without
// type information, ClassWithId reusing earlier metadata, system classes, strings inline or as
// references, primitive and object arrays of every array record kind, single nulls and runs of
// nulls, MemberPrimitiveTyped, and references in either direction. Refuses with a one-line error
// (never an exception): truncation, unknown or out-of-place records, MethodCall/MethodReturn,
// lengths and counts the remaining bytes cannot hold, duplicate ids, dangling references,
// reference cycles, nesting past the limit, graphs that would take more memory than the limits
// allow and bytes after the message end. Every length is checked against the bytes left, and
// every allocation against the memory budget, before anything is allocated.
class NrbfReader {
 public:
  static Result<NrbfGraph> Read(std::span<const std::uint8_t> bytes, const NrbfReadLimits& limits = {});

  // The only format version Read accepts.
  static constexpr std::int32_t MajorVersion = 1;
  static constexpr std::int32_t MinorVersion = 0;
  // True when `bytes` begin with a stream header as writers write it (header id -1) that names a
  // later format version than this reader's: a file a newer writer made, which Read refuses
  // without its being damaged.
  static bool BeginsWithLaterVersion(std::span<const std::uint8_t> bytes);
};

}  // namespace engine
