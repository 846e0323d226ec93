#ifndef ORVIK_SEED_SHARD_HPP
#define ORVIK_SEED_SHARD_HPP

#include <cstdint>
#include <string>

namespace orvik
{
// One of N interleaved slices of a seed list, written `I/N`. Slices count
// from 0, as a job array declared `--array=0-(N-1)` numbers its tasks, so
// `--shard $SLURM_ARRAY_TASK_ID/$SLURM_ARRAY_TASK_COUNT` names each slice
// once; an array counted from 1 gets an error for its last task instead of
// silently leaving slice 0 out.
struct SeedShard
{
    // Fills `shard` from `I/N` (0 <= I < N, both whole numbers, N at most
    // 4294967295); returns an empty string on success, else a one-line reason.
    static std::string parse(const std::string& text, SeedShard& shard);

    std::uint32_t index = 0;
    std::uint32_t count = 1;
};
} // namespace orvik

#endif
